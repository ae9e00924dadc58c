/*
 * Drives the debugger's command line on a stopped machine and compares the printed answers, the
 * global gCPU state and whether the guest resumes. type() sends one line and returns its answer,
 * and expectAnswers() checks a series of them. The debugger keeps watches and breakpoints between
 * commands, so later lines in a test depend on earlier ones.
 */
#include "debugger/stopped_machine.h"

#include <gmock/gmock.h>

namespace vexmir {
namespace {

using testing::EndsWith;
using testing::HasSubstr;
using testing::StartsWith;

using Commands = StoppedMachine;

TEST_F(Commands, SetregWritesWhatExpressionsRead) {
    const std::pair<std::string, std::uint32_t*> registers[] = {
        {"r0", &gCPU.gpr[0]}, {"r31", &gCPU.gpr[31]}, {"cr", &gCPU.cr},   {"lr", &gCPU.lr},
        {"ctr", &gCPU.ctr},   {"xer", &gCPU.xer},     {"msr", &gCPU.msr}, {"srr0", &gCPU.srr0},
        {"srr1", &gCPU.srr1}, {"pc", &gCPU.pc},
    };
    // pc has to stay last: setting it also moves next_pc, which the loop expects to be 0 before
    // each register. The -4 written comes back as 4294967292 because these registers read as
    // unsigned 32-bit numbers.
    for (const auto& [name, word] : registers) {
        EXPECT_EQ(gCPU.next_pc, 0u);
        expectAnswers({{name, "= 0 (0x00000000)"}, {"setreg " + name + " = -4", ""}});
        EXPECT_EQ(*word, 0xfffffffc) << name;
        EXPECT_EQ(type(name), "= 4294967292 (0xfffffffc)");
    }
    EXPECT_EQ(gCPU.next_pc, 0xfffffffc);

    expectAnswers({{"setreg fr31 = 3", ""}, {"fr31 / 2", "= 1.500000 (0x00000001)"}});
    EXPECT_EQ(gCPU.fpr[31], 0x4008000000000000u);
    expectAnswers({{"setreg r0 = 1 / 0", "division by zero"}, {"r0", "= 4294967292 (0xfffffffc)"}});
}

TEST_F(Commands, RegsShowsRegistersWatchesAndTheInstruction) {
    gCPU.gpr[3] = 5;
    gCPU.cr = 0x24000082;
    gCPU.lr = 0x3f2c;
    gCPU.pc = 0x3f30;
    gCPU.opcode = 0x7c0802a6;
    // Watches are evaluated when they are shown, so they follow r3 from 5 to 7. The third one
    // fails on its name and must not appear in the list below.
    expectAnswers(
        {{"watch r3", ""}, {"watch r3 / 2.0, '%s' . 2", ""}, {"watch 1, 1 / 0", "division by zero"}});
    gCPU.gpr[3] = 7;

    EXPECT_THAT(type("regs"),
                HasSubstr("r02: \033[37;1m00000000\033[37;1m r03: \033[33;1m00000007\033[37;1m \n"));
    debugger->useColors = false;
    const std::string plain = type("regs");
    EXPECT_THAT(plain, StartsWith("r00: 00000000 r01: 00000000 r02: 00000000 r03: 00000007 \nr04: "));
    EXPECT_THAT(plain, EndsWith("r31: 00000000 \n"
                                "cr:  24000082 xer: 00000000 lr:  00003f2c ctr: 00000000\n"
                                "watch: 'noname' = 7 (0x00000007)\n"
                                "watch: '%s2' = 3.500000 (0x00000003)\n"
                                "@00003f30: 7c0802a6 mflr      r0"));
    // One refresh for each regs command; adding watches causes none.
    EXPECT_EQ(display.timesShown, 2);
}

TEST_F(Commands, FloatsShowsEveryKindOfNumber) {
    // -1.5 shows its significand as 56 binary digits, two ones and 54 zeros. The pattern 1 is the
    // smallest denormal, and it is normalized to a leading 1 with exponent -1074.
    const std::uint64_t patterns[] = {0, 0xbff8000000000000, 0x7ff0000000000000, 0xfff8000000000000, 1};
    std::ranges::copy(patterns, gCPU.fpr);
    const std::string floats = type("floats");
    EXPECT_THAT(floats, StartsWith("fr00: +0.0\n   = 0\n"
                                   "fr01: -11" +
                                   repeated("0", 54) +
                                   " * 2^0 = -1.500000\n   = bff8000000000000\n"
                                   "fr02: +Inf\n   = 7ff0000000000000\n"
                                   "fr03: -NaN\n   = fff8000000000000\n"
                                   "fr04: +1" +
                                   repeated("0", 55) + " * 2^-1074 = 0.000000\n   = 1\n"));
    EXPECT_THAT(floats, EndsWith("fr31: +0.0\n   = 0"));
}

TEST_F(Commands, OnlySteppingContinuingAndQuittingResume) {
    // The condition 1 / 0 is stored with the breakpoint and not evaluated yet. The new breakpoint
    // gets number 2 because one at address 0 already exists.
    for (const Exchange& exchange : std::initializer_list<Exchange>{
             {"", ""},
             {"break 0x3000, 1 / 0", "Breakpoint 2 at 00003000"},
             {"lb", "Breakpoint 1 at 00000000\nBreakpoint 2 at 00003000"},
             {"help", "bist du jeck?"},
             {"wb 0", "watch_byte is not supported"},
             {"wh 0", "watch_half is not supported"},
             {"ww 0, 4", "watch_word is not supported"},
             {"wd 0", "watch_dword is not supported"},
             {"dw 0", "delete_watch is not supported"},
         }) {
        expectAnswers({exchange});
        EXPECT_FALSE(resumed) << exchange.line;
    }
    for (const std::string line : {"step", "continue", "step 1 / 0", "quit"}) {
        expectAnswers({{line, ""}});
        // Reading and clearing the flag together makes the next command prove by itself that it
        // resumes.
        EXPECT_TRUE(std::exchange(resumed, false)) << line;
        EXPECT_EQ(gSinglestep, line.starts_with("step"));
        EXPECT_EQ(gCPU.stop_pending, line == "quit");
    }
}

} // namespace
} // namespace vexmir
