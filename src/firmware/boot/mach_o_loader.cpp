// A Mach-O program runs untranslated at its virtual addresses, so nothing is claimed or mapped.
#include "cpu/ppc_state.h"
#include "display/display.h"
#include "firmware/boot/client_image.h"
#include "firmware/boot/loaders.h"
#include "firmware/prom_memory.h"
#include "foundation/local_file.h"

#include <algorithm>
#include <array>

namespace vexmir {
namespace {

constexpr std::uint32_t LC_SEGMENT = 1, LC_UNIXTHREAD = 5;
constexpr std::uint32_t kStackPointer = 0x800000;
constexpr std::uint32_t kKernelSignature = 0x4d4f5358; // "MOSX"

/// The descriptor of a record of `Words` 32-bit integers after a name of `NameSize` bytes.
template <std::size_t Words, char NameSize = 0>
constexpr auto wordsDescriptor() {
    // A name's length comes first, then one entry per word. The array is one or two entries longer
    // than the words, so a 0 always ends it: <8, 16> gives 16, eight words and a 0.
    std::array<char, Words + 2> fields{NameSize};
    std::fill_n(fields.begin() + (NameSize > 0), Words, FieldInt32);
    return fields;
}

struct MachHeader {
    std::uint32_t magic, cputype, cpusubtype, filetype, ncmds, sizeofcmds, flags;
};
constexpr auto MACHO_HEADER_struct = wordsDescriptor<7>();

// Every command starts with these 8 bytes. `SegmentCommand` and `ThreadCommand` describe only what
// follows them.
struct LoadCommand {
    std::uint32_t cmd, cmdsize;
};
constexpr auto MACHO_COMMAND_struct = wordsDescriptor<2>();

struct SegmentCommand {
    std::array<char, 16> segname;
    std::uint32_t vmaddr, vmsize, fileoff, filesize, maxprot, initprot, nsects, flags;
};
constexpr auto MACHO_SEGMENT_COMMAND_struct = wordsDescriptor<8, 16>();

struct ThreadCommand {
    std::uint32_t flavor, count, srr0, srr1;
    std::array<std::uint32_t, 32> gpr;
    std::uint32_t cr, xer, lr, ctr, mq, vrsave;
};
// 4 words up to `srr1`, 32 in `gpr` and 6 from `cr` on make 42.
constexpr auto MACHO_THREAD_COMMAND_struct = wordsDescriptor<42>();

void loadSegment(File& f, const SegmentCommand& segment) {
    // Clearing has to come first, as the file's bytes then overwrite the start of the range and
    // the rest stays zero. Both ranges are checked by `guestRam`, which throws if one lies outside
    // RAM.
    std::ranges::fill(guestRam(segment.vmaddr, segment.vmsize), 0);
    readBytes(f, segment.fileoff, guestRam(segment.vmaddr, segment.filesize));
}

// Only `srr0` and `srr1` are taken from the file. The stack pointer and r3 to r5 get fixed values
// or the firmware's entry, whatever `gpr` holds.
void startThread(const ThreadCommand& thread) {
    gCPU.pc = gCPU.srr0 = thread.srr0;
    gCPU.srr1 = thread.srr1;
    gCPU.gpr[1] = kStackPointer;
    gCPU.gpr[3] = kRawClientMagic;
    gCPU.gpr[4] = kKernelSignature;
    gCPU.gpr[5] = gPromOSIEntry;
}

bool loadMachO(File& f) {
    const auto header = readHeader<MachHeader>(f, 0, MACHO_HEADER_struct.data());
    FileOffset position = sizeof header;
    for (std::uint32_t i = 0; i < header.ncmds; ++i) {
        const auto command = readHeader<LoadCommand>(f, position, MACHO_COMMAND_struct.data());
        // `cmdsize` includes the 8 bytes just read, so a smaller one is faulty; with 0 the loop
        // would read the same command again and again.
        if (command.cmdsize < sizeof command)
            return false;
        const FileOffset body = position + sizeof command;
        // Other commands are stepped over by their size.
        if (command.cmd == LC_SEGMENT)
            loadSegment(f, readHeader<SegmentCommand>(f, body, MACHO_SEGMENT_COMMAND_struct.data()));
        else if (command.cmd == LC_UNIXTHREAD)
            startThread(readHeader<ThreadCommand>(f, body, MACHO_THREAD_COMMAND_struct.data()));
        // Counts from the start of the command, not from `body`: the first one is at 28, and with
        // a size of 124 the next is at 152.
        position += command.cmdsize;
    }
    return true;
}

} // namespace

bool mapped_load_mach_o(const char* path) {
    gDisplay->printf("MACH-O loading: %s\n", path);
    // The file is opened inside the lambda, so that an exception from opening it also ends as
    // false.
    return loadOrFail([&] {
        LocalFile f(path);
        return loadMachO(f);
    });
}

} // namespace vexmir
