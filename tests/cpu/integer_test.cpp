/*
 * Executes one integer instruction per table row and compares r3 and the flags with values worked
 * out by hand. Each row loads its source registers through the fixture, and the XER or CR is
 * filled beforehand with bits that the instruction must leave alone or pass on. The last test
 * covers division by zero, which reports to the debugger instead of giving a checked result.
 */
#include "cpu/processor_test.h"

namespace vexmir {
namespace {

using Integer = ProcessorTest;

constexpr std::uint32_t kMinus1 = 0xffffffff;
constexpr std::uint32_t kMin = 0x80000000;

TEST_F(Integer, CarryRules) {
    // Subtraction adds the complement, so carry means that nothing was borrowed: 7 - 7 gives 0
    // with carry, 7 - 8 gives -1 without. Right shifts set carry only when a negative value loses
    // one bits: -3 >> 1 does, -4 >> 2 does not. The shift count has six bits, so 64 shifts by
    // nothing. Plain add and subf must leave the carry as it was, even where the sum wraps.
    const struct {
        const char* instruction;
        std::uint32_t r4, r5;
        bool carryIn;
        std::uint32_t r3;
        bool carry;
    } cases[] = {
        {"addc r3,r4,r5", kMinus1, 1, false, 0, true},
        {"addc r3,r4,r5", kMinus1, 0, true, kMinus1, false},
        {"adde r3,r4,r5", kMinus1, 0, true, 0, true},
        {"adde r3,r4,r5", kMinus1, kMinus1, true, kMinus1, true},
        {"adde r3,r4,r5", 1, 2, true, 4, false},
        {"addic r3,r4,-1", 1, 0, false, 0, true},
        {"addic r3,r4,-1", 0, 0, true, kMinus1, false},
        {"addme r3,r4", 0, 0, false, kMinus1, false},
        {"addme r3,r4", 0, 0, true, 0, true},
        {"addme r3,r4", 5, 0, false, 4, true},
        {"addze r3,r4", kMinus1, 0, true, 0, true},
        {"addze r3,r4", kMinus1, 0, false, kMinus1, false},
        {"subfc r3,r4,r5", 7, 7, false, 0, true},
        {"subfc r3,r4,r5", 8, 7, true, kMinus1, false},
        {"subfc r3,r4,r5", 0, 0, false, 0, true},
        {"subfe r3,r4,r5", 7, 7, false, kMinus1, false},
        {"subfe r3,r4,r5", 7, 7, true, 0, true},
        {"subfic r3,r4,-1", kMinus1, 0, false, 0, true},
        {"subfic r3,r4,0", 1, 0, true, kMinus1, false},
        {"subfme r3,r4", kMinus1, 0, false, kMinus1, false},
        {"subfme r3,r4", kMinus1, 0, true, 0, true},
        {"subfze r3,r4", 0, 0, true, 0, true},
        {"subfze r3,r4", 1, 0, true, kMinus1, false},
        {"sraw r3,r4,r5", kMin, 32, false, kMinus1, true},
        {"sraw r3,r4,r5", kMin, 31, true, kMinus1, false},
        {"sraw r3,r4,r5", kMinus1, 63, false, kMinus1, true},
        {"sraw r3,r4,r5", kMin, 64, true, kMin, false},
        {"sraw r3,r4,r5", 0x7fffffff, 40, true, 0, false},
        {"srawi r3,r4,1", -3U, 0, false, -2U, true},
        {"srawi r3,r4,2", -4U, 0, true, kMinus1, false},
        {"srawi r3,r4,1", 3, 0, true, 1, false},
        {"add r3,r4,r5", kMinus1, 1, false, 0, false},
        {"subf r3,r4,r5", 2, 1, true, kMinus1, true},
    };
    // These XER bits lie outside CA and have to survive every row, so a handler that rewrites the
    // whole register fails.
    constexpr std::uint32_t kOtherBits = 0x4000007f;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.instruction << " of " << c.r4 << ", " << c.r5);
        r(4) = c.r4;
        r(5) = c.r5;
        gCPU.xer = kOtherBits | (c.carryIn ? Xer::CA : 0);
        execute(c.instruction);
        EXPECT_EQ(r(3), c.r3);
        EXPECT_EQ(gCPU.xer, kOtherBits | (c.carry ? Xer::CA : 0));
    }
}

/// Each mnemonic is run plain, and recorded with XER[SO] clear and set.
TEST_F(Integer, ResultsAndRecordRule) {
    // Shifts use six bits of the count and rotates five: slw by 32 gives 0 and by 65 shifts by 1,
    // while rlwnm by 36 rotates by 4. A mask whose begin lies past its end wraps around, so 28 to
    // 3 selects 0xf000000f and 5 to 4 selects all bits. Dividing the smallest number by -1 has to
    // give the smallest number back.
    const struct {
        std::string mnemonic;
        const char* operands;
        std::uint32_t r4, r5, r3;
    } cases[] = {
        {"add", "r3,r4,r5", 0x7fffffff, 1, kMin},
        {"subf", "r3,r4,r5", 3, 10, 7},
        {"addze", "r3,r4", 0, 0, 0},
        {"neg", "r3,r4", kMin, 0, kMin},
        {"mullw", "r3,r4,r5", 0x10001, -3U, 0xfffcfffd},
        {"mulhw", "r3,r4,r5", kMinus1, kMinus1, 0},
        {"mulhw", "r3,r4,r5", kMin, 4, -2U},
        {"mulhwu", "r3,r4,r5", kMinus1, kMinus1, 0xfffffffe},
        {"divw", "r3,r4,r5", -7U, 2, -3U},
        {"divw", "r3,r4,r5", kMin, kMinus1, kMin},
        {"divwu", "r3,r4,r5", -7U, 2, 0x7ffffffc},
        {"and", "r3,r4,r5", 0b1100, 0b1010, 0b1000},
        {"andc", "r3,r4,r5", 0b1100, 0b1010, 0b0100},
        {"or", "r3,r4,r5", 0b1100, 0b1010, 0b1110},
        {"orc", "r3,r4,r5", 0b1100, 0b1010, 0xfffffffd},
        {"xor", "r3,r4,r5", 0b1100, 0b1010, 0b0110},
        {"nand", "r3,r4,r5", 0b1100, 0b1010, 0xfffffff7},
        {"nor", "r3,r4,r5", 0b1100, 0b1010, 0xfffffff1},
        {"eqv", "r3,r4,r5", 0b1100, 0b1010, 0xfffffff9},
        {"cntlzw", "r3,r4", 0, 0, 32},
        {"cntlzw", "r3,r4", kMin, 0, 0},
        {"extsb", "r3,r4", 0x180, 0, 0xffffff80},
        {"extsh", "r3,r4", 0xffff7fff, 0, 0x7fff},
        {"slw", "r3,r4,r5", 3, 31, kMin},
        {"slw", "r3,r4,r5", 3, 32, 0},
        {"slw", "r3,r4,r5", 3, 65, 6},
        {"srw", "r3,r4,r5", kMin, 31, 1},
        {"srw", "r3,r4,r5", kMin, 63, 0},
        {"srawi", "r3,r4,4", kMin, 0, 0xf8000000},
        {"rlwinm", "r3,r4,8,0,31", 0x12345678, 0, 0x34567812},
        {"rlwinm", "r3,r4,0,5,4", 0x12345678, 0, 0x12345678},
        {"rlwinm", "r3,r4,0,28,3", kMinus1, 0, 0xf000000f},
        {"rlwinm", "r3,r4,0,7,7", kMinus1, 0, 0x01000000},
        {"rlwnm", "r3,r4,r5,16,31", 0x12345678, 36, 0x6781},
        {"rlwimi", "r3,r4,8,8,23", 0x12345678, 0, 0xaa5678aa},
    };
    for (const auto& c : cases) {
        // The record rule compares the result with zero as a signed number, so a set top bit means
        // less-than even after unsigned operations such as mulhwu.
        const std::uint32_t cr0 = c.r3 == 0 ? Cr::EQ : c.r3 & kMin ? Cr::LT : Cr::GT;
        // The plain form expects field 0 to keep its initial 0xf. It runs with SO set.
        for (const auto& [dot, xer, field] :
             {std::tuple{" ", Xer::SO, 0xfU}, {". ", 0, cr0}, {". ", Xer::SO, cr0 | Cr::SO}}) {
            SCOPED_TRACE(c.mnemonic + dot + c.operands);
            // The old content of r3 matters to rlwimi, which inserts 0x5678 into the middle and
            // keeps 0xaa at both ends.
            r(3) = 0xaaaaaaaa;
            r(4) = c.r4;
            r(5) = c.r5;
            gCPU.xer = xer;
            gCPU.cr = 0xf1234567;
            execute(c.mnemonic + dot + c.operands);
            EXPECT_EQ(r(3), c.r3);
            // Only the top field may change. A negative result recorded with SO set, for example,
            // turns 0xf1234567 into 0x91234567.
            EXPECT_EQ(gCPU.cr, field << 28 | 0x01234567);
        }
    }
}

/// The immediates are odd, so that a handler that took bit 31 for Rc would show.
TEST_F(Integer, ImmediatesAndCompares) {
    // A zero in the base field of addi and addis means the number 0, while addic, subfic and the
    // others read r0, here 100. Arithmetic immediates are sign-extended and logical ones are not.
    // cmplwi therefore compares 0xfffffffe with 0x0000fffe and finds greater, whereas cmpwi with
    // -2 finds equal.
    const struct {
        const char* instruction;
        std::uint32_t r3, cr;
    } cases[] = {
        {"addi r3,0,-1", kMinus1, 0},
        {"addi r3,r4,3", 1, 0},
        {"addis r3,0,-1", 0xffff0000, 0},
        {"addis r3,r5,1", 0x10005, 0},
        {"addic r3,r0,1", 101, 0},
        {"addic. r3,r4,1", kMinus1, 0x90000000},
        {"subfic r3,r0,1", -99U, 0},
        {"mulli r3,r4,-3", 6, 0},
        {"ori r3,r5,0x8003", 0x8007, 0},
        {"oris r3,r5,0x8001", 0x80010005, 0},
        {"xori r3,r4,0x8003", 0xffff7ffd, 0},
        {"xoris r3,r4,0x8001", 0x7ffefffe, 0},
        {"andi. r3,r4,0x8002", 0x8002, 0x50000000},
        {"andis. r3,r5,0x8000", 0, 0x30000000},
        {"cmpw cr1,r4,r5", 0, 0x09000000},
        {"cmplw cr7,r4,r5", 0, 0x00000005},
        {"cmpwi cr0,r4,-2", 0, 0x30000000},
        {"cmpwi cr3,r5,-1", 0, 0x00050000},
        {"cmplwi cr6,r4,0xfffe", 0, 0x00000050},
        {"cmplwi cr2,r5,0x8000", 0, 0x00900000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.instruction);
        r(0) = 100;
        // Compares have no result register, so their rows expect r3 to stay 0.
        r(3) = gCPU.cr = 0;
        r(4) = -2U;
        r(5) = 5;
        // SO is copied into each CR field written, so the expected fields are all odd: 9 for less,
        // 5 for greater and 3 for equal.
        gCPU.xer = Xer::SO;
        execute(c.instruction);
        EXPECT_EQ(r(3), c.r3);
        EXPECT_EQ(gCPU.cr, c.cr);
    }
}

TEST_F(Integer, DivisionByZeroEntersTheDebugger) {
    for (const char* instruction : {"divw r3,r4,r5", "divwu r3,r4,r5"}) {
        // Nothing here sets r5, so the divisor is the zero that reset() leaves. It also separates
        // the two instructions' output.
        reset();
        execute(instruction);
        // The pattern leaves the source line in ppc_alu open, so edits there do not break the
        // test.
        EXPECT_THAT(output, testing::MatchesRegex("\\[CPU/ALU\\] <Warning> division by zero @00010000\n"
                                                  "singlestep set from ppc_alu:[0-9]+, info: \n"));
        EXPECT_TRUE(gSinglestep);
    }
}

} // namespace
} // namespace vexmir
