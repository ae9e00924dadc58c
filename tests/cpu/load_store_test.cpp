/*
 * Runs PowerPC loads and stores as assembled code on the emulated processor and compares
 * registers, memory and fault state with worked-out values. The plain load and store tests hand a
 * mnemonic, a starting doubleword and two callbacks to one shared driver, which tries four address
 * forms under four mappings. The other tests set up their own registers and frames for byte
 * reversal, odd update forms, faults halfway, string moves, reservations and dcbz. Processor state
 * is global, so a test sets its inputs before it runs code.
 */
#include "cpu/processor_test.h"

namespace vexmir {
namespace {

using testing::ElementsAre;

class LoadStore : public ProcessorTest {
protected:
    struct Mapping {
        std::uint32_t msr, ea, pa;
    };

    /// Real mode, a BAT, the page table and a device.
    static constexpr Mapping kMappings[] = {{0, kFrame, kFrame},
                                            {Msr::DR, 0x90000000 + kFrame, kFrame},
                                            {Msr::DR, kPage, kFrame},
                                            {Msr::DR, kPage + 0x8000, 0x84000000}};

    /// A mnemonic in one of its four forms. The operand is r3 or f3, at 16 bytes from the base r4.
    struct Form {
        std::string suffix;
        const char* address;
        bool updates;
    };

    // The base fixture has already reset the machine here. The block at 0x90000000 must lead to
    // physical 0, because kMappings pairs 0x90000000 + kFrame with kFrame.
    LoadStore() {
        ppc_mmu_set_dbatu(0, 0x90001ffe);
        mapPage(kPage, kFrame);
        mapPage(kPage + 0x8000, 0x84000000);
    }

    /// Runs the instruction on `before` in every form and mapping, and has `check` see the memory.
    void inEveryForm(const std::string& mnemonic, std::uint64_t before, auto prepare, auto check) {
        // Both address texts reach the same unaligned byte: r4 is ea + 0x21 and r5 is -16, so the
        // access is at ea + 0x11 either way.
        const Form forms[] = {
            {"", "-16(r4)", false}, {"u", "-16(r4)", true}, {"x", "r4,r5", false}, {"ux", "r4,r5", true}};
        for (const Mapping& mapping : kMappings) {
            for (const Form& form : forms) {
                const std::string instruction = mnemonic + form.suffix + " 3," + form.address;
                SCOPED_TRACE(testing::Message() << instruction << " at " << std::hex << mapping.ea);
                gCPU.msr = Msr::FP | mapping.msr;
                r(4) = mapping.ea + 0x21;
                r(5) = -16U;
                // This is repeated in each round because a load in the round before has
                // overwritten r3 or f3.
                prepare();
                // Going in by physical address keeps the setup independent of the mapping under
                // test, and also reaches the device.
                ppc_write_physical_dword(mapping.pa + 0x11, before);
                // The stw fills bytes 0x21 to 0x24, clear of the doubleword at 0x11 to 0x18, so
                // the tested instruction follows another access to the same page with its data
                // intact.
                run("stw r0,0(r4);" + instruction);
                EXPECT_EQ(r(4), mapping.ea + (form.updates ? 0x11 : 0x21));
                std::uint64_t after = 0;
                ppc_read_physical_dword(mapping.pa + 0x11, after);
                check(after);
            }
        }
    }

    /// Makes the page after `kPage` fault, and points r3 at it.
    static void standAtTheEdge() {
        gCPU.msr = Msr::FP | Msr::DR;
        r(3) = kPage + 0x1000;
        setWord(kFrame + 0xff8, 0x11223344);
        setWord(kFrame + 0xffc, 0x55667788);
    }
};

TEST_F(LoadStore, Loads) {
    // Read as a single, the first word is about -3.1415927, which lfs widens to a double. Its
    // upper half 0xc049 has the sign bit set, so lha fills the top of r3 with ones where lhz
    // clears it.
    constexpr std::uint64_t kMemory = 0xc0490fdb'01020304;
    const std::pair<const char*, std::uint64_t> cases[] = {
        {"lbz", 0xc0},       {"lhz", 0xc049},  {"lha", 0xffffc049},
        {"lwz", 0xc0490fdb}, {"lfd", kMemory}, {"lfs", 0xc00921fb60000000},
    };
    for (const auto& c : cases) {
        const bool floating = c.first[1] == 'f';
        // r3 starts as all ones, so upper bits that lbz or lhz failed to clear would show.
        inEveryForm(
            c.first, kMemory, [] { gCPU.fpr[3] = r(3) = 0xffffffff; },
            [&](std::uint64_t) { EXPECT_EQ(floating ? gCPU.fpr[3] : r(3), c.second); });
    }
}

TEST_F(LoadStore, Stores) {
    // The 0xee bytes that remain show that a store wrote no more than its own width. stfs rounds
    // the double in f3 to 0x40490fdb.
    const std::pair<const char*, std::uint64_t> cases[] = {
        {"stb", 0x78eeeeee'eeeeeeee},  {"sth", 0x5678eeee'eeeeeeee},  {"stw", 0x12345678'eeeeeeee},
        {"stfs", 0x40490fdb'eeeeeeee}, {"stfd", 0x400921fb'54442d18},
    };
    const auto prepare = [] {
        r(3) = 0x12345678;
        gCPU.fpr[3] = 0x400921fb'54442d18;
    };
    for (const auto& c : cases)
        inEveryForm(c.first, 0xeeeeeeee'eeeeeeee, prepare,
                    [&](std::uint64_t after) { EXPECT_EQ(after, c.second); });
    // stfs had to round, yet it must leave no status bit behind.
    EXPECT_EQ(gCPU.fpscr, 0U);
}

TEST_F(LoadStore, ByteReversedAndOtherSingleForms) {
    // A base field of 0 means the number zero, not r0. With 0x40 in r0, a mix-up would move the
    // accesses away from kFrame.
    r(0) = 0x40;
    r(3) = kFrame;
    r(4) = 0x11223344;
    // Memory becomes 44 33 22 11, so lhbrx turns 44 33 into 0x3344. sthbrx then stores the low
    // half of r5, 0x2211, as 11 22, which makes the word 0x11222211.
    run("stwbrx r4,0,r3; lwz r5,0(r3); lwbrx r6,0,r3; lhbrx r7,0,r3; sthbrx r5,0,r3; lwz r8,0(r3)");
    EXPECT_THAT(std::span(&r(5), 4), ElementsAre(0x44332211, 0x11223344, 0x3344, 0x11222211));

    gCPU.fpr[1] = 0x01020304'05060708;
    execute("stfiwx f1,0,r3");
    EXPECT_EQ(word(kFrame), 0x05060708U);
    EXPECT_THAT(output, testing::EndsWith("info: stfiwx correct?\n"));
}

TEST_F(LoadStore, InvalidFormsStillExecute) {
    // When base and target are the same register, lwzu ends with the loaded word, while lhzu adds
    // the displacement to the loaded half: 0x1234 + 8 = 0x123c. With r0 as the base, the update
    // goes to r0.
    const struct {
        const char* instruction;
        int reg;
        std::uint32_t value;
    } cases[] = {
        {".long 0x84800008 # lwzu r4,8(r0)", 0, kFrame + 8},
        {".long 0x84630008 # lwzu r3,8(r3)", 3, 0x12345678},
        {".long 0xa4630008 # lhzu r3,8(r3)", 3, 0x1234 + 8},
    };
    setWord(kFrame + 8, 0x12345678);
    for (const auto& c : cases) {
        r(0) = r(3) = kFrame;
        execute(c.instruction);
        EXPECT_EQ(r(c.reg), c.value) << c.instruction;
    }
}

TEST_F(LoadStore, AFaultLeavesWhatWasNotYetMoved) {
    // Multiple and string moves keep what was done before the fault. lswi starts at 0xffa and
    // fills r28 from 33 44 55 66, but r29 would need bytes past the edge. stswi writes byte by
    // byte: r28 ends at 0xffd and the two zero bytes at the top of r29 still land at 0xffe and
    // 0xfff, giving 28 << 16.
    const struct {
        const char* instruction;
        std::uint32_t r28, r29, lastWord;
    } cases[] = {
        {"lwzu r28,4(r3)", 28, 29, 0x55667788},         {"stwu r28,4(r3)", 28, 29, 0x55667788},
        {"lmw r28,-4(r3)", 0x55667788, 29, 0x55667788}, {"stmw r28,-4(r3)", 28, 29, 28},
        {"lswi r28,r4,8", 0x33445566, 29, 0x55667788},  {"stswi r28,r4,8", 28, 29, 28 << 16},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.instruction);
        standAtTheEdge();
        r(4) = r(3) - 6;
        r(28) = 28;
        r(29) = 29;
        execute(c.instruction);
        EXPECT_EQ(gCPU.pc, 0x300U);
        // A second fault would have saved the MSR as the first one left it, with DR off.
        EXPECT_EQ(gCPU.srr1, Msr::FP | Msr::DR) << "one fault, not several";
        EXPECT_EQ(r(3), kPage + 0x1000);
        EXPECT_THAT(std::span(&r(28), 2), ElementsAre(c.r28, c.r29));
        EXPECT_EQ(word(kFrame + 0xffc), c.lastWord);
    }
}

TEST_F(LoadStore, StringsWrapAroundTheRegisters) {
    for (std::uint32_t i = 0; i < 36; ++i)
        gMemory[kFrame + i] = i + 1;
    r(3) = kFrame;
    r(4) = kOtherFrame;
    r(0) = r(5) = r(18) = 0xffffffff;
    // Five bytes fill r31 and then the top of r0. Thirty-two bytes fill r10 to r17, so r17 gets
    // bytes 0x1d to 0x20 and r18 keeps its ones. The count for lswx and stswx comes from XER and
    // is zero here, so stswx must not put r18 over the stored string.
    run("lswi r31,r3,5; stswi r31,r4,6; lswi r10,r3,32; lswx r5,0,r3; stswx r18,0,r4");
    EXPECT_EQ(r(31), 0x01020304U);
    EXPECT_EQ(r(0), 0x05000000U);
    EXPECT_THAT(std::span(&r(17), 2), ElementsAre(0x1d1e1f20, 0xffffffff));
    EXPECT_EQ(r(5), 0U) << "an empty string clears rD";
    EXPECT_EQ(word(kOtherFrame), 0x01020304U);
    EXPECT_EQ(word(kOtherFrame + 4), 0x05000000U);
}

TEST_F(LoadStore, Reservations) {
    // A successful stwcx. uses up the reservation, so the second one in a row fails. In the last
    // case the store succeeds at kFrame + 4 although the reservation was made at kFrame.
    const struct {
        const char* source;
        std::uint32_t cr0, first, second;
    } cases[] = {
        {"stwcx. r5,0,r3", 0, 7, 7},
        {"lwarx r6,0,r3; stwcx. r5,0,r3", Cr::EQ, 5, 7},
        {"lwarx r6,0,r3; stwcx. r6,0,r3; stwcx. r5,0,r3", 0, 7, 7},
        {"lwarx r6,0,r3; stw r4,0(r3); stwcx. r5,0,r3", 0, 4, 7},
        {"lwarx r6,0,r3; stwcx. r5,r3,r4", Cr::EQ, 7, 5},
    };
    r(3) = kFrame;
    r(4) = 4;
    r(5) = 5;
    gCPU.xer = Xer::SO;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        setWord(kFrame, 7);
        setWord(kFrame + 4, 7);
        // All ones show that CR0 is replaced as a whole and that the other seven fields stay.
        gCPU.cr = 0xffffffff;
        run(c.source);
        EXPECT_EQ(gCPU.cr, (c.cr0 | Cr::SO) << 28 | 0x0fffffff);
        EXPECT_EQ(word(kFrame), c.first);
        EXPECT_EQ(word(kFrame + 4), c.second);
    }

    // On a read-only page the store faults. CR0 still had EQ and SO from the last case, so zero
    // shows that it is cleared even though the store fails, and the reservation is gone too.
    gCPU.msr = Msr::DR;
    mapPage(r(3) = kPage, kFrame | kReadOnly);
    run("lwarx r6,0,r3; stwcx. r5,0,r3");
    EXPECT_EQ(vector, 0x300U);
    EXPECT_EQ(gCPU.cr, 0x0fffffffU);
    EXPECT_FALSE(gCPU.reserve_valid);
}

TEST_F(LoadStore, DcbzClearsOneCacheBlock) {
    const std::span<std::uint8_t> area(gMemory + kFrame, 96);
    std::ranges::fill(area, 1);
    // The address is rounded down to 32 bytes: offset 63 clears 32 to 63, and the other 64 bytes
    // keep their ones.
    r(3) = kFrame + 63;
    execute("dcbz 0,r3");
    EXPECT_THAT(area.subspan(32, 32), testing::Each(0));
    EXPECT_EQ(std::ranges::count(area, 1), 64);
}

} // namespace
} // namespace vexmir
