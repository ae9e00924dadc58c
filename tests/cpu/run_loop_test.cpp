#include "cpu/processor_test.h"

#include "cpu/ppc_exc.h"

namespace vexmir {
namespace {

using testing::ElementsAre;

class RunLoop : public ProcessorTest {
protected:
    // A test that calls reset loses this value and must set r30 again before it touches the
    // device.
    RunLoop() { r(30) = StandInDevices::kRegisterPage; }

    /// Records where the prompt opens, and continues.
    void continueAtEveryPrompt() {
        gStandInPrompt = [this] {
            // The offset is unsigned, so a prompt below kCode is recorded as a wrapped value.
            prompts.push_back(gCPU.pc - kCode);
            ppc_set_singlestep_nonverbose(false);
        };
    }

    std::vector<std::uint32_t> prompts;
};

TEST_F(RunLoop, TimeIsExactForTheGuestAndForDevices) {
    gCPU.tb = 0xfffffffe;
    gCPU.dec = 100;
    std::pair<std::uint64_t, std::uint32_t> seen;
    onDeviceAccess = [&] { seen = {gCPU.tb, gCPU.dec}; };
    // An instruction sees the time before its own tick. The time base starts at 0xfffffffe, so the
    // third instruction sees the carry, mfdec reads 100 - 3 and the device sees 96. mtdec writes
    // 1, and its own tick brings that to 0 before the last mfdec.
    run("mftbu r3; mftb r4; mftbu r5; mfdec r6; lwz r7,0(r30); mtdec r5; mfdec r7");
    EXPECT_THAT(std::span(&r(3), 5), ElementsAre(0, 0xffffffff, 1, 97, 0));
    EXPECT_EQ(seen, std::make_pair(std::uint64_t{0x100000002}, 96U));
}

TEST_F(RunLoop, TheDecrementerInterruptsWhenItPassesZero) {
    const char* const counting = "1: addi r3,r3,1; b 1b";
    // The interrupt comes after dec + 1 instructions. For dec = 0 one addi has run and srr0 points
    // at the branch; for dec = 1 both have run and srr0 is back at kCode. The handler adds two
    // more ticks. The large values lie around the polling interval of 0x40000 instructions.
    for (const std::uint32_t dec : {0, 1, 2, 1001, 0x3ffff, 0x40000, 0x40001}) {
        reset();
        gCPU.msr = Msr::EE;
        gCPU.dec = dec;
        run(counting);
        EXPECT_EQ(vector, 0x900U);
        EXPECT_EQ(r(3), dec / 2 + 1) << dec;
        EXPECT_EQ(gCPU.srr0, dec % 2 ? kCode : kCode + 4) << dec;
        EXPECT_EQ(gCPU.tb, dec + 1 + 2);
        EXPECT_FALSE(gCPU.exception_pending);
    }
}

TEST_F(RunLoop, InterruptsArriveAfterTheInstructionThatAllowsThem) {
    // The tick of mtdec itself counts, so 0 passes zero at once and srr0 is 8, while 2 lasts for
    // two more nops and gives 16. A value that is already negative does not interrupt. With EE off
    // the interrupt is held until mtmsr sets the bit.
    const struct {
        const char* source;
        std::uint32_t msr, vector, srr0;
    } cases[] = {
        {"li r3,0; mtdec r3; nop; nop", Msr::EE, 0x900, 8},
        {"li r3,2; mtdec r3; nop; nop; nop", Msr::EE, 0x900, 16},
        {"li r3,-1; mtdec r3; nop; nop", Msr::EE, 0, 0},
        {"li r3,0; mtdec r3; nop; ori r3,r3,0x8000; mtmsr r3; nop", 0, 0x900, 20},
        {"nop; lwz r3,0(r30); nop; nop", Msr::EE, 0x500, 8},
        {"lwz r3,0(r30); nop; ori r3,r3,0x8000; mtmsr r3; nop", 0, 0x500, 16},
    };
    // This survives the resets in the loop, so once is enough. Cases whose code reads the device
    // get their external interrupt from here.
    onDeviceAccess = ppc_raise_ext_exception;
    for (const auto& c : cases) {
        reset();
        r(30) = StandInDevices::kRegisterPage;
        gCPU.msr = c.msr;
        gCPU.srr0 = kCode;
        run(c.source);
        EXPECT_EQ(vector, c.vector) << c.source;
        EXPECT_EQ(gCPU.srr0, kCode + c.srr0) << c.source;
    }
}

TEST_F(RunLoop, AnExternalInterruptGoesFirstAndBothReturn) {
    place(0x500, "mulli r3,r3,10; addi r3,r3,5; rfi");
    place(0x900, "mulli r3,r3,10; addi r3,r3,9; rfi");
    gCPU.msr = Msr::EE;
    ppc_cpu_atomic_raise_dec_exception();
    ppc_raise_ext_exception();
    // The li runs before either interrupt. Then 1 * 10 + 5 = 15, 15 * 10 + 9 = 159, and the last
    // mulli gives 1590. The other order would give 1950.
    run("li r3,1; mulli r3,r3,10");
    EXPECT_EQ(r(3), 1590U);
    EXPECT_EQ(gCPU.msr, Msr::EE);
    EXPECT_FALSE(gCPU.exception_pending);
}

TEST_F(RunLoop, CancellingWithdrawsOnlyTheExternalInterrupt) {
    gCPU.msr = Msr::EE;
    ppc_raise_ext_exception();
    ppc_cancel_ext_exception();
    run("nop; nop");
    EXPECT_EQ(vector, 0U);

    // The stop is requested before the interrupt is cancelled and must survive it, so the run ends
    // right after the lwz at kCode + 4.
    onDeviceAccess = [] {
        ppc_stop();
        ppc_cancel_ext_exception();
    };
    run("nop; lwz r3,0(r30); nop");
    EXPECT_EQ(gCPU.pc, kCode + 8);
    EXPECT_FALSE(gCPU.exception_pending);
}

TEST_F(RunLoop, PollsTheInterruptControllerAndPrintsItsStatus) {
    std::vector<std::uint64_t> polls;
    gStandInDevices.onPoll = [&] {
        polls.push_back(gCPU.tb);
        // Returning true on the fifth poll raises an external interrupt and so ends the endless
        // loop.
        return polls.size() == 5;
    };
    gCPU.msr = Msr::EE;
    gCPU.lr = 0xabc;
    run("1: nop; nop; b 1b");
    EXPECT_THAT(polls, ElementsAre(0x40000, 0x80000, 0xc0000, 0x100000, 0x140000));
    EXPECT_EQ(output, "@00010000 (1048576 ops) dec: 7fefffff lr: 00000abc\r");
    EXPECT_EQ(vector, 0x500U);
    // The loop has three instructions and 0x140000 leaves a remainder of 2, so srr0 points at the
    // branch.
    EXPECT_EQ(gCPU.srr0, kCode + 0x140000 % 3 * 4);
}

TEST_F(RunLoop, BreakpointsAreHitFromEitherSide) {
    continueAtEveryPrompt();
    gBreakpoint = kCode + 4;
    gBreakpoint2 = kCode + 12;
    gCPU.ctr = 2;
    // With ctr = 2 the body runs twice and meets both addresses each time. Only the second
    // breakpoint prints a message.
    run("nop; 1: nop; nop; nop; nop; bdnz 1b");
    EXPECT_THAT(prompts, ElementsAre(4, 12, 4, 12));
    EXPECT_THAT(output,
                testing::MatchesRegex("(singlestep set from run_loop:[0-9]+, info: breakpoint 2\n){2}"));
}

TEST_F(RunLoop, AddressZeroIsABreakpointFromTheStart) {
    continueAtEveryPrompt();
    place(0, "blr");
    place(0x80, "ba 0");
    // The test sets no breakpoint itself. The call goes through 0x80 to address 0, and the blr
    // there returns to the end of the run.
    run("bla 0x80");
    EXPECT_THAT(prompts, ElementsAre(0 - kCode));
}

TEST_F(RunLoop, ThePromptOpensBeforeTheNextInstructionAndMayChangeAnything) {
    gStandInPrompt = [this] {
        prompts.push_back(gCPU.pc - kCode);
        if (prompts.size() != 2)
            return;
        // The fetched `li r4,4` is still executed, and then the code at the new address.
        gSinglestep = false;
        // Both fields must change, as next_pc is where execution goes after the fetched
        // instruction. That li r4 takes dec from 1 to 0 and li r6 takes it below zero, so the
        // interrupt arrives before li r7. r5 is jumped over.
        gCPU.pc = gCPU.next_pc = kCode + 20;
        gCPU.dec = 1;
        gCPU.msr = Msr::EE;
    };
    run("nop; .long 0; li r3,3; li r4,4; li r5,5; li r6,6; li r7,7");
    EXPECT_THAT(prompts, ElementsAre(8, 12));
    EXPECT_THAT(std::span(&r(3), 5), ElementsAre(3, 4, 0, 6, 0));
    EXPECT_EQ(vector, 0x900U);
}

TEST_F(RunLoop, FetchesCrossPagesAndSeeModifiedCode) {
    gCPU.msr |= Msr::IR;
    mapPage(kPage, kFrame);
    mapPage(kPage + 0x1000, kOtherFrame);
    // The stw replaces the instruction right behind it with li r3,2, and the fourth instruction is
    // on the next page. 2 + 10 + 100 is 112, while the old code would give 111.
    place(kFrame + 0xff4, "stw r4,0(r5); li r3,1; addi r3,r3,10");
    place(kOtherFrame, "addi r3,r3,100; blr");
    r(4) = assemble("li r3,2")[0];
    r(5) = kFrame + 0xff8;
    gCPU.ctr = kPage + 0xff4;
    run("bctrl");
    EXPECT_EQ(r(3), 112U);
}

/// The code unmaps its own page, which shows only once the fetch is translated again.
TEST_F(RunLoop, TheCodePageIsKeptUntilItIsInvalidated) {
    const std::pair<std::string, std::uint32_t> cases[] = {
        {"isync", 0}, {"tlbie r0", 0x400}, {"tlbia", 0x400}, {"tlbsync", 0x400}, {"mtmsr r4", 0x400}};
    for (const auto& [instruction, expected] : cases) {
        reset();
        r(4) = gCPU.msr = Msr::IR;
        mapPage(kPage, kFrame);
        // Clearing segment 2 makes the page table lookup for kPage fail. After isync the blr still
        // comes from the kept page; the others force a new lookup, which faults with 0x400. This
        // holds for mtmsr too, although r4 equals the current MSR.
        place(kFrame, "mtsr 2,r0; " + instruction + "; blr");
        gCPU.ctr = kPage;
        run("bctrl");
        EXPECT_EQ(vector, expected) << instruction;
    }
}

TEST_F(RunLoop, FatalConditions) {
    place(gCPU.pc = kCode, "ba -4");
    EXPECT_FATAL(ppc_run(), "execution started at 00010000\n.CPU/CPU] <Error> \\?\n");
    gCPU.msr = Msr::EE;
    // The flag promises that some interrupt is waiting. Set by hand with none behind it, it must
    // end the process.
    gCPU.exception_pending = true;
    EXPECT_FATAL(ppc_run(), "CPU/CPU] <Error> no interrupt, but signaled\\?!\n");
}

} // namespace
} // namespace vexmir
