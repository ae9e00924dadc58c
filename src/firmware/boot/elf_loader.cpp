/*
 * Loads a 32-bit, big-endian ELF program. Once the file header is accepted, the loadable segments
 * are handed to a `ClientImage` in the order of their program headers, which is also the order of
 * their physical pages. The stack then goes above the highest segment, so the image can only be
 * started after the last one is loaded.
 */
#include "cpu/ppc_mmu.h"
#include "firmware/boot/client_image.h"
#include "firmware/boot/loaders.h"

#include <array>

namespace vexmir {
namespace {

constexpr std::uint32_t kElfMagic = 0x7f454c46; // "\177ELF"
constexpr std::uint8_t ELFCLASS64 = 2, ELFDATA2LSB = 1;
constexpr std::uint32_t PT_LOAD = 1;

/// Segments go into RAM one after the other from here on, whatever their p_paddr says.
constexpr std::uint32_t kFirstPage = 0x20000;

/// The file header, as far as the count of program headers.
struct ElfHeader {
    std::uint32_t ei_magic;
    std::uint8_t ei_class, ei_data;
    std::array<std::uint8_t, 10> ei_rest;
    std::uint16_t e_type, e_machine;
    std::uint32_t e_version, e_entry, e_phoff, e_shoff, e_flags;
    std::uint16_t e_ehsize, e_phentsize, e_phnum, e_shentsize;
};
// The 12 covers `ei_class`, `ei_data` and the ten bytes of `ei_rest`, which are single bytes and
// must not be swapped. The list has to follow the struct field by field.
constexpr char ELF_HEADER32_struct[] = {FieldInt32, 12,         FieldInt16, FieldInt16, FieldInt32,
                                        FieldInt32, FieldInt32, FieldInt32, FieldInt32, FieldInt16,
                                        FieldInt16, FieldInt16, FieldInt16, 0};

struct ElfProgramHeader {
    std::uint32_t p_type, p_offset, p_vaddr, p_paddr, p_filesz, p_memsz, p_flags, p_align;
};
constexpr char ELF_PROGRAM_HEADER32_struct[] = {FieldInt32, FieldInt32, FieldInt32, FieldInt32, FieldInt32,
                                                FieldInt32, FieldInt32, FieldInt32, 0};

bool loadElf(File& f) {
    const auto header = readHeader<ElfHeader>(f, 0, ELF_HEADER32_struct);
    if (header.ei_magic != kElfMagic || header.ei_class == ELFCLASS64 || header.ei_data == ELFDATA2LSB)
        return false;
    // Larger entries are fine, since the loop steps by `e_phentsize` and reads just the start of
    // each.
    if (header.e_phnum > 0 && header.e_phentsize < sizeof(ElfProgramHeader))
        return false;

    ClientImage image;
    // Without program headers `end()` is 0, so the image is only a stack, from address 0 on, in
    // physical pages that also start at 0.
    image.setNextPage(header.e_phnum > 0 ? kFirstPage : 0);
    for (FileOffset i = 0; i < header.e_phnum; ++i) {
        const auto segment = readHeader<ElfProgramHeader>(f, header.e_phoff + i * header.e_phentsize,
                                                          ELF_PROGRAM_HEADER32_struct);
        if (segment.p_type == PT_LOAD)
            image.load(f, {segment.p_vaddr, segment.p_memsz, segment.p_offset, segment.p_filesz});
    }
    image.start(header.e_entry, image.end());
    // The page of the exception vectors.
    ppc_mmu_page_create(0, 0);
    return true;
}

} // namespace

bool mapped_load_elf(File& f) {
    announce("ELF: trying to load '%y'\n", f);
    return loadOrFail([&] { return loadElf(f); });
}

} // namespace vexmir
