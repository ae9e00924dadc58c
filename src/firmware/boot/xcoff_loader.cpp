/*
 * Loads an XCOFF program into guest memory and starts it at the address that its entry descriptor
 * holds. loadXcoff checks the file header, then walks the section headers once, loading each
 * section that has a size and noting where the descriptor lies in the file. The start address is
 * read from there after the walk. Positions in the file count from `offset`, so the program may
 * begin inside a larger file.
 */
#include "cpu/ppc_state.h"
#include "firmware/boot/client_image.h"
#include "firmware/boot/loaders.h"

#include <array>
#include <optional>

namespace vexmir {
namespace {

constexpr std::uint16_t kXcoffMagic = 0x01df;
constexpr std::uint16_t kAuxiliaryHeaderSize = 0x48;
/// Of o_entry in the auxiliary header: the address of a descriptor that starts with the code's address.
constexpr FileOffset kEntryAt = 0x10;

// The size of this struct and of CoffSection is also their length in the file, so the fields must
// leave no padding: 20 bytes here, 40 there.
struct CoffHeader {
    std::uint16_t f_magic, f_nscns;
    std::uint32_t f_timdat, f_symptr, f_nsyms;
    std::uint16_t f_opthdr, f_flags;
};
constexpr char COFF_HEADER_struct[] = {FieldInt16, FieldInt16, FieldInt32, FieldInt32,
                                       FieldInt32, FieldInt16, FieldInt16, 0};

struct CoffSection {
    std::array<char, 8> s_name;
    std::uint32_t s_paddr, s_vaddr, s_size, s_scnptr, s_relptr, s_lnnoptr;
    std::uint16_t s_nreloc, s_nlnno;
    std::uint32_t s_flags;

    /// A section without a place in the file is all zeros.
    std::uint32_t fileSize() const { return s_scnptr != 0 ? s_size : 0; }
};
constexpr char COFF_SECTION_HEADER_struct[] = {8,          FieldInt32, FieldInt32, FieldInt32,
                                               FieldInt32, FieldInt32, FieldInt32, FieldInt16,
                                               FieldInt16, FieldInt32, 0};

bool loadXcoff(File& f, FileOffset offset) {
    const auto header = readHeader<CoffHeader>(f, offset, COFF_HEADER_struct);
    // The section table is read at a fixed distance from the file header, so another auxiliary
    // header size is turned down. With `offset` 0, o_entry is at 0x24 and the sections start at
    // 0x5c.
    if (header.f_magic != kXcoffMagic || header.f_opthdr != kAuxiliaryHeaderSize)
        return false;
    const FileOffset auxiliaryHeader = offset + sizeof header,
                     sections = auxiliaryHeader + kAuxiliaryHeaderSize;
    const std::uint32_t o_entry = readWord(f, auxiliaryHeader + kEntryAt);

    ClientImage image;
    std::optional<FileOffset> descriptor;
    std::uint32_t end = 0;
    for (FileOffset i = 0; i < header.f_nscns; ++i) {
        const auto section =
            readHeader<CoffSection>(f, sections + i * sizeof(CoffSection), COFF_SECTION_HEADER_struct);
        // The unsigned difference tests both ends at once. For o_entry 0x2010, a section at 0x2000
        // gives 0x10, and with s_scnptr 0x400 the descriptor is at 0x410. A section at 0x3000
        // gives 0xfffff010 and fails.
        if (o_entry - section.s_vaddr < section.fileSize())
            descriptor = offset + section.s_scnptr + (o_entry - section.s_vaddr);
        if (section.s_size == 0)
            continue;

        // Each section has its own physical address. Its first page may be the last of another.
        image.setNextPage(section.s_paddr + (image.holds(section.s_vaddr) ? kGuestPageSize : 0));
        image.load(f, {section.s_vaddr, section.s_size, offset + section.s_scnptr, section.fileSize()});
        end = section.s_vaddr + section.s_size;
    }
    if (!descriptor)
        return false;
    image.start(readWord(f, *descriptor), end);
    return true;
}

} // namespace

bool mapped_load_xcoff(File& f, FileOffset offset) {
    announce("XCOFF trying to load '%y'\n", f);
    return loadOrFail([&] { return loadXcoff(f, offset); });
}

} // namespace vexmir
