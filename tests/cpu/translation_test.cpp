/*
 * Checks how an emulated PowerPC turns data and fetch addresses into physical ones through block
 * registers (BATs), the hashed page table and real mode. The tests set registers and memory
 * directly, then look in two ways: probe() asks the translator for an address, and runWarm() runs
 * guest code whose access either completes or ends at vector 0x300. State sits in the global gCPU
 * and in guest RAM, so loops over cases reset or rewrite what they vary. Different numbers stored
 * in the candidate frames tell which translation served a load.
 */
#include "cpu/processor_test.h"

namespace vexmir {
namespace {

constexpr std::uint32_t kKs = 0x40000000;
constexpr std::uint32_t kKp = 0x20000000;
// Stands for "no translation". probe() tells success from failure by whether pa still holds this
// value, so it cannot serve as an expected physical address.
constexpr std::uint32_t kUntranslatable = 0xdeadbeef;

class Translation : public ProcessorTest {
protected:
    Translation() { gCPU.msr |= Msr::DR; }

    static std::uint32_t probe(std::uint32_t ea, int flags = Access::Read) {
        std::uint32_t pa = kUntranslatable;
        const AccessResult result = ppc_effective_to_physical(ea, flags | Access::Probe, pa);
        EXPECT_EQ(result, pa == kUntranslatable ? kAccessImpossible : kAccessDone);
        return pa;
    }

    /// Runs code that uses `kPage` through r3, after a load from a neighbouring page, so that the
    /// access under test is not the segment's first and takes the processor's shortcut if it can.
    void runWarm(const std::string& source) {
        mapPage(kPage - 0x1000, kOtherFrame | kReadWrite, 3);
        r(3) = kPage;
        run("lwz r0,-4(r3);" + source);
    }
};

TEST_F(Translation, Blocks) {
    // In an upper word the field under 0x1ffc is the length in 128 KiB units less one, 2 makes the
    // block valid for the supervisor and 1 for user mode. 0xd000001f has length field 7 and spans
    // 1 MiB: 0xd00fffff is its last byte and 0xd0100000 is outside. 0xc0001ffe spans 256 MiB and
    // lacks the user bit.
    const struct {
        std::uint32_t upper, lower, msr, ea, pa;
    } cases[] = {
        {0xd000001f, 0x84000000, 0, 0xd00fffff, 0x840fffff},
        {0xd000001f, 0x84000000, Msr::PR, 0xd0000000, 0x84000000},
        {0xd000001f, 0x84000000, 0, 0xd0100000, kUntranslatable},
        {0xd000001f, 0x84000000, 0, 0xc0000000, kUntranslatable},
        {0xc0001ffe, 0x1000002a, 0, 0xcfedcba9, 0x1fedcba9},
        {0xc0001ffe, 0x1000002a, Msr::PR, 0xc0000000, kUntranslatable},
        {0x00420001, 0x00860000, Msr::PR, 0x0043ffff, 0x0087ffff},
        {0x00420001, 0x00860000, 0, 0x00420000, kUntranslatable},
        {0x00420007, 0x00800000, 0, 0x00420000, kUntranslatable}, // not aligned to its length
    };
    ppc_mmu_set_ibatu(3, 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.upper << " at " << c.ea);
        gCPU.msr = c.msr | Msr::DR | Msr::IR;
        gCPU.ibatl[1] = gCPU.dbatl[2] = c.lower;
        // Data and instruction BATs must not serve each other: with just the data side set a fetch
        // has to miss, and below the roles are swapped.
        ppc_mmu_set_dbatu(2, c.upper);
        ppc_mmu_set_ibatu(1, 0);
        EXPECT_EQ(probe(c.ea, Access::Write), c.pa);
        EXPECT_EQ(probe(c.ea, Access::Fetch), kUntranslatable);
        ppc_mmu_set_dbatu(2, 0);
        ppc_mmu_set_ibatu(1, c.upper);
        EXPECT_EQ(probe(c.ea, Access::Fetch), c.pa);
        EXPECT_EQ(probe(c.ea), kUntranslatable);
    }
    gCPU.msr = Msr::IR;
    EXPECT_EQ(probe(0xfedcba98), 0xfedcba98U);
}

TEST_F(Translation, BothHashGroups) {
    // A hash group has eight entries, so slot 8 lies just outside and must not be found. Each flip
    // breaks one part of the tag: 0x40 the bit that marks the secondary hash, 0x01 the page index,
    // 0x80 and 0x40000000 the lowest and highest VSID bits, 0x80000000 the valid bit.
    const struct {
        int slot;
        bool secondary;
        std::uint32_t tagFlip;
        bool found;
    } cases[] = {
        {0, false, 0, true},     {7, false, 0, true},           {0, true, 0, true},
        {7, true, 0, true},      {8, false, 0, false},          {0, false, 0x40, false},
        {0, true, 0x40, false},  {0, false, 0x01, false},       {0, false, 0x80000000, false},
        {0, false, 0x80, false}, {0, false, 0x40000000, false},
    };
    // The low bits are the table mask: 0 gives 64 KiB, 3 gives 256 KiB and 0x1ff gives 32 MiB, so
    // the group index takes a different number of hash bits in each round.
    for (const std::uint32_t sdr1 : {0x00300000, 0x00300003, 0x020001ff}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << std::hex << sdr1 << ", case " << &c - cases);
            reset();
            ASSERT_TRUE(ppc_mmu_set_sdr1(sdr1, false));
            gCPU.msr = Msr::DR;
            gCPU.sr[kPage >> 28] = 0x1ffedcba; // N and the reserved bits play no part for data
            // mapPage() returns the address of the entry's second word, and the tag is the word
            // before it.
            const std::uint32_t tag = mapPage(kPage, kFrame | kReferenced, c.slot, c.secondary) - 4;
            setWord(tag, word(tag) ^ c.tagFlip);
            setWord(kFrame + 0x124, 77);

            EXPECT_EQ(probe(kPage + 0x124), c.found ? kFrame + 0x124 : kUntranslatable);
            runWarm("lwz r4,0x124(r3)");
            EXPECT_EQ(r(4), c.found ? 77U : 0U);
            EXPECT_EQ(vector, c.found ? 0U : 0x300U);
        }
    }
}

TEST_F(Translation, ProtectionReferencedAndChanged) {
    // Ks counts in supervisor mode and Kp in user mode. If the key that counts is 0 the rights are
    // wwwr, otherwise -rwr. For example, kKs with PR clear and PP 1 gives 'r': the load succeeds
    // and the store ends at 0x300.
    const struct {
        std::uint32_t keys, msr;
        const char* rights; // by PP: none, read, or read and write
    } cases[] = {
        {0, 0, "wwwr"},       {kKp, 0, "wwwr"},       {kKs, 0, "-rwr"},
        {0, Msr::PR, "wwwr"}, {kKp, Msr::PR, "-rwr"}, {kKs, Msr::PR, "wwwr"},
    };
    const auto check = [&](const auto& c, std::uint32_t page_word, bool write) {
        SCOPED_TRACE(testing::Message()
                     << std::hex << c.keys << " " << c.msr << " " << page_word << " " << write);
        gCPU.msr = Msr::DR | c.msr;
        gCPU.sr[kPage >> 28] = c.keys | 0x123;
        const std::uint32_t entry = mapPage(kPage, page_word);
        const char right = c.rights[page_word & 3];
        const bool allowed = write ? right == 'w' : right != '-';
        runWarm(write ? "stw r4,0(r3)" : "lwz r4,0(r3)");
        EXPECT_EQ(vector, allowed ? 0U : 0x300U);
        // A refused access must leave the entry as it was. Comparing the whole word also shows
        // that the WIMG bits survive an update.
        EXPECT_EQ(word(entry), page_word | (allowed ? kReferenced | (write ? kChanged : 0) : 0));
    };
    constexpr std::uint32_t kWimg = 0x78;
    for (const auto& c : cases) {
        for (const std::uint32_t used : {0U, kChanged, kReferenced, kReferenced | kChanged | kWimg}) {
            for (std::uint32_t pp = 0; pp < 4; ++pp) {
                check(c, kFrame | used | pp, false);
                check(c, kFrame | used | pp, true);
            }
        }
    }
}

/// Nothing needs to be flushed: the very next access sees every change.
TEST_F(Translation, DataAccessesRememberNothing) {
    // r4 stays 0 when its load faults, so the frames must hold other values.
    constexpr std::uint32_t kFault = 0;
    const struct {
        const char* change;
        std::uint32_t r5, loaded;
    } cases[] = {
        {"nop", 0, 1},
        {"stw r5,0(r6)", kOtherFrame | kReferenced, 2},
        {"stw r5,-4(r6)", 0, kFault},
        {"mtsr 2,r5", 0x777, kFault},
        {"mtsrin r5,r3", kKs | 0x554, kFault},
        {"mtsdr1 r5", 0x600003, kFault},
        {"mtmsr r5", Msr::DR | Msr::PR, kFault},
        {"mtsrr1 r5; bl 1f; b 2f; 1: mflr r5; mtsrr0 r5; rfi; 2:", Msr::DR | Msr::PR, kFault},
        {"mtdbatu 1,r5", 0x2abc0002, 3},
        {"mtdbatu 1,r5", 0x2abc0001, 1},
        {"mtdbatu 1,r5", 0x20000002, 1},
        {".long 0 # the debugger sets a BAT directly\n", 0x2abc0002, 3},
    };
    for (const auto& c : cases) {
        reset();
        gStandInPrompt = [] {
            gCPU.dbatu[1] = r(5);
            gCPU.dbat_ea_mask[1] = 0xffffffff;
            gSinglestep = false;
        };
        gCPU.msr = Msr::DR;
        // The page has PP 0, which a user key of 1 makes inaccessible. The supervisor can still
        // read it, so a switch to PR shows up as a fault.
        gCPU.sr[kPage >> 28] |= kKp;
        ppc_mmu_set_dbatu(0, 0x1ffe); // RAM one to one, to reach the page table
        gCPU.dbatl[1] = 0x800000;
        setWord(kFrame, 1);
        setWord(kOtherFrame, 2);
        setWord(0x800000 + kPage % 0x20000, 3);
        r(5) = c.r5;
        r(6) = mapPage(kPage, kFrame);
        runWarm("lwz r0,0(r3);" + std::string(c.change) + "; lwz r4,0(r3)");
        EXPECT_EQ(r(4), c.loaded) << c.change;
        EXPECT_EQ(vector, c.loaded == kFault ? 0x300U : 0U) << c.change;
    }
}

TEST_F(Translation, RegistersMayBeWrittenDirectlyByTheFirmwareAndBetweenRuns) {
    mapPage(kPage, kFrame | kReferenced);
    setWord(kFrame, 1);
    setWord(0x800000 + kPage % 0x20000, 2);
    gCPU.dbatl[0] = 0x800000;
    gCPU.dbat_ea_mask[0] = 0xffffffff;
    gStandInFirmware = [] {
        gCPU.dbatu[0] = 0x2abc0002;
        gCPU.dec = 1;
    };
    // The word at kCode + 4 is the firmware entry, and lr brings control back to the second load.
    // The first load goes through the page and reads 1; the firmware then sets a BAT, so the
    // second reads 2.
    gPromOSIEntry = kCode + 4;
    gCPU.lr = kCode + 8;
    r(3) = kPage;
    place(gCPU.pc = kCode, "lwz r4,0(r3); .long 0x00345678; lwz r5,0(r3); nop; .long 0; nop");
    ppc_run();
    EXPECT_TRUE(gCPU.dec_pending);

    gCPU.dbatu[0] = 0;
    execute("lwz r6,0(r3)");
    gCPU.dbatu[0] = 0x2abc0002;
    execute("lwz r7,0(r3)");
    EXPECT_THAT(std::span(&r(4), 4), testing::ElementsAre(1, 2, 1, 2));
}

TEST_F(Translation, RealModeStartsAtOnce) {
    constexpr std::uint32_t kLowPage = 0x700000;
    mapPage(kLowPage, kFrame | kReferenced);
    setWord(kFrame, 1);
    setWord(kLowPage, 2);
    place(0xc00, "lwz r5,0(r3); rfi");
    r(3) = kLowPage;
    // r4 is loaded through the page and gets 1. sc enters the handler at 0xc00 with translation
    // off, so r5 gets the 2 stored at the physical address. rfi turns translation on again for r6,
    // and mtmsr turns it off for r7.
    run("lwz r4,0(r3); sc; lwz r6,0(r3); mtmsr r0; lwz r7,0(r3)");
    EXPECT_THAT(std::span(&r(4), 4), testing::ElementsAre(1, 2, 1, 2));
}

TEST_F(Translation, CreatedPagesFillBothGroups) {
    // These addresses differ only in bits that a 256 KiB table's hash leaves out.
    for (std::uint32_t i = 0; i < 16; ++i)
        ASSERT_TRUE(ppc_mmu_page_create(0x20005000 + (i << 24), kFrame + i * 0x1000 + 0x123));
    // Eight entries fit the primary group and eight the secondary, so a seventeenth finds no slot,
    // even for an address that is already mapped.
    EXPECT_FALSE(ppc_mmu_page_create(0x20005000, kFrame));
    for (std::uint32_t i = 0; i < 16; ++i)
        EXPECT_EQ(probe(0x20005004 + (i << 24), Access::Write), kFrame + i * 0x1000 + 4);
}

TEST_F(Translation, InstallingAPageTable) {
    const std::pair<std::uint32_t, const char*> cases[] = {
        {0x00400007,
         "sdr1 accepted\n[CPU/MMU] number of pages: 2^16 pagetable_start: 0x00400000 size: 2^19\n"},
        {0x00310003, "new pagetable: broken htaborg (00031)\n"},
        {0x00300005, "new pagetable: broken htabmask (00005)\n"},
    };
    // The valid value comes first because the rejected ones must leave it in sdr1. Its mask 7
    // gives 512 KiB, or 2^16 entries of 8 bytes. Origin 0x31 has a bit under mask 3, and mask 5 is
    // not an unbroken run of ones.
    for (const auto& [sdr1, ending] : cases) {
        testing::internal::CaptureStdout();
        EXPECT_EQ(ppc_mmu_set_sdr1(sdr1, false), sdr1 == 0x00400007);
        EXPECT_THAT(testing::internal::GetCapturedStdout(), testing::EndsWith(ending));
        EXPECT_EQ(gCPU.sdr1, 0x00400007U);
    }
}

TEST_F(Translation, FatalConditions) {
    r(3) = kPage;
    gCPU.sr[kPage >> 28] |= 0x80000000;
    expectFatal("lwz r4,0(r3)", "CPU/MMU] <Error> sr & T\n");

    gCPU.sr[kPage >> 28] = 0;
    // The setter accepts an origin beyond RAM; the walk through the table is what fails. That is
    // fatal for a guest access, while the probe at the end just reports no translation.
    ASSERT_TRUE(ppc_mmu_set_sdr1(0x70000000, false));
    expectFatal("lwz r4,0(r3)", "CPU/MMU] <Error> read physical in address translate failed\n");
    EXPECT_FATAL(ppc_mmu_page_create(kPage, kFrame), "read physical in address translate failed\n");
    EXPECT_EQ(probe(kPage), kUntranslatable);
}

} // namespace
} // namespace vexmir
