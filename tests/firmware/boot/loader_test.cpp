/*
 * Feeds the loaders with images, most of them built or patched in memory, and checks where the
 * bytes, the stack and the registers end up. Good images are loaded after filling RAM or registers
 * with other values where clearing matters, so that leftovers would show. Bad images are
 * variations of a good one, with the machine started anew before each. Two views of memory are
 * compared: ram() reads at physical addresses, while peek() and physical() go through the guest's
 * mapping.
 */
#include "boot_test.h"
#include "firmware/boot/loaders.h"

namespace vexmir {
namespace {

using testing::ElementsAre;

class Loader : public BootTest {
protected:
    // The order is MSR, PC, r1 (the stack), r3 and r5, and the ElementsAre lists depend on it.
    static Words registers() { return {gCPU.msr, gCPU.pc, gCPU.gpr[1], gCPU.gpr[3], gCPU.gpr[5]}; }
    static std::string ram(std::uint32_t pa, std::uint32_t size) {
        return {reinterpret_cast<const char*>(gMemory + pa), size};
    }
    // Gives the loader the shape that load() calls, with 0 for its second argument.
    static bool xcoff(File& f) { return mapped_load_xcoff(f, 0); }
};

constexpr std::uint32_t kLoad = 1, kNote = 4, kEntry = 0x1234;

// The fields of a program header that the tests vary; elf() fills in the others.
struct Part {
    std::uint32_t type, offset, address, fileSize, memorySize;
};

/// `headers`, filled up to 16 KiB with bytes that tell their place.
std::string withContent(std::string headers) {
    // The values run from 1 to 251. None is zero, so cleared memory stands out, and as 251 does
    // not divide the page size, neighbouring pages differ.
    while (headers.size() < 0x4000)
        headers += static_cast<char>(1 + headers.size() % 251);
    return headers;
}

/// The table of program headers is neither where nor as wide as usual.
std::string elf(const std::vector<Part>& parts) {
    // These 16 words are 64 bytes, 12 more than the ELF header needs, and the table starts behind
    // them. Its entries are 40 bytes wide instead of 32.
    std::string bytes = bigEndian({0x7f454c46, 0x01020100, 0, 0, 0x00020014, 1, kEntry, 64, 0, 0, 0x00340028,
                                   std::uint32_t(parts.size()) << 16, 0, 0, 0, 0});
    // 0xdead0000 is the physical address, which the loader has to ignore. The two words at the end
    // only widen the entry.
    for (const Part& p : parts)
        bytes +=
            bigEndian({p.type, p.offset, p.address, 0xdead0000, p.fileSize, p.memorySize, 7, 0x1000, 0, 0});
    return withContent(bytes);
}

TEST_F(Loader, ElfGoesToTheFirstPagesWithItsStackBehindIt) {
    // The segment ends at 0x01005000 and the stack takes the next 0x14000 bytes, up to 0x01019000.
    // r1 starts 0x1020 below that, at 0x01017fe0. The note segment lies inside the first one and
    // must not count as an overlap.
    const std::string file =
        elf({{kLoad, 0x1000, 0x01000000, 0x1800, 0x5000}, {kNote, 0x100, 0x01000100, 32, 32}});
    gCPU.gpr[2] = gCPU.gpr[3] = gCPU.gpr[4] = 9;
    ASSERT_TRUE(load(mapped_load_elf, file));
    EXPECT_EQ(display->consoleText(), "ELF: trying to load 'MemMapFile'");
    EXPECT_THAT(registers(), ElementsAre(0x2030, kEntry, 0x01017fe0, 0, 0xfffffff0));
    EXPECT_EQ(gCPU.gpr[2] | gCPU.gpr[4], 0);
    EXPECT_EQ(ram(0x20000, 0x1800), file.substr(0x1000, 0x1800));
    // Virtual pages from 0x01000000 on lie one after the other from 0x20000 on, and the first page
    // behind the stack is not mapped.
    EXPECT_THAT((Words{physical(0x01000000), physical(0x01018fff), physical(0x01019000), physical(4)}),
                ElementsAre(0x20000, 0x38fff, kPromFailure, 4));
    // The last page of the stack is taken, and the one after it is still free.
    EXPECT_FALSE(prom_claim_page(0x38000));
    EXPECT_TRUE(prom_claim_page(0x39000));
}

TEST_F(Loader, ElfSegmentsMayBeUnalignedSharePagesAndComeInAnyOrder) {
    // With 0xee in RAM, the zeros behind the file's bytes have to be written, not just found.
    std::fill_n(gMemory + 0x20000, 0x10000, 0xee);
    // The second segment ends at 0x10000f01 + 0x140f = 0x10002310, just where the first begins, so
    // they share a page and join without a gap. The third is empty and must not push the stack up
    // to 0x20000000.
    const std::string file = elf({{kLoad, 0x3000, 0x10002310, 0x10, 0x1000},
                                  {kLoad, 0x1001, 0x10000f01, 0x1300, 0x140f},
                                  {kLoad, 0, 0x20000000, 0, 0}});
    ASSERT_TRUE(load(mapped_load_elf, file));
    EXPECT_TRUE(peek(0x10000f01, 0x240f) == file.substr(0x1001, 0x1300) + std::string(0x10f, '\0') +
                                                file.substr(0x3000, 0x10) + std::string(0xff0, '\0'));
    // The end at 0x10003310 is rounded up to 0x10004000, where the stack area begins.
    EXPECT_EQ(gCPU.gpr[1], 0x10004000 + 0x14000 - 0x1020);
}

TEST_F(Loader, ElfRefusesWhatItCannotLoadWhole) {
    const std::string good = elf({{kLoad, 0x1000, 0x10000000, 0x1800, 0x2000}});
    // Several cases miss by one: 31 bytes are one too few for a program header, 0x27ff one too few
    // for data up to 0x2800, and the last two segments share only the byte at 0x10000100.
    const std::pair<const char*, std::string> cases[] = {
        {"wrong magic", patched(good, 1, "e")},
        {"64-bit", patched(good, 4, "\2")},
        {"little-endian", patched(good, 5, "\1")},
        {"narrow program headers", patched(good, 43, "\x1f")},
        {"cut in the headers", good.substr(0, 80)},
        {"cut in the last page", good.substr(0, 0x27ff)},
        {"running into the page table", elf({{kLoad, 0, 0x10000000, 0, 0x8000000}})},
        {"wrapping around", elf({{kLoad, 0, 0xfffff000, 0, 0x2000}})},
        {"stack in the firmware's heap", elf({{kLoad, 0, 0xffdfe000, 0, 0x1000}})},
        {"overlapping", elf({{kLoad, 0, 0x10000100, 0, 0x100}, {kLoad, 0, 0x10000000, 0, 0x101}})},
    };
    for (const auto& [what, file] : cases) {
        // A failed load may have claimed pages, so the next case gets a new machine.
        powerOn();
        EXPECT_FALSE(load(mapped_load_elf, file)) << what;
        EXPECT_NE(gCPU.pc, kEntry) << what;
    }
}

// Fields of program.xcoff, whose sections are .text, .data and .bss.
constexpr std::size_t kAuxiliarySize = 17, kEntryAddress = 0x24, kPhysicalAddress = 0x5c + 8, kSection = 40;

TEST_F(Loader, XcoffSectionsGoToTheirPhysicalAddresses) {
    std::string file = readMedium("program.xcoff");
    // Changes the top byte of each section's physical address, which turns 0x01000000 into
    // 0x02000000. The virtual addresses stay, so the two now differ and mixing them up would show.
    for (int section = 0; section < 3; ++section)
        file[kPhysicalAddress + section * kSection] = 2;
    std::fill_n(gMemory + 0x02000000, 0x10000, 0xee);
    ASSERT_TRUE(load(xcoff, file));

    // The last two share a page, and the stack follows them.
    const std::string program = readMedium("program.bin");
    EXPECT_TRUE(peek(kProgram + 0x1000, program.size() - 0x1000) == program.substr(0x1000));
    EXPECT_THAT(registers(),
                ElementsAre(0x2030, kProgram, kProgram + 0x4000 + 0x14000 - 0x1020, 0, 0xfffffff0));
    // The mapping leads to the new place, and the stack's last page follows on from the sections
    // in RAM as well.
    EXPECT_THAT((Words{physical(kProgram), physical(kProgram + 0x3000), physical(kProgram + 0x17000)}),
                ElementsAre(0x02000000, 0x02003000, 0x02017000));
}

TEST_F(Loader, XcoffRefusesWhatItCannotLoadWhole) {
    const std::string good = readMedium("program.xcoff");
    // A single byte is enough for the first two: 0x1c shrinks the auxiliary header to 28 bytes,
    // and 0x07 moves the entry point far behind the program.
    const std::pair<const char*, std::string> cases[] = {
        {"small auxiliary header", patched(good, kAuxiliarySize, "\x1c")},
        {"entry in no section", patched(good, kEntryAddress, "\x07")},
        {"section outside RAM", patched(good, kPhysicalAddress, bigEndian({kRamSize}))},
        {"section in the page table", patched(good, kPhysicalAddress, bigEndian({kPageTable}))},
        {"cut short", good.substr(0, 0x2800)},
    };
    for (const auto& [what, file] : cases) {
        powerOn();
        EXPECT_FALSE(load(xcoff, file)) << what;
    }
}

TEST_F(Loader, BootCodeRunsOneToOneAndStaysInsideRam) {
    // Makes a loader for a given address in the shape that load() expects.
    const auto at = [](std::uint32_t address) {
        return [=](File& f) { return mapped_load_direct(f, address, kEntry); };
    };
    const std::string code = withContent("") + std::string(0x1000, 'x');
    ASSERT_TRUE(load(at(0x01000000), code));
    // The code fills 0x5000 bytes. The page right behind it stays unmapped, so the stack does not
    // border on the code.
    EXPECT_THAT(registers(), ElementsAre(0x2030, kEntry, 0x0101a000, 0x47110815, 0xfffffff0));
    EXPECT_THAT(
        (Words{physical(0x01004000), physical(0x01005000), physical(0x0102d000), physical(0x0102e000)}),
        ElementsAre(0x01004000, kPromFailure, 0x0102d000, kPromFailure));

    // The start need not be on a page boundary.
    ASSERT_TRUE(load(at(0x02000800), code));
    EXPECT_TRUE(peek(0x02000800, code.size()) == code);
    // 0x5000 bytes do not fit in the last page of RAM, nor outside it, nor at 0xfffff000, where
    // the end would wrap around, nor just before the page table.
    for (const std::uint32_t address : {kRamSize - 0x1000, kRamSize, 0xfffff000, kPageTable - 0x1000})
        EXPECT_FALSE(load(at(address), code)) << address;
}

TEST_F(Loader, FlatImagesHaveAFixedStackAndWorkArea) {
    const std::string path = scratch.write("flat", "headerPAYLOAD");
    // Skips the 6 bytes of "header" and takes 7. Further down, 8 bytes are one more than the file
    // has left, and a file that does not exist also gives false instead of an exception.
    ASSERT_TRUE(mapped_load_flat(path.c_str(), 6, 7, 0x500000, kEntry));
    EXPECT_EQ(peek(0x500000, 7), "PAYLOAD");
    EXPECT_THAT(registers(), ElementsAre(0x2030, kEntry, 0x2c14000, 0x47110815, 0xfffffff0));
    EXPECT_EQ(physical(0x1cc0000), 0x1cc0000);

    powerOn();
    EXPECT_FALSE(mapped_load_flat(path.c_str(), 6, 8, 0x500000, kEntry));
    EXPECT_FALSE(mapped_load_flat(scratch.path("missing").c_str(), 0, 1, 0x600000, kEntry));
}

TEST_F(Loader, MachOSegmentsGoStraightIntoRam) {
    // The offsets add up by hand: a header of 28 bytes and commands of 56 and 176 make 260, where
    // "code" begins. The second command carries the entry point and the 0x1030 that ends up in
    // srr1. A change to one of the lengths has to be carried through to the others.
    const auto machO = [&](std::uint32_t address, std::uint32_t commandSize) {
        std::string bytes = bigEndian({0xfeedface, 18, 0, 2, 2, 232, 0});
        bytes += bigEndian({1, commandSize, 0, 0, 0, 0, address, 8, 260, 4, 7, 7, 0, 0});
        bytes += bigEndian({5, 176, 1, 40, kEntry, 0x1030}) + std::string(152, '\0') + "code";
        return mapped_load_mach_o(scratch.write("kernel", bytes).c_str());
    };
    gCPU.msr = 0;
    // The segment is 8 bytes in memory and 4 in the file: four zeros must follow "code", and the
    // ninth byte must stay a '.'.
    std::fill_n(gMemory + 0x500000, 9, '.');
    ASSERT_TRUE(machO(0x500000, 56));
    EXPECT_EQ(ram(0x500000, 9), "code\0\0\0\0."s);
    // The MSR stays 0 here. The value for it is handed over in srr1, and the entry point in srr0
    // as well as in the PC.
    EXPECT_THAT(registers(), ElementsAre(0, kEntry, 0x800000, 0x47110815, 0xfffffff0));
    EXPECT_THAT((Words{gCPU.gpr[4], gCPU.srr0, gCPU.srr1}), ElementsAre(0x4d4f5358, kEntry, 0x1030));

    // Four of the eight bytes would lie beyond RAM. A command of size 0 would never lead on to the
    // next one, so it has to be refused.
    EXPECT_FALSE(machO(kRamSize - 4, 56));
    EXPECT_FALSE(machO(0x500000, 0));
}

} // namespace
} // namespace vexmir
