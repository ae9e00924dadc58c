/*
 * Puts the global gCPU into a known state, runs a few guest instructions and checks which
 * exception they raise, what entry saves and what rfi restores. run() leaves the vector reached in
 * `vector`, zero when nothing was raised, while tests that use execute() look at gCPU.pc instead.
 * Vectors that no instruction here raises are entered by calling ppc_exception directly.
 */
#include "cpu/processor_test.h"

#include "cpu/ppc_exc.h"

namespace vexmir {
namespace {

using Exceptions = ProcessorTest;

// FP is missing, which is what makes the fadd case raise 0x800. ME is present because a machine
// check without it is fatal.
constexpr std::uint32_t kUser = Msr::VEC | Msr::PR | Msr::ME | Msr::IR | Msr::DR;

/// Each exception is taken from user state, and its handler returns with the SRR1 that it was given.
TEST_F(Exceptions, EntryAndReturn) {
    constexpr std::uint32_t kNoExecute = 0x30000000, kUnreadable = kPage, kUnclaimed = kPage + 0x1000;
    constexpr std::uint32_t kUnmapped = kPage + 0x2000;
    const struct {
        const char* source;
        std::uint32_t r3, vector, srr0, cause;
        std::uint32_t dsisr = 0;
    } cases[] = {
        {"lwz r4,0(r3)", kUnclaimed, 0x200, kCode, 2},
        {"lwz r4,0(r3)", kUnmapped + 8, 0x300, kCode, 0, 0x40000000},
        {"stw r4,0(r3)", kUnmapped + 8, 0x300, kCode, 0, 0x42000000},
        {"lwz r4,0(r3)", kUnreadable, 0x300, kCode, 0, 0x08000000},
        {"stw r4,0(r3)", kUnreadable, 0x300, kCode, 0, 0x0a000000},
        {"mtctr r3; bctr", kUnmapped + 8, 0x400, kUnmapped + 8, 0x40000000},
        {"mtctr r3; bctr", kNoExecute, 0x400, kNoExecute, 0x10000000},
        {"mtctr r3; bctr", kUnreadable, 0x400, kUnreadable, 0x08000000},
        {"mfmsr r4", 0, 0x700, kCode, 0x40000},
        {"trap", 0, 0x700, kCode, 0x20000},
        {"fadd f1,f2,f3", 0, 0x800, kCode, 0},
        {"sc", 0, 0xc00, kCode + 4, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.source << " with " << std::hex << c.r3);
        reset();
        // The user key on this segment makes a page mapped without access bits refuse user
        // accesses, so kUnreadable gives 0x08000000 where the unmapped page gives 0x40000000.
        gCPU.sr[kPage >> 28] |= 0x20000000;
        gCPU.sr[kNoExecute >> 28] |= 0x10000000;
        mapPage(kUnreadable, kFrame);
        mapPage(kUnclaimed, 0x90000000 | kReadWrite);
        gCPU.msr = kUser;
        r(3) = c.r3;
        run(c.source);
        EXPECT_EQ(vector, c.vector);
        EXPECT_EQ(gCPU.msr, 0U);
        // A data fault saves the faulting instruction, a failed fetch saves its target, and sc
        // saves the instruction after it.
        EXPECT_EQ(gCPU.srr0, c.srr0);
        EXPECT_EQ(gCPU.srr1, kUser | c.cause);
        EXPECT_EQ(gCPU.dsisr, c.dsisr);
        // DAR is expected only together with DSISR; the other cases keep the zero from reset().
        EXPECT_EQ(gCPU.dar, c.dsisr ? c.r3 : 0);

        // rfi must drop the two low bits, since instructions are word aligned.
        gCPU.srr0 |= 3;
        execute("rfi");
        EXPECT_EQ(gCPU.pc, c.srr0);
        // Cause bits must not come back into the MSR, except RI: the 0x200 case has cause 2 and
        // returns with it.
        EXPECT_EQ(gCPU.msr, kUser | (c.cause & Msr::RI));
    }
}

TEST_F(Exceptions, VectorsAndFlagsThatNoInstructionRaises) {
    const struct {
        Vector vector;
        std::uint32_t flags, srr0;
    } cases[] = {{Vector::Trace, 0, 0x2000},
                 {Vector::FloatingPointAssist, 0, 0x2000},
                 {Vector::Program, ProgramFault::NextInstruction, 0x2004}};
    for (const auto& c : cases) {
        gCPU.pc = 0x2000;
        gCPU.next_pc = 0x2004;
        gCPU.msr = 0xffffffff;
        EXPECT_TRUE(ppc_exception(c.vector, c.flags));
        EXPECT_EQ(gCPU.srr0, c.srr0);
        // With every MSR bit set, the bits missing here, 0x783f0000, are those that entry keeps
        // free for cause flags.
        EXPECT_EQ(gCPU.srr1, 0x87c0ffff | c.flags);
        EXPECT_EQ(gCPU.next_pc, static_cast<std::uint32_t>(c.vector));
    }
    EXPECT_FATAL(ppc_exception(Vector{0x100}), "CPU/EXC] <Error> unknown\n");
    EXPECT_FATAL(ppc_exception(Vector::MachineCheck), "machine check exception and MSR.ME.=0\\.\n");
}

TEST_F(Exceptions, PrivilegedInstructionsDoNothingInUserState) {
    for (const char* instruction :
         {"mfmsr r3", "mtmsr r3", "rfi", "mfsr r3,1", "mfsrin r3,r3", "mtsr 0,r3", "mtsrin r3,r3", "mfpvr r3",
          "mtsprg 0,r3", "mfspr r3,999", "dcbi 0,r3", "tlbia", "tlbie r3", "tlbsync"}) {
        SCOPED_TRACE(instruction);
        gCPU.msr = Msr::PR;
        r(3) = 0x10;
        execute(instruction);
        EXPECT_EQ(gCPU.pc, 0x700U);
        EXPECT_EQ(gCPU.srr1, Msr::PR | 0x40000);
        EXPECT_EQ(r(3), 0x10U);
        // r3 is nonzero, so a write that got through to one of these three would show.
        EXPECT_EQ(gCPU.msr | gCPU.sr[0] | gCPU.sprg[0], 0U);
    }
    gCPU.msr = Msr::PR;
    run("mtxer r3; mflr r3; mtctr r3; mftb r3");
    EXPECT_EQ(vector, 0U);
}

TEST_F(Exceptions, FloatingPointNeedsItsMsrBit) {
    for (const char* instruction : {"lfs f1,0(r3)", "lfdu f1,8(r3)", "stfsx f1,0,r3", "stfdux f1,r3,r3",
                                    "stfiwx f1,0,r3", "fmuls f1,f2,f3", "mffs f1", ".long 0xec000000"}) {
        gCPU.msr = 0;
        gCPU.fpr[1] = r(3) = kFrame;
        execute(instruction);
        EXPECT_EQ(gCPU.pc, 0x800U) << instruction;
        EXPECT_EQ(gCPU.fpr[1], kFrame) << instruction;
        EXPECT_EQ(r(3), kFrame) << instruction;
        EXPECT_FALSE(gSinglestep) << instruction;
    }
}

TEST_F(Exceptions, AJumpToUnmappedZeroEntersTheDebuggerAtTheVector) {
    ppc_mmu_set_ibatu(3, 0);
    gCPU.msr = Msr::IR;
    gCPU.pc = 0;
    std::uint32_t prompt = 0;
    // The prompt must open after entry has moved pc, so the pc seen inside it is recorded and not
    // the one after step().
    gStandInPrompt = [&] { prompt = gCPU.pc; };
    step();
    EXPECT_THAT(output,
                testing::StartsWith("[CPU/EXC] <Warning> pc == 0 in ISI\nsinglestep set from ppc_exc:"));
    EXPECT_EQ(prompt, 0x400U);
    EXPECT_EQ(gCPU.tb, 1U) << "the failed fetch takes no time";
}

} // namespace
} // namespace vexmir
