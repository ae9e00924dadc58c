/*
 * Pins down what debugger expressions evaluate to, how results are printed and which errors they
 * give. Apart from the last test, lines are typed into a stopped machine, and the answer holds the
 * value as text followed by a 32-bit hexadecimal word. Several results are often joined with the .
 * operator, so one line checks them together. The last test builds an incomplete tree by hand.
 */
#include "debugger/expression/leaves.h"
#include "debugger/expression/operators.h"
#include "debugger/stopped_machine.h"

#include <gmock/gmock.h>

namespace vexmir {
namespace {

using testing::HasSubstr;

const std::string kMin = "-9223372036854775808";

class Evaluation : public StoppedMachine {
protected:
    /// Compares the text between "= " and the hexadecimal word.
    void expectValues(std::initializer_list<Exchange> cases) {
        for (const Exchange& c : cases) {
            const std::string answer = type(c.line);
            // Cuts at the last hexadecimal word, so the printed value may contain brackets itself.
            EXPECT_EQ(answer.substr(0, answer.rfind(" (0x")), "= " + c.answer) << c.line;
        }
    }
};

TEST_F(Evaluation, IntegersAreSigned64BitAndWrap) {
    // Arithmetic is modulo 2^64: 0x100000001 squared is 2^64 + 2^33 + 1 and leaves 8589934593.
    // Shift counts are taken modulo 64, so 4 >> -63 shifts by 1, and right shifts bring in zeros.
    // The smallest integer divided by -1 must wrap too, although a plain C++ division would be
    // undefined there.
    expectValues({
        {"6 * 7 - 2 + 1", "41"},
        {"0x7fffffffffffffff + 1", kMin},
        {"0x100000001 * 0x100000001", "8589934593"},
        {"-7 / 2", "-3"},
        {"-7 % 2", "-1"},
        {kMin + " / -1", kMin},
        {kMin + " % -1", "0"},
        {"(12 & 10) . (12 | 10) . (12 ^ 10)", "8146"},
        {"-1 >> 60", "15"},
        {"1 << 65", "2"},
        {"4 >> -63", "2"},
        {"3 ** 0", "1"},
        {"2 ** 3 ** 2", "64"},
        {"2 ** 63", kMin},
        {"2 ** 0x100000000", "0"},
        {"(-1) ** -1", "-1"},
        {"max(-1, 1) . min(-1, 1)", "1-1"},
        {"(2 && 4) . (2 && 0) . (0 || 0x100000000) . (0 || 0) . (2 ^^ 4) . (0 ^^ 4)", "101001"},
    });
}

TEST_F(Evaluation, CombinatoricsAnswerAtOnceForAnyArgument) {
    // 65! contains the factor 2 exactly 63 times, so modulo 2^64 just the top bit is left, which
    // is kMin. The divisor of kMin and 0 would be 2^63, which does not fit and wraps back to kMin.
    expectValues({
        {"fac(0)", "1"},
        {"fac(20)", "2432902008176640000"},
        {"fac(65)", kMin},
        {"fac(2 ** 62)", "0"},
        {"bincoeff(5, 2)", "10"},
        {"bincoeff(5, 0)", "1"},
        {"bincoeff(3, 5)", "0"},
        {"bincoeff(-1, 1)", "-1"},
        {"bincoeff(2 ** 62, 2 ** 61)", "0"},
        {"bincoeff(3, -1)", "0"},
        {"gcd(-12, 18)", "6"},
        {"gcd(0, 0)", "0"},
        {"gcd(" + kMin + ", -1)", "1"},
        {"gcd(" + kMin + ", 0)", kMin},
    });
}

TEST_F(Evaluation, ComparesIntegersFloatsAndStrings) {
    const auto all = [](const std::string& a, const std::string& b) {
        // The empty string lets each comparison be appended with its own dot. Since . binds
        // loosest, the six results join into one string, for instance 110100 when a is the
        // smaller.
        std::string line = "''";
        for (const char* relation : {" < ", " <= ", " == ", " != ", " >= ", " > "})
            line.append(" . ").append(a).append(relation).append(b);
        return line;
    };
    // An integer and a string are compared as text, which puts 10 before '9'.
    for (const auto& [low, high] : {std::pair{"-1", "1"}, {"1.25", "1.5"}, {"'abc'", "'abd'"}, {"10", "'9'"}})
        expectValues({{all(low, high), "110100"}, {all(low, low), "011010"}, {all(high, low), "000111"}});
    expectValues({{all("sqrt(-1)", "0"), "000100"}});
}

TEST_F(Evaluation, MixedArgumentsBecomeFloats) {
    // max() prefers a number to NaN, and dividing by NaN does not count as division by zero.
    expectValues({
        {"1 + 2.5", "3.500000"},
        {"1.5 * 3 - 7 / 2.0", "1.000000"},
        {"-(2 ** 0.5)", "-1.414214"},
        {"max(1, 2.5) . min(1, 2.5)", "2.5000001.000000"},
        {"max(1, sqrt(-1))", "1.000000"},
        {"1 / sqrt(-1)", "nan"},
        {"sqrt(4)", "2.000000"},
        {"exp(1)", "2.718282"},
        {"log(10)", "2.302585"},
        {"ceil(-1.5) . floor(-1.5)", "-1.000000-2.000000"},
        {"sin(1) . cos(1) . tan(1)", "0.8414710.5403021.557408"},
        {"asin(0.5) . acos(0.5) . atan(0.5)", "0.5235991.0471980.463648"},
    });
}

TEST_F(Evaluation, PrintsEveryValueAsTextAndAsAWord) {
    // The word is the low half of the 64-bit integer, and a float is first cut towards zero: -2.9
    // becomes -2, or 0xfffffffe. Per cent signs are printed as they stand, and a NUL inside a
    // string does not end it.
    expectAnswers({
        {"42", "= 42 (0x0000002a)"},
        {"0x123456789", "= 4886718345 (0x23456789)"},
        {"2.9", "= 2.900000 (0x00000002)"},
        {"-2.9", "= -2.900000 (0xfffffffe)"},
        {"exp(1000)", "= inf (0xffffffff)"},
        {"sqrt(-1)", "= nan (0x00000000)"},
        {"'abc'", "= abc (0x00000000)"},
        {"1 . 7", "= 17 (0x00000011)"},
        {"'%s%n%y%qd'", "= %s%n%y%qd (0x00000000)"},
        {R"("a\0b")", "= a b (0x00000000)"},
    });
    EXPECT_TRUE(type(repeated("1.0e300 . ", 9) + "1").ends_with(")"));
}

TEST_F(Evaluation, ConditionalsAndTypeofLeaveArgumentsUnevaluated) {
    // A conditional with one float branch has type float whichever branch is taken, hence
    // 2.000000.
    expectValues({
        {"1 ? 2 : 1 / 0", "2"},
        {"0 ? 1 / 0 : 3", "3"},
        {"(1 ? 2 : 3.5) + 0", "2.000000"},
        {"typeof(0 ? 'a' : 5)", "string"},
        {"typeof(1 / 0) . typeof(r3) . typeof(fr3) . typeof('')", "integerintegerfloatstring"},
    });
}

TEST_F(Evaluation, ReportsErrors) {
    const std::string noMatch = "parse/eval: no function matching signature ";
    // && evaluates both sides, so 0 && 1 / 0 still fails. When both operands fail, the left one's
    // error is reported, as with fac(-1) + 1 / 0.
    expectAnswers({
        {"7 / 0", "division by zero"},
        {"7 % 0", "division by zero"},
        {"7.0 / -0.0", "division by zero"},
        {"0 && 1 / 0", "division by zero"},
        {"fac(-1) + 1 / 0", "invalid argument (must be >= 0)"},
        {"sqrt('4')", noMatch + "'sqrt(string)'"},
        {"1 + (1.5 & -r3)", noMatch + "'&(float,integer)'"},
        {"max(1, 2, 3)", noMatch + "'max(integer,integer,integer)'"},
        {"1.0 ? 1 : 2", noMatch + "'?:(float,integer,integer)'"},
        {"nothing()", noMatch + "'nothing()'"},
        {"print 1 +", "error: parse error at 9"},
    });
    EXPECT_THAT(type("setreg fr0 = '1'"), HasSubstr("mplemented"));
}

TEST_F(Evaluation, TheDeepestTreesFitTheHostStack) {
    // Sums nest to the left, minus signs and conditionals to the right, so deep recursion is tried
    // on either side of a node.
    expectValues({
        {repeated("1 + ", 2000) + "1", "2001"},
        {repeated("-", 2000) + "1", "1"},
        {repeated("0 ? 1 : ", 2000) + "2.5", "2.500000"},
    });
}

TEST(EvaluationTree, MissingArgumentsThrow) {
    MiniIf conditional;
    // Arguments 0 and 2 stay empty, so asking for the type or the value has to throw.
    conditional.setArg(1, new SInt64Function(1));
    EXPECT_EQ(thrownBy([&] { conditional.getReturnType(); }), "exactly 3 parameters required");
    EXPECT_EQ(thrownBy([&] { conditional.evalInteger(); }), "exactly 3 parameters required");
    EXPECT_THAT(thrownBy([&] { conditional.getArg(0); }), HasSubstr("llegal"));
    EXPECT_THAT(thrownBy([&] { conditional.getArg(1)->getArg(0); }), HasSubstr("llegal"));
}

} // namespace
} // namespace vexmir
