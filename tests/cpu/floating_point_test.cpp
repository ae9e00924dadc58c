/*
 * Checks the guest's floating-point instructions against the host's arithmetic, bit for bit, on
 * random operands and in the four rounding modes. compute() loads gCPU and executes one
 * instruction, and onHost() evaluates the matching C++ expression under the same rounding mode.
 * The random tests choose operand widths and exponents for which both sides must agree, exactly or
 * within one unit in the last place. Tables then pin the results where the model departs from
 * IEEE, and the last tests cover conversion, comparison, loads, stores and display.
 */
#include "cpu/processor_test.h"

#include "cpu/ppc_double.h"

#include <cfenv>
#include <cmath>
#include <random>

namespace vexmir {
namespace {

using namespace Fpscr;

// The values double as the rounding field of FPSCR, since compute() stores a Mode there unchanged,
// and as the index into kHostModes. The two lists must keep the same order.
enum Mode : std::uint32_t { Nearest, TowardZero, Up, Down };
constexpr int kHostModes[] = {FE_TONEAREST, FE_TOWARDZERO, FE_UPWARD, FE_DOWNWARD};

// Results are compared as patterns because == would take -0.0 for 0.0 and would never match a NaN.
constexpr std::uint64_t bits(double value) { return std::bit_cast<std::uint64_t>(value); }
constexpr double number(std::uint64_t pattern) { return std::bit_cast<double>(pattern); }

constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kMax = std::numeric_limits<double>::max();
constexpr double kTiniest = std::numeric_limits<double>::denorm_min();
// The model produces one NaN of each sign. kPayloadNaN is an operand whose payload arithmetic has
// to drop, while moves have to keep it.
constexpr std::uint64_t kNaN = 0x7ff0000000000001;
constexpr std::uint64_t kMinusNaN = 0xfff0000000000001;
constexpr std::uint64_t kPayloadNaN = 0x7ff8000000000123;

/// An instruction that computes f0 from f1, f2 and f3, beside the host's way to the same result.
struct Operation {
    const char* instruction;
    double (*host)(double, double, double);
};

constexpr Operation kAdd{"fadd f0,f1,f2", [](double a, double b, double) { return a + b; }};
constexpr Operation kSub{"fsub f0,f1,f2", [](double a, double b, double) { return a - b; }};
constexpr Operation kMul{"fmul f0,f1,f2", [](double a, double b, double) { return a * b; }};
constexpr Operation kDiv{"fdiv f0,f1,f2", [](double a, double b, double) { return a / b; }};
// The host functions take their arguments in the order of the instruction: the two factors, then
// the addend. The negated forms change the signs of the operands, so Up and Down round the value
// after negation. An exact zero then has a different sign: fnmsub of 1, 1 and 1 gives -0.0, but
// fma(-1, 1, 1) gives 0.0.
constexpr Operation kFused[] = {
    {"fmadd f0,f1,f2,f3", [](double a, double c, double b) { return std::fma(a, c, b); }},
    {"fmsub f0,f1,f2,f3", [](double a, double c, double b) { return std::fma(a, c, -b); }},
    {"fnmadd f0,f1,f2,f3", [](double a, double c, double b) { return std::fma(-a, c, -b); }},
    {"fnmsub f0,f1,f2,f3", [](double a, double c, double b) { return std::fma(-a, c, b); }},
};
constexpr Operation kToSingle{"frsp f0,f1", [](double a, double, double) -> double { return float(a); }};
// The inner arithmetic is done in double, so there are two roundings. The tests keep the operands
// so short that the first is exact: 13-bit factors give a product of at most 26 bits.
constexpr Operation kSingle[] = {
    {"fadds f0,f1,f2", [](double a, double b, double) -> double { return float(a + b); }},
    {"fsubs f0,f1,f2", [](double a, double b, double) -> double { return float(a - b); }},
    {"fmuls f0,f1,f2", [](double a, double b, double) -> double { return float(a * b); }},
    {"fmadds f0,f1,f2,f3", [](double a, double c, double b) -> double { return float(a * c + b); }},
    {"fmsubs f0,f1,f2,f3", [](double a, double c, double b) -> double { return float(a * c - b); }},
    {"fnmadds f0,f1,f2,f3", [](double a, double c, double b) -> double { return float(-a * c - b); }},
    {"fnmsubs f0,f1,f2,f3", [](double a, double c, double b) -> double { return float(-a * c + b); }},
};
// A quotient is rarely exact in double, so this one is compared only toward zero, where cutting
// twice equals cutting once.
constexpr Operation kDivSingle{"fdivs f0,f1,f2",
                               [](double a, double b, double) -> double { return float(a / b); }};

// Runs one operation on the guest and on the host, and supplies reproducible random operands for
// the comparison.
class FloatingPoint : public ProcessorTest {
protected:
    // Executes the first assembled word directly, without fetching it from guest memory. Writing
    // the mode over the whole FPSCR also clears the status bits, so what a test reads there
    // afterwards comes from this instruction alone. The return value is whatever f0 holds, which
    // for a store or a compare is just its old content.
    static std::uint64_t compute(const char* instruction, Mode mode, std::uint64_t f1, std::uint64_t f2 = 0,
                                 std::uint64_t f3 = 0) {
        gCPU.opcode = assemble(instruction)[0];
        gCPU.fpscr = mode;
        gCPU.fpr[1] = f1;
        gCPU.fpr[2] = f2;
        gCPU.fpr[3] = f3;
        ppc_exec_opc();
        return gCPU.fpr[0];
    }

    struct HostResult {
        double value;
        int raised;
    };

    static HostResult onHost(Operation operation, Mode mode, double a, double b, double c) {
        // Called through a volatile pointer, the arithmetic cannot move out of the rounding mode.
        const volatile auto host = operation.host;
        std::fesetround(kHostModes[mode]);
        std::feclearexcept(FE_ALL_EXCEPT);
        // Braces evaluate from left to right, so the operation runs before its exception flags are
        // read. Parentheses would not promise that order.
        const HostResult result{host(a, b, c), std::fetestexcept(FE_ALL_EXCEPT)};
        // Code outside this function, such as ldexp in random(), expects the default mode.
        std::fesetround(FE_TONEAREST);
        return result;
    }

    /// Of either sign, with `width` significant bits and an exponent from `low` to `high`.
    double random(int width, int low, int high) {
        // Forcing the top bit before the shift leaves exactly `width` bits with a leading one;
        // width 13 gives 4096 to 8191.
        const std::uint64_t significand = (mRandom() | 1ULL << 63) >> (64 - width);
        const int exponent = std::uniform_int_distribution(low, high)(mRandom);
        // The scale puts the leading bit at 2^exponent: for width 13 and exponent 0, 4096 becomes
        // 1.0. Far below the normal range, ldexp rounds the value to a denormal.
        return std::ldexp(static_cast<double>(significand), exponent - width + 1) * (mRandom() % 2 ? -1 : 1);
    }

    /// For operands whose exact result ends within the guard bits, where the model is IEEE's.
    void expectIeee(Operation operation, int width, int low, int high) {
        for (int i = 0; i < 8000; ++i) {
            const auto mode = static_cast<Mode>(i % 4);
            const double a = random(width, low, high), b = random(width, low, high),
                         c = random(width, low, high);
            const HostResult host = onHost(operation, mode, a, b, c);
            if (host.value == 0 && operation.instruction[1] == 'n')
                continue; // the host's formula negates the operands, not the zero
            ASSERT_EQ(compute(operation.instruction, mode, bits(a), bits(b), bits(c)), bits(host.value))
                << operation.instruction << std::hexfloat << " of " << a << ", " << b << ", " << c;
            // The whole register is compared, so the operand ranges must avoid overflow and
            // underflow, whose flags would show up here.
            ASSERT_EQ(gCPU.fpscr, mode | (host.raised & FE_INEXACT ? XX : 0)) << operation.instruction;
        }
    }

private:
    // The fixed seed makes a failure repeat. Each test gets a new fixture and so starts the
    // sequence again.
    std::mt19937_64 mRandom{1};
};

TEST_F(FloatingPoint, RoundsAsIeeeWhileNothingIsShiftedOut) {
    // The widths are chosen to stay within three bits beyond the result. Exponents 0 to 2 shift a
    // 53-bit addend by at most two places, 28-bit factors give at most 56 bits against the 53 of a
    // double, and 27 bits are three more than the 24 of a single.
    expectIeee(kAdd, 53, 0, 2);
    expectIeee(kSub, 53, 500, 502);
    expectIeee(kAdd, 20, -17, 17);
    expectIeee(kMul, 28, -500, 500);
    for (const Operation& operation : kFused)
        expectIeee(operation, 27, 0, 0);
    expectIeee(kToSingle, 27, -126, 126);
    for (const Operation& operation : kSingle)
        expectIeee(operation, 13, 0, 0);
    expectIeee(kSingle[0], 24, 0, 2);
}

/// Cutting bits off early and rounding toward zero later is the same as rounding toward zero once.
TEST_F(FloatingPoint, TruncatesAsIeeeDownToTheDenormals) {
    // The ranges reach far below the smallest results but never overflow, because the model would
    // then give infinity where the host truncates to the largest number. For the first fdiv range
    // the quotient stays below 2^976.
    const std::tuple<Operation, int, int> cases[] = {{kMul, -560, 100},
                                                     {kMul, -1074, 0},
                                                     {kDiv, -1074, -100},
                                                     {kToSingle, -160, 127},
                                                     {kDivSingle, -60, 60}};
    for (const auto& [operation, low, high] : cases) {
        for (int i = 0; i < 8000; ++i) {
            const double a = random(53, low, high), b = random(53, low, high);
            ASSERT_EQ(compute(operation.instruction, TowardZero, bits(a), bits(b)),
                      bits(onHost(operation, TowardZero, a, b, 0).value))
                << operation.instruction << std::hexfloat << " of " << a << ", " << b;
        }
    }
}

TEST_F(FloatingPoint, IsNeverFurtherFromIeeeThanTheLastPlace) {
    for (const Operation& operation : {kAdd, kSub, kMul, kDiv}) {
        for (int i = 0; i < 8000; ++i) {
            const auto mode = static_cast<Mode>(i % 4);
            const double a = random(53, -35, 35), b = random(53, -35, 35);
            const std::uint64_t difference = compute(operation.instruction, mode, bits(a), bits(b)) -
                                             bits(onHost(operation, mode, a, b, 0).value);
            // Neighbouring doubles of one sign have patterns one apart. Adding 1 maps the unsigned
            // differences -1, 0 and 1 to 0, 1 and 2, and any other difference lands above 2.
            ASSERT_LE(difference + 1, 2U)
                << operation.instruction << std::hexfloat << " of " << a << ", " << b;
        }
    }
}

TEST_F(FloatingPoint, ZerosAndInfinitiesFollowIeee) {
    constexpr std::uint32_t kInvalid = VXISI | VXIDI | VXZDZ | VXIMZ;
    const double values[] = {0.0, -0.0, 2, -2, kInfinity, -kInfinity, number(kPayloadNaN)};
    const auto check = [](Operation operation, Mode mode, double a, double b) {
        SCOPED_TRACE(testing::Message()
                     << operation.instruction << " of " << a << ", " << b << " in " << mode);
        // b is passed twice so that the fused operations get an addend too: they compute a * b + b
        // or a * b - b.
        const HostResult host = onHost(operation, mode, a, b, b);
        const std::uint64_t result = compute(operation.instruction, mode, bits(a), bits(b), bits(b));
        // Either sign of NaN will do here; the table in the next test fixes which one the model
        // picks.
        EXPECT_THAT(result, std::isnan(host.value) ? testing::AnyOfArray({kNaN, kMinusNaN})
                                                   : testing::AnyOfArray({bits(host.value)}));
        EXPECT_EQ(bool(gCPU.fpscr & kInvalid), bool(host.raised & FE_INVALID));
        // The finite results here are exact, so apart from the invalid causes only a division by
        // zero may leave a flag.
        EXPECT_EQ(gCPU.fpscr & ~kInvalid, mode | (host.raised & FE_DIVBYZERO ? ZX : 0));
    };
    for (const Operation& operation : {kAdd, kSub, kMul, kDiv, kFused[0], kFused[1], kToSingle}) {
        for (const double a : values) {
            for (const double b : values) {
                check(operation, Nearest, a, b);
                // Down is tried as well because 2 + -2 is -0.0 in that mode and 0.0 in the others.
                check(operation, Down, a, b);
            }
        }
    }
}

TEST_F(FloatingPoint, WhereTheModelGoesItsOwnWay) {
    // Three guard bits explain many rows. Beside 1.0, an addend of 2^-56 falls just below them and
    // vanishes without a flag, yet 2^-57 is shifted out whole and is kept as a trace, which Up
    // turns into the next double. The square of 1 + 2^-52 loses its 2^-104 term, so even Up gives
    // 1 + 2^-51 and reports nothing inexact.
    const struct {
        const char* instruction;
        Mode mode;
        // f3 stays zero, so the fused rows name f1 twice and take f2 as the addend.
        std::uint64_t f1, f2, f0;
        std::uint32_t status;
    } cases[] = {
        // Bits below the guard bits are lost, unless the whole operand would be.
        {"fadd f0,f1,f2", Nearest, bits(1), bits(0x1p-53 + 0x1p-60), bits(1), XX},
        {"fadd f0,f1,f2", Up, bits(1), bits(0x1p-56), bits(1), 0},
        {"fadd f0,f1,f2", Up, bits(1), bits(0x1p-57), bits(1) + 1, XX},
        {"fsub f0,f1,f2", TowardZero, bits(1), bits(0x1p-600), bits(1) - 1, XX},
        {"fmul f0,f1,f2", Up, bits(1) + 1, bits(1) + 1, bits(1) + 2, 0},
        {"fmuls f0,f1,f2", Nearest, 0xc0421c0b80000000, 0x4058f7c720000000, 0xc0ac428380000000, XX},
        {"fdiv f0,f1,f2", Nearest, bits(1), bits(10), 0x3fb9999999999999 + 1, XX},
        {"fdiv f0,f1,f2", Nearest, bits(1), bits(1) + 1, bits(1) - 2, 0},
        // Overflow gives infinity in every mode, and a denormal counts as an underflow even if exact.
        {"fmul f0,f1,f2", TowardZero, bits(kMax), bits(2), bits(kInfinity), OX},
        {"fadd f0,f1,f2", Up, bits(kMax), bits(1), bits(kInfinity), OX | XX},
        {"fdiv f0,f1,f2", Nearest, bits(-kMax), bits(kTiniest), bits(-kInfinity), OX},
        {"fmuls f0,f1,f2", Down, bits(0x1p100), bits(0x1p28), bits(kInfinity), OX},
        {"fmul f0,f1,f2", Nearest, bits(kTiniest), bits(1), bits(kTiniest), UX},
        {"fmul f0,f1,f2", Nearest, bits(kTiniest), bits(0x1p100), bits(0x1p-974), 0},
        {"fmul f0,f1,f2", Up, bits(kTiniest), bits(0x1p-3), bits(kTiniest), UX | XX},
        {"fmul f0,f1,f2", Up, bits(kTiniest), bits(0x1p-4), 0, UX},
        {"fmul f0,f1,f2", Nearest, bits(0x1p-1022), bits(1) - 1, bits(0x1p-1022), XX},
        {"frsp f0,f1", Nearest, bits(-0x1p-150), 0, bits(-0.0), UX | XX},
        {"frsp f0,f1", Up, bits(1e-50), 0, 0, UX},
        // A NaN has only a sign.
        {"fsub f0,f1,f2", Nearest, bits(kInfinity), bits(kInfinity), kMinusNaN, VXISI},
        {"fmul f0,f1,f2", Nearest, bits(-0.0), bits(kInfinity), kMinusNaN, VXIMZ},
        {"fdiv f0,f1,f2", Nearest, 0, 0, kNaN, VXZDZ},
        {"fdiv f0,f1,f2", Nearest, bits(kInfinity), bits(-kInfinity), kMinusNaN, VXIDI},
        {"fadd f0,f1,f2", Nearest, kMinusNaN, kPayloadNaN, kMinusNaN, 0},
        {"fsub f0,f1,f2", Nearest, bits(1), kPayloadNaN, kNaN, 0},
        {"fmsub f0,f1,f1,f2", Nearest, bits(1), kPayloadNaN, kMinusNaN, 0},
        {"fnmadd f0,f1,f1,f2", Nearest, bits(1), kPayloadNaN, kMinusNaN, 0},
        {"fnmsub f0,f1,f1,f2", Nearest, bits(1), bits(1), bits(-0.0), 0},
        {"fmul f0,f1,f2", Nearest, bits(-1), kPayloadNaN, kNaN, 0},
        {"fmul f0,f1,f2", Nearest, kMinusNaN, kMinusNaN, kNaN, 0},
        {"fdiv f0,f1,f2", Nearest, kMinusNaN, kNaN, kMinusNaN, 0},
        // Moves keep every bit.
        {"fmr f0,f1", Nearest, kPayloadNaN, 0, kPayloadNaN, 0},
        {"fneg f0,f1", Nearest, kPayloadNaN, 0, kPayloadNaN | bits(-0.0), 0},
        {"fabs f0,f1", Nearest, bits(-kTiniest), 0, bits(kTiniest), 0},
        {"fnabs f0,f1", Nearest, bits(-1), 0, bits(-1), 0},
        {"fsel f0,f1,f2,f1", Nearest, bits(-0.0), kPayloadNaN, kPayloadNaN, 0},
        {"fsel f0,f1,f2,f1", Nearest, bits(kInfinity), 7, 7, 0},
        {"fsel f0,f1,f2,f1", Nearest, bits(-kTiniest), 7, bits(-kTiniest), 0},
        {"fsel f0,f1,f2,f1", Nearest, kPayloadNaN, 7, kPayloadNaN, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.instruction << std::hex << " of " << c.f1 << ", " << c.f2);
        EXPECT_EQ(compute(c.instruction, c.mode, c.f1, c.f2), c.f0);
        EXPECT_EQ(gCPU.fpscr, c.mode | c.status);
    }
}

TEST_F(FloatingPoint, ConvertsToIntegersAsTheHostRounds) {
    constexpr Operation kRound{"fctiw f0,f1", [](double a, double, double) { return std::nearbyint(a); }};
    // Clamping comes first because converting an out-of-range double to int is undefined. The cast
    // then truncates, which by itself is the expected fctiwz result.
    const auto saturated = [](double x) -> std::uint32_t { return int(std::clamp(x, -0x1p31, 0x1p31 - 1)); };
    // 2^31 - 0.5 lies between the largest int and the first value that saturates, so rounding up
    // must still give 0x7fffffff.
    std::vector<double> values = {0.0,     0.5,      -2.5,      0x1p31 - 0.5, 0.5 - 0x1p31,
                                  -0x1p31, kTiniest, kInfinity, -kInfinity};
    for (int i = 0; i < 3000; ++i)
        values.push_back(random(1 + i % 53, -6, 33));
    for (const double value : values) {
        for (const Mode mode : {Nearest, TowardZero, Up, Down}) {
            ASSERT_EQ(compute(kRound.instruction, mode, bits(value)),
                      saturated(onHost(kRound, mode, value, 0, 0).value))
                << std::hexfloat << value << " in " << mode;
            ASSERT_EQ(compute("fctiwz f0,f1", mode, bits(value)), saturated(value));
            // The FPSCR must equal the mode even for inexact or saturated values: the conversion
            // leaves no status bit.
            ASSERT_EQ(gCPU.fpscr, mode);
        }
    }
    EXPECT_EQ(compute("fctiw f0,f1", Nearest, kNaN), 0x80000000U);
}

TEST_F(FloatingPoint, ComparesAsTheHost) {
    const double values[] = {-kInfinity, -2,   -1,        -kTiniest,        -0.0, 0.0, kTiniest,
                             1,          kMax, kInfinity, number(kMinusNaN)};
    for (const double a : values) {
        for (const double b : values) {
            // With a NaN all three comparisons are false, which leaves SO for unordered.
            const std::uint32_t expected = a < b ? Cr::LT : a > b ? Cr::GT : a == b ? Cr::EQ : Cr::SO;
            gCPU.cr = 0xffffffff;
            compute("fcmpu cr6,f1,f2", Nearest, bits(a), bits(b));
            // The register starts as all ones, so a change outside field 6 would show. Less-than,
            // for example, gives 0xffffff8f here and 0x8000 in the FPSCR.
            EXPECT_EQ(gCPU.cr, 0xffffff0f | expected << 4) << a << ", " << b;
            EXPECT_EQ(gCPU.fpscr, expected << 12 | (expected == Cr::SO ? VXSNAN : 0));
        }
    }
    // f1 and f2 still hold the NaNs of the loop's last round. The compare has to replace the whole
    // result field but keep the sticky XX.
    gCPU.fpscr = FPRF | XX;
    execute("fcmpo cr0,f1,f2");
    EXPECT_EQ(gCPU.fpscr, XX | VXSNAN | VXVC | 0x1000);
}

TEST_F(FloatingPoint, SinglesSurviveLoadAndStore) {
    r(3) = kFrame;
    const auto loadAndStore = [](std::uint32_t single) {
        setWord(kFrame, single);
        const std::uint64_t loaded = compute("lfs f0,0(r3)", Up, 0);
        // Stores the f0 that the lfs before it left, since compute() does not touch that register
        // itself.
        compute("stfs f0,4(r3)", Up, 0);
        EXPECT_EQ(gCPU.fpscr, Up);
        return std::pair(loaded, word(kFrame + 4));
    };
    // The step grows with the value: the first 64 patterns, all denormals, are tried one by one,
    // and later steps are about 1/64 of the pattern. The walk may jump past the last one, so
    // infinity gets its own check below.
    for (std::uint32_t magnitude = 0; magnitude <= 0x7f800000; magnitude += magnitude / 64 + 1) {
        for (const std::uint32_t single : {magnitude, magnitude | 0x80000000})
            ASSERT_EQ(loadAndStore(single), std::pair(bits(std::bit_cast<float>(single)), single));
    }
    EXPECT_EQ(loadAndStore(0xff800000), std::pair(bits(-kInfinity), 0xff800000U));
    EXPECT_EQ(loadAndStore(0xffc01234), std::pair(kMinusNaN, 0xff800001U));
    // A double too large for a single is stored as infinity, even when rounding toward zero.
    compute("stfs f1,0(r3)", TowardZero, bits(1e300));
    EXPECT_EQ(word(kFrame), 0x7f800000U);
}

TEST(FloatingPointDisplay, ShowsFiniteNumbersOnly) {
    for (const double value : {1.0, -0.1, kMax, kTiniest})
        EXPECT_EQ(ppc_fpu_get_double(bits(value)), value);
    EXPECT_EQ(ppc_fpu_get_double(bits(kInfinity)), 0.0);
    EXPECT_EQ(ppc_fpu_get_double(kNaN), 0.0);
}

} // namespace
} // namespace vexmir
