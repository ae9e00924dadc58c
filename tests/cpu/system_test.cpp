/*
 * Checks the system side of the instruction set: moves to and from special registers, the MSR and
 * the floating-point status, cache instructions and system calls. It also fixes how unsupported
 * instructions are answered, which is by a warning, by entering the debugger, or by ending the
 * process. Most tests walk a table of instructions with the expected register value or message.
 * The fixture is used as it is, under another name.
 */
#include "cpu/processor_test.h"

namespace vexmir {
namespace {

using System = ProcessorTest;
using testing::HasSubstr;

TEST_F(System, StartState) {
    EXPECT_EQ(gCPU.pvr, 0x00088302U);
    EXPECT_EQ(gCPU.sr[15], 15U * 0x2aa);
}

TEST_F(System, SpecialRegistersReadAndWrite) {
    std::vector<std::pair<int, std::uint32_t*>> registers = {
        {1, &gCPU.xer},   {8, &gCPU.lr},    {9, &gCPU.ctr},
        {26, &gCPU.srr0}, {27, &gCPU.srr1}, {1008, &gCPU.hid[0]},
    };
    for (int n = 0; n < 4; ++n) {
        registers.insert(registers.end(), {{272 + n, &gCPU.sprg[n]},
                                           {528 + 2 * n, &gCPU.ibatu[n]},
                                           {529 + 2 * n, &gCPU.ibatl[n]},
                                           {536 + 2 * n, &gCPU.dbatu[n]},
                                           {537 + 2 * n, &gCPU.dbatl[n]}});
    }
    for (const auto& [spr, field] : registers) {
        // The number in the upper half makes each value different, so a move to the wrong register
        // shows. The low bits serve as a BAT block length: 0x1fc >> 2 is 0x7f, which takes seven
        // address bits from bit 17 upward out of the mask and leaves 0xff01ffff.
        r(3) = spr << 16 | 0x1fc;
        run("mtspr " + std::to_string(spr) + ",r3; mfspr r4," + std::to_string(spr));
        EXPECT_EQ(*field, r(3)) << spr;
        EXPECT_EQ(r(4), r(3)) << spr;
    }
    EXPECT_THAT(gCPU.ibat_ea_mask, testing::Each(0xff01ffff));
    EXPECT_THAT(gCPU.dbat_ea_mask, testing::Each(0xff01ffff));

    gCPU.dsisr = 1;
    gCPU.dar = 2;
    gCPU.ear = 3;
    // The top four bits of r3 choose segment 7 for the indirect forms. mtsr puts 3 there, which
    // mfsrin reads back, and mtsrin then replaces it with 2 for the final mfsr.
    r(3) = 0x70000000;
    run("mfdsisr r10; mfdar r11; mfear r12; mfpvr r13; mfsdr1 r14;"
        "mtsr 7,r12; mfsrin r15,r3; mtsrin r11,r3; mfsr r16,7");
    EXPECT_THAT(std::span(&r(10), 7), testing::ElementsAre(1, 2, 3, gCPU.pvr, 0x300003, 3, 2));
}

TEST_F(System, RegistersThatAreOnlyHumoured) {
    // r3 is 5 beforehand, so a read must replace it and a write must leave it. The messages print
    // a register number as its low and high five bits: 1009 is 31 * 32 + 17, shown as 17:31.
    const struct {
        const char* instruction;
        std::uint32_t r3;
        const char* output;
    } cases[] = {
        {"mfspr r3,1009", 9, "[CPU/OPC] <Warning> read from spr 17:31 (HID1) not supported!\n"},
        {"mfspr r3,1017", 0,
         "[CPU/OPC] <Warning> read from spr 25:31 (L2CR) not supported! (from 00010000)\n"},
        {"mfspr r3,1019", 0, "[CPU/OPC] <Warning> read from spr 27:31 (ICTC) not supported!\n"},
        {"mtspr 1019,r3", 5, "[CPU/OPC] <Warning> write(00000005) to spr 27:31 (ICTC) not supported!\n"},
        {"mfspr r3,1020", 0, ""},
        {"mtspr 1022,r3", 5, ""},
    };
    // Reading HID1 gives this stored value, whereas the other reads in the table give zero.
    gCPU.hid[1] = 9;
    for (const auto& c : cases) {
        r(3) = 5;
        execute(c.instruction);
        EXPECT_EQ(r(3), c.r3) << c.instruction;
        EXPECT_EQ(output, c.output);
    }
}

TEST_F(System, InstructionsThatEnterTheDebugger) {
    const std::pair<const char*, std::string> cases[] = {
        {".long 0", "unknown instruction"},
        {".long 0x7c0007fe # the last of primary opcode 31", "unknown instruction"},
        {".long 0x4c000002 # primary opcode 19", "unknown instruction"},
        {".long 0xec000000 # primary opcode 59", "unknown instruction"},
        {".long 0xfc000036 # an A-form of primary opcode 63", "unknown instruction"},
        {".long 0xfc000002 # an X-form of it", "unknown instruction"},
        {"addo r3,r4,r4", "unknown instruction"},
        {"mfspr r3,1010", "invalid mfspr"},
        {"mtdar r3", "unknown mtspr"},
        {"mtspr 1009,r3", "unknown mtspr"},
        {"mttbl r3", "unknown mtspr"},
        {".long 0x7c6e42e6 # mftb r3,270", "unknown mftb"},
    };
    for (const auto& [instruction, reason] : cases) {
        SCOPED_TRACE(instruction);
        // The case before has left single stepping on, so without this the check below would prove
        // nothing.
        gSinglestep = false;
        r(3) = 5;
        execute(instruction);
        EXPECT_THAT(output,
                    testing::MatchesRegex("singlestep set from ppc_[a-z]+:[0-9]+, info: " + reason + "\n\n"));
        EXPECT_TRUE(gSinglestep);
        EXPECT_EQ(r(3), 5U);
        // The instruction is passed over, not retried, and r3 keeps its value even for the failed
        // reads.
        EXPECT_EQ(gCPU.pc, kCode + 4);
    }
}

TEST_F(System, InstructionsThatEndTheProcess) {
    const std::pair<const char*, const char*> cases[] = {
        {"mtmsr r3", "CPU/CPU] <Error> unsupported bits in MSR set: 00000005 @00010000\n"},
        {"mtsdr1 r3", "broken htabmask \\(00005\\)\n.CPU/OPC] <Error> cannot set sdr1\n"},
        {"mtspr 1010,r3", "<Error> write\\(00008005\\) to spr 18:31 \\(IABR\\) not supported!\n"},
        {"mtspr 1013,r3", "<Error> write\\(00008005\\) to spr 21:31 \\(DABR\\) not supported!\n"},
        {"mcrxr cr0", "CPU/OPC] <Error> mcrxr unimplemented\\.\n"},
        {"mcrfs cr0,cr1", "mcrfs unimplemented"},
        {"eciwx r3,r4,r5", "eciwx unimplemented"},
        {"ecowx r3,r4,r5", "ecowx unimplemented"},
        {"mffs. f1", "<Error> mffs\\. unimplemented\\.\n"},
        {"mtfsb0. 3", "mtfsb0\\. unimplemented"},
        {"mtfsb1. 3", "mtfsb1\\. unimplemented"},
        {"mtfsf. 1,f1", "mtfsf\\. unimplemented"},
        {"mtfsfi. 1,1", "mtfsfi\\. unimplemented"},
        {"fadd. f1,f2,f3", "CPU/FPU] <Error> fadd\\.\n"},
        {"fnmsubs. f1,f2,f3,f4", "fnmsubs\\.\n"},
        {"fmr. f1,f2", "fmr\\.\n"},
        {"fsqrt f1,f2", "CPU/FPU] <Error> fsqrt\n"},
        {"fsqrts. f1,f2", "fsqrts\\.\n"},
        {"fres f1,f2", "fres\n"},
        {"frsqrte f1,f2", "frsqrte\n"},
    };
    // One value serves several cases. mtmsr accepts 0x8000 as EE and complains only of 5. In SDR1
    // the low nine bits are 5, binary 101, which is no unbroken run of ones and so no valid mask.
    r(3) = 0x8005;
    for (const auto& [instruction, pattern] : cases)
        expectFatal(instruction, pattern);
}

TEST_F(System, MachineStateRegister) {
    r(3) = 0x4a04b902; // all that is accepted, but for SE and what would end the test's code
    run("mtmsr r3; mfmsr r4");
    // POW is accepted but does not stay set.
    EXPECT_EQ(r(4), r(3) & ~Msr::POW);

    // SE is tried by itself with a single step, because it opens the debugger.
    r(3) = Msr::SE;
    execute("mtmsr r3");
    EXPECT_THAT(output, HasSubstr("[CPU/CPU] <Warning> MSR[SE] (singlestep enable) set, but compiled w/o"));
    EXPECT_TRUE(gSinglestep);
    EXPECT_EQ(gCPU.msr, Msr::SE);
}

TEST_F(System, FloatingPointStatusMoves) {
    gCPU.fpr[1] = 0xffffffff'789abcde;
    // Mask 0x82 copies fields 0 and 6 of 0x789abcde, giving 0x700000d0. Field 3 becomes 5, bit 31
    // is set and bit 3 is cleared, which makes 0x600500d1. Bits 1 and 2 are summaries that mtfsb0
    // and mtfsb1 cannot change, but writing field 0 as a whole clears them.
    run("mtfsf 0x82,f1; mtfsfi 3,5; mtfsb1 31; mtfsb0 3; mtfsb0 1; mtfsb0 2; mffs f2;"
        "mtfsfi 0,0; mtfsb1 1; mtfsb1 2");
    EXPECT_EQ(gCPU.fpr[2], 0x600500d1U);
    EXPECT_EQ(gCPU.fpscr, 0x000500d1U);
}

TEST_F(System, CacheInstructionsTouchNoMemory) {
    gCPU.msr |= Msr::DR;
    // Nothing maps kPage in this test, so a cache instruction that translated its address would
    // end at 0x300.
    r(3) = kPage;
    run("dcbf 0,r3; dcbi 0,r3; dcbst 0,r3; dcbt 0,r3; dcbtst 0,r3; icbi 0,r3; eieio; isync; sync");
    EXPECT_EQ(vector, 0U);
    EXPECT_EQ(output, "");
}

TEST_F(System, VideoCallNeedsBothMagicNumbers) {
    gStandInDevices.onVideoCall = [] { ++r(5); };
    gCPU.msr |= Msr::PR;
    r(3) = 0x113724fa;
    r(4) = 0x77810f9b;
    // The first sc has both numbers and reaches the video hook, even in user state. Adding 1 to r4
    // spoils the second, which becomes an ordinary system call to 0xc00 with srr0 behind it.
    run("sc; addi r4,r4,1; sc");
    EXPECT_EQ(r(5), 1U);
    EXPECT_EQ(vector, 0xc00U);
    EXPECT_EQ(gCPU.srr0, kCode + 12);
}

} // namespace
} // namespace vexmir
