#include "io/nvram.h"

#include "config/config_parser.h"
#include "foundation/endianess.h"
#include "foundation/log.h"
#include "io/address_map.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <span>

namespace vexmir {
namespace {

constexpr Log log{"IO/NVRAM"};

constexpr const char* kFileKey = "nvram_file";

constexpr std::uint32_t kNvramSize = 8192;
constexpr std::uint32_t kAddressesPerByte = kNvramWindow.size / kNvramSize;

// A partition opens with a header of one block, and gives its length in blocks.
constexpr std::size_t kBlockSize = 16;
enum HeaderField : std::size_t { Signature = 0, Checksum = 1, Length = 2, Name = 4 };
constexpr std::uint8_t kFreeSpaceSignature = 0x7f;

std::FILE* gNVRAM = nullptr;

/// One partition of free space that covers everything.
std::array<unsigned char, kNvramSize> blankImage() {
    std::array<unsigned char, kNvramSize> image{};
    image[Signature] = kFreeSpaceSignature;
    store_be<std::uint16_t>(&image[Length], kNvramSize / kBlockSize);
    std::fill(&image[Name], &image[kBlockSize], 'w');
    image[Checksum] = nvram_header_checksum(image.data());
    return image;
}

/// Unbuffered, so that a write is with the host, or known to have failed, when it returns.
bool openFile(const String& path, const char* mode) {
    gNVRAM = std::fopen(path.c_str(), mode);
    if (gNVRAM)
        std::setvbuf(gNVRAM, nullptr, _IONBF, 0);
    return gNVRAM != nullptr;
}

void writeBlankImage(const String& path) {
    const auto image = blankImage();
    if (std::fwrite(image.data(), image.size(), 1, gNVRAM) != 1) {
        // The next start would take the remains for a good file.
        std::remove(path.c_str());
        log.fatal("can't write file '%y'\n", &path);
    }
}

/// The number of the byte that an access names. `direction` is "reads" or "writes".
int byteIndex(std::uint32_t addr, int size, const char* direction) {
    if (addr % kAddressesPerByte != 0)
        log.fatal("address not aligned\n");
    if (!kNvramWindow.contains(addr))
        log.fatal("out of bounds\n");
    if (size != 1)
        log.fatal("only supports byte %s\n", direction);
    return static_cast<int>((addr - kNvramWindow.base) / kAddressesPerByte);
}

bool seekTo(int index) { return std::fseek(gNVRAM, index, SEEK_SET) == 0; }

} // namespace

std::uint8_t nvram_header_checksum(const unsigned char* header) {
    unsigned sum = 0;
    for (const unsigned char byte : std::span(header, kBlockSize)) {
        sum += byte;
        sum = (sum & 0xff) + (sum >> 8); // end-around carry
    }
    return static_cast<std::uint8_t>(sum);
}

void nvram_read(std::uint32_t addr, std::uint32_t& data, int size) {
    const int byte = seekTo(byteIndex(addr, size, "reads")) ? std::fgetc(gNVRAM) : EOF;
    data = byte == EOF ? 0 : byte;
}

bool nvram_can_inspect(std::uint32_t addr, int size) { return addr % kAddressesPerByte == 0 && size == 1; }

void nvram_write(std::uint32_t addr, std::uint32_t data, int size) {
    const int index = byteIndex(addr, size, "writes");
    if (!seekTo(index) || std::fputc(static_cast<unsigned char>(data), gNVRAM) == EOF)
        log.warning("can't write byte %d (%s)\n", index, std::strerror(errno));
}

void nvram_init_config() { gConfig->acceptConfigEntryStringDef(kFileKey, "nvram"); }

void nvram_init() {
    nvram_done();
    const String path = gConfig->getConfigString(kFileKey);
    if (openFile(path, "rb+"))
        return;
    // "x": a file that is there but would not open holds the guest's settings, and is not replaced.
    if (!openFile(path, "wb+x"))
        log.fatal("couldn't create file '%y'\n", &path);
    writeBlankImage(path);
}

void nvram_done() {
    if (gNVRAM)
        std::fclose(gNVRAM);
    gNVRAM = nullptr;
}

} // namespace vexmir
