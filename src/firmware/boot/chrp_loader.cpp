// CHRP boot scripts. Their Forth is not run: the loader only picks out the first "boot" command.
#include "firmware/boot/client_image.h"
#include "firmware/boot/loaders.h"
#include "firmware/tree/device_tree.h"
#include "firmware/tree/disk_node.h"

#include <algorithm>
#include <array>

namespace vexmir {
namespace {

constexpr std::string_view kFirstLine = "<CHRP-BOOT>\n", kLastLine = "</CHRP-BOOT>";
constexpr std::string_view kScriptTag = "<BOOT-SCRIPT>", kBootCommand = "boot ";
constexpr std::size_t kLongestText = 0x8000, kLongestTag = 4097, kLongestBootLine = 1023;
constexpr std::uint8_t kXcoffMagicHigh = 0x01, kXcoffMagicLow = 0xdf;

/// A script may lead to another, but one that leads back to itself has to end somewhere.
constexpr int kDeepestNesting = 8;
int gNesting = 0;

char readChar(File& f) {
    char c = 0;
    f.readx(&c, 1);
    return c;
}

/// The text up to the next `stop`, which is read but left out.
std::string chrp_wait_for_char(File& f, std::size_t len, char stop) {
    for (std::string text; text.size() < len;) {
        const char c = readChar(f);
        if (c == '\0')
            throw new MsgException("Binary files not allowed here");
        if (c == stop)
            return text;
        text += c;
    }
    throw new MsgException("wait for char failed");
}

/// The same for a longer terminator. NUL bytes are allowed here; the first one ends the result.
std::string chrp_wait_for_string(File& f, std::size_t len, std::string_view terminator) {
    for (std::string text; text.size() + 1 < len + terminator.size();) {
        text += readChar(f);
        if (text.ends_with(terminator))
            return text.substr(0, std::min(text.size() - terminator.size(), text.find('\0')));
    }
    throw new MsgException("wait for string failed");
}

void setChosen(std::string_view name, std::string_view text) {
    PromNode* chosen = findDevice("/chosen");
    if (!chosen)
        return;
    if (auto* existing = dynamic_cast<PromPropString*>(chosen->findProp(name)))
        existing->setText(text);
    else
        chosen->addProp(std::make_unique<PromPropString>(name, text));
}

bool chrp_load_boot_path(std::string_view path, std::string_view args) {
    setChosen("bootpath", path);
    setChosen("bootargs", args);

    std::uint32_t ihandle = 0;
    PromNode* node = findDevice(path, FindMode::Open, &ihandle);
    if (!node)
        return false;
    const auto* instance = dynamic_cast<PromInstanceDiskFile*>(handleToInstance(ihandle));
    const bool loaded = instance && mapped_load_any(instance->file());
    node->close(ihandle);
    return loaded;
}

/// `text` follows the word "boot": a path, then the arguments, up to the end of the line.
bool runBootCommand(std::string_view text) {
    const String line = text.substr(0, std::min(text.find('\n'), kLongestBootLine));
    String path, args;
    line.leftSplit(' ', path, args);
    return chrp_load_boot_path(path.view(), args.view());
}

/// The first byte 0x01 after the script has to be the start of an XCOFF image.
bool loadEmbeddedImage(File& f) {
    std::array<std::uint8_t, 4096> piece{};
    for (FileOffset position = f.tell(); const unsigned count = f.read(piece.data(), piece.size());
         position += count) {
        const unsigned index =
            std::find(piece.begin(), piece.begin() + count, kXcoffMagicHigh) - piece.begin();
        if (index < count) {
            f.seek(position + index + 1);
            return static_cast<std::uint8_t>(readChar(f)) == kXcoffMagicLow &&
                   mapped_load_xcoff(f, position + index);
        }
    }
    return false;
}

bool loadScript(File& f) {
    f.seek(0);
    if (!std::ranges::all_of(kFirstLine, [&](char c) { return readChar(f) == c; }))
        return false;

    for (;;) {
        const std::string tag = chrp_wait_for_char(f, kLongestText, '\n');
        if (tag.size() < 3 || tag.size() > kLongestTag || tag.front() != '<' || tag.back() != '>')
            return false;
        if (tag[1] == '/')
            return tag == kLastLine && loadEmbeddedImage(f);

        const std::string body = chrp_wait_for_string(f, kLongestText, "</" + tag.substr(1) + "\n");
        const std::size_t command = body.find(kBootCommand);
        if (tag == kScriptTag && command != std::string::npos)
            return runBootCommand(std::string_view(body).substr(command + kBootCommand.size()));
    }
}

} // namespace

bool mapped_load_chrp(File& f) {
    announce("CHRP: trying to load '%y'\n", f);
    if (gNesting == kDeepestNesting)
        return false;
    ++gNesting;
    const bool loaded = loadOrFail([&] { return loadScript(f); });
    --gNesting;
    return loaded;
}

bool mapped_load_any(File& f) { return mapped_load_elf(f) || mapped_load_xcoff(f, 0) || mapped_load_chrp(f); }

} // namespace vexmir
