/*
 * Runs single branch, condition register and trap instructions from tables and compares the
 * registers they leave. The branch cases check the target, CTR and LR together, since one
 * instruction can change all three. The other tests work out their expectation from a truth table
 * or a mask of trap conditions.
 */
#include "cpu/processor_test.h"

namespace vexmir {
namespace {

using Branch = ProcessorTest;

TEST_F(Branch, TargetsConditionsAndLinks) {
    constexpr std::uint32_t kNext = kCode + 4;
    // The two low bits are set on purpose: a branch to LR must drop them and land at 0x2000.
    constexpr std::uint32_t kLr = 0x2003;
    const struct {
        const char* instruction;
        std::uint32_t ctrBefore, pc, ctr, lr;
    } cases[] = {
        {"b .-0x100", 0, kCode - 0x100, 0, kLr},
        {"bl .+0x1fffffc", 0, kCode + 0x1fffffc, 0, kNext},
        {"ba -4", 0, 0xfffffffc, 0, kLr},
        {"bca 20,0,0x400", 7, 0x400, 7, kLr},
        {"beq cr1,.-0x8000", 7, kCode - 0x8000, 7, kLr},
        {"bnel cr1,.+8", 7, kNext, 7, kNext},
        {"bge cr1,.+8", 7, kCode + 8, 7, kLr},
        {"bdnz .+8", 1, kNext, 0, kLr},
        {"bdnz .+8", 0, kCode + 8, 0xffffffff, kLr},
        {"bdz .+8", 1, kCode + 8, 0, kLr},
        {"bdnzt 6,.+8", 2, kCode + 8, 1, kLr},
        {"bdnzf 6,.+8", 2, kNext, 1, kLr},
        {"blrl", 0, 0x2000, 0, kNext},
        {"bdzlr", 2, kNext, 1, kLr},
        {"bnelrl cr1", 0, kNext, 0, kNext},
        {"bctrl", 0x3003, 0x3000, 0x3003, kNext},
        {"bnectr cr1", 0x3000, kNext, 0x3000, kLr},
        {".long 0x4e400420 # bcctr, asking for a count", 0x3000, 0x3000, 0x3000, kLr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.instruction);
        // Sets EQ in cr1, which is condition bit 6, so `beq cr1` is taken and `bne cr1` is not. A
        // linking branch updates LR even when not taken. With CTR at 0, `bdnz` wraps to 0xffffffff
        // and branches.
        gCPU.cr = Cr::EQ << 24;
        gCPU.ctr = c.ctrBefore;
        gCPU.lr = kLr;
        execute(c.instruction);
        EXPECT_EQ(gCPU.pc, c.pc);
        EXPECT_EQ(gCPU.ctr, c.ctr);
        EXPECT_EQ(gCPU.lr, c.lr);
    }
}

TEST_F(Branch, ConditionRegisterLogic) {
    // Bit 2 * A + B of the truth table is the result.
    const std::pair<std::string, int> cases[] = {
        {"crand", 0b1000}, {"crandc", 0b0100}, {"creqv", 0b1001}, {"crnand", 0b0111},
        {"crnor", 0b0001}, {"cror", 0b1110},   {"crorc", 0b1101}, {"crxor", 0b0110},
    };
    for (const auto& [mnemonic, truth] : cases) {
        for (std::uint32_t operands = 0; operands < 4; ++operands) {
            const std::uint32_t result = truth >> operands & 1;
            // The result bit starts as the opposite of what is expected, so an instruction that
            // writes nothing fails. The pattern 0x5550 shows that other bits survive, and
            // `operands` puts A and B into bits 30 and 31.
            gCPU.cr = (1 - result) << 31 | 0x5550 | operands;
            execute(mnemonic + " 0,30,31");
            EXPECT_EQ(gCPU.cr, result << 31 | 0x5550 | operands) << mnemonic;
        }
    }
}

TEST_F(Branch, ConditionRegisterMoves) {
    gCPU.cr = 0x12345678;
    r(3) = 0xabcdefab;
    // First cr1, which is 2, replaces the 7 in cr6. The mask 0x91 then takes fields 0, 3 and 7
    // from r3: a, d and b.
    run("mcrf cr6,cr1; mtcrf 0x91,r3; mfcr r4");
    EXPECT_EQ(r(4), 0xa23d562bU);
}

TEST_F(Branch, TrapConditions) {
    const struct {
        std::uint32_t a, b, holding;
    } cases[] = {{1, 1, 0x04}, {1, 2, 0x12}, {2, 1, 0x09}, {-1U, 1, 0x11}, {1, -1U, 0x0a}};
    // `holding` has the TO bits that apply: 16 and 8 for signed less and greater, 4 for equal, 2
    // and 1 for the unsigned pair. Thus -1 against 1 gives 0x11.
    for (const auto& c : cases) {
        for (const std::uint32_t to : {0, 1, 2, 4, 8, 16}) {
            r(3) = c.a;
            r(4) = c.b;
            execute("tw " + std::to_string(to) + ",r3,r4");
            EXPECT_EQ(gCPU.pc == 0x700, (to & c.holding) != 0) << c.a << ", " << c.b << ", TO " << to;
        }
    }
    r(3) = -5U;
    execute("tweqi r3,-5");
    EXPECT_EQ(gCPU.pc, 0x700U);
}

} // namespace
} // namespace vexmir
