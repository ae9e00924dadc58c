// The fixture of the boot tests.
#pragma once

#include "firmware/firmware_test.h"
#include "firmware/tree/device_tree.h"
#include "support/media/media.h"

namespace vexmir {

// Shared by the boot tests: it builds drives, runs a loader on bytes in memory and looks at the
// state that the booted program would find.
class BootTest : public FirmwareTest {
protected:
    /// Where booted.c is linked.
    static constexpr std::uint32_t kProgram = 0x01000000;

    /// Configuration lines for a hard disk with this content.
    std::string disk(const std::string& image, int position = 0) {
        // The position is part of the file name, so disks at different positions can exist side by
        // side, while a second one at the same position overwrites the first.
        return drive(position, "hd", scratch.write("disk" + std::to_string(position), image));
    }

    template <typename Loader>
    static bool load(Loader loader, const std::string& bytes) {
        ConstMemMapFile file(bytes.data(), bytes.size());
        return loader(file);
    }

    // The entry point, the MSR and the contents must all be right. The contents are read at the
    // address where the program expects them.
    static bool isReadyToRunTheProgram() {
        const std::string program = readMedium("program.bin");
        return gCPU.pc == kProgram && gCPU.msr == 0x2030 && peek(kProgram, program.size()) == program;
    }

    // A property that is absent or not a string gives "missing", which keeps it apart from an
    // empty one.
    static std::string chosen(const char* name) {
        const auto* text = dynamic_cast<PromPropString*>(findDevice("/chosen")->findProp(name));
        return text ? text->text() : "missing";
    }
};

// The most significant byte comes first: {1, 5} becomes 00 00 00 01 00 00 00 05.
inline std::string bigEndian(const Words& words) {
    std::string bytes;
    for (const std::uint32_t word : words)
        bytes += {char(word >> 24), char(word >> 16), char(word >> 8), char(word)};
    return bytes;
}

// Works on a copy and overwrites as many bytes as `with` has, so the length and the later offsets
// stay the same. A position past the end throws.
inline std::string patched(std::string bytes, std::size_t at, std::string_view with) {
    return bytes.replace(at, with.size(), with);
}

} // namespace vexmir
