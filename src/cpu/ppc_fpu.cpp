// Floating-point arithmetic, conversions, compares and moves. The decoder has checked MSR[FP].

#include "cpu/handlers.h"
#include "cpu/instruction.h"
#include "cpu/ppc_double_arithmetic.h"
#include "foundation/log.h"

namespace vexmir {
namespace {

constexpr Log log{"CPU/FPU"};

constexpr std::uint64_t kSign = std::uint64_t{1} << DoubleFormat::kSignBit;

/// Where a compare leaves its result in the FPSCR.
constexpr int kFpccShift = 12;

// The raw register, for moves that must keep a NaN's payload, which decoding drops.
std::uint64_t bitsB() { return fpr(current().rB()); }

[[gnu::always_inline]] inline ppc_double frA() { return ppc_double_decode(fpr(current().rA())); }
[[gnu::always_inline]] inline ppc_double frB() { return ppc_double_decode(bitsB()); }
[[gnu::always_inline]] inline ppc_double frC() { return ppc_double_decode(fpr(current().rC())); }

/// No instruction can set cr1, so a record form ends the process once it has completed.
void set_frD(std::uint64_t bits, const char* mnemonic) {
    const Instruction op = current();
    fpr(op.rD()) = bits;
    if (op.Rc())
        log.fatal("%s.\n", mnemonic);
}

[[noreturn]] void unimplemented(const char* mnemonic) {
    log.fatal(current().Rc() ? "%s.\n" : "%s\n", mnemonic);
}

// The operations, each of which serves a double- and a single-precision instruction.

ppc_double identity(std::uint32_t& /*fpscr*/) { return frB(); }
ppc_double sum(std::uint32_t& fpscr) { return ppc_double_add(frA(), frB(), fpscr); }
// The second factor comes from the C field, not B, which leaves B free for the addend of the fused
// forms.
ppc_double product(std::uint32_t& fpscr) { return ppc_double_multiply(frA(), frC(), fpscr); }
ppc_double quotient(std::uint32_t& fpscr) { return ppc_double_divide(frA(), frB(), fpscr); }
ppc_double product_plus(std::uint32_t& fpscr) { return ppc_double_multiply_add(frA(), frC(), frB(), fpscr); }

/// A NaN keeps its sign here, but not in the fused form.
ppc_double difference(std::uint32_t& fpscr) {
    // The adder hands back a NaN operand as it is, so negating it here would show in the result's
    // sign.
    const ppc_double b = frB();
    return ppc_double_add(frA(), b.kind == ppc_double::NaN ? b : negated(b), fpscr);
}

ppc_double product_minus(std::uint32_t& fpscr) {
    return ppc_double_multiply_add(frA(), frC(), negated(frB()), fpscr);
}

/// The sign changes before rounding, so the directed modes see the final one.
template <auto Operation>
ppc_double negative(std::uint32_t& fpscr) {
    // This flips the sign of a zero or a NaN too: a fused sum that cancels to +0 comes out as -0.
    return negated(Operation(fpscr));
}

enum class Precision { Single, Double };

// Runs the operation on unpacked operands, rounds, and stores the result in double format whatever
// the precision. Status bits gather in a local copy of the FPSCR, which is written back once the
// encoder has added its own. They are only ever added here, so bits from earlier instructions stay
// set.
template <auto Operation, Precision precision>
[[gnu::flatten]] void compute(const char* mnemonic) {
    std::uint32_t fpscr = gCPU.fpscr;
    ppc_double result = Operation(fpscr);
    // Rounding to single first leaves the encoder below nothing to round, since a double holds
    // each single exactly.
    if constexpr (precision == Precision::Single)
        result = ppc_double_round_single(result, fpscr);
    const std::uint64_t bits = ppc_double_encode(result, fpscr);
    gCPU.fpscr = fpscr;
    set_frD(bits, mnemonic);
}

/// Integers that order as the numbers do, with both zeros alike.
constexpr std::int64_t rank(std::uint64_t bits) {
    // With the sign bit cleared the value cannot be negative, so negating it cannot overflow. -1.0
    // becomes -0x3ff0000000000000, below -0.5 at -0x3fe0000000000000, and -0 becomes 0.
    const auto magnitude = static_cast<std::int64_t>(bits & ~kSign);
    return bits & kSign ? -magnitude : magnitude;
}

// Infinity is the largest pattern that is not a NaN: any fraction bit set above 0x7ff0000000000000
// makes one.
constexpr bool is_nan(std::uint64_t bits) { return (bits & ~kSign) > DoubleFormat::kInfinity; }

// Unordered is the starting result and stands if either operand is a NaN; only then are the given
// status bits raised. The same four bits go to the FPSCR and to the chosen CR field.
void compare(std::uint32_t status_if_unordered) {
    const Instruction op = current();
    const std::uint64_t a = fpr(op.rA());
    const std::uint64_t b = fpr(op.rB());
    std::uint32_t result = Cr::SO;
    if (is_nan(a) || is_nan(b))
        gCPU.fpscr |= status_if_unordered;
    else
        result = ordering(rank(a), rank(b));
    // The old result is cleared first, or its bits would mix with the new ones.
    gCPU.fpscr = (gCPU.fpscr & ~Fpscr::FPRF) | result << kFpccShift;
    set_field(gCPU.cr, op.crfD(), result);
}

} // namespace

void ppc_opc_faddx() { compute<sum, Precision::Double>("fadd"); }
void ppc_opc_fsubx() { compute<difference, Precision::Double>("fsub"); }
void ppc_opc_fmulx() { compute<product, Precision::Double>("fmul"); }
void ppc_opc_fdivx() { compute<quotient, Precision::Double>("fdiv"); }
void ppc_opc_fmaddx() { compute<product_plus, Precision::Double>("fmadd"); }
void ppc_opc_fmsubx() { compute<product_minus, Precision::Double>("fmsub"); }
void ppc_opc_fnmaddx() { compute<negative<product_plus>, Precision::Double>("fnmadd"); }
void ppc_opc_fnmsubx() { compute<negative<product_minus>, Precision::Double>("fnmsub"); }

// The single forms round the operation's unpacked result straight to single, so it is not rounded
// to double on the way.
void ppc_opc_faddsx() { compute<sum, Precision::Single>("fadds"); }
void ppc_opc_fsubsx() { compute<difference, Precision::Single>("fsubs"); }
void ppc_opc_fmulsx() { compute<product, Precision::Single>("fmuls"); }
void ppc_opc_fdivsx() { compute<quotient, Precision::Single>("fdivs"); }
void ppc_opc_fmaddsx() { compute<product_plus, Precision::Single>("fmadds"); }
void ppc_opc_fmsubsx() { compute<product_minus, Precision::Single>("fmsubs"); }
void ppc_opc_fnmaddsx() { compute<negative<product_plus>, Precision::Single>("fnmadds"); }
void ppc_opc_fnmsubsx() { compute<negative<product_minus>, Precision::Single>("fnmsubs"); }
// The operand passes through unchanged; the rounding in compute does all the work.
void ppc_opc_frspx() { compute<identity, Precision::Single>("frsp"); }

// The 32-bit integer lands in the low word of frD and the high word is zero: -1.0 gives
// 0x00000000ffffffff.
void ppc_opc_fctiwx() { set_frD(round_to_integer(frB(), rounding_mode(gCPU.fpscr)), "fctiw"); }
// Ignores the mode in the FPSCR: 1.9 gives 1 and -1.9 gives -1.
void ppc_opc_fctiwzx() { set_frD(round_to_integer(frB(), Rounding::TowardZero), "fctiwz"); }

// Every NaN counts as a signalling one.
void ppc_opc_fcmpu() { compare(Fpscr::VXSNAN); }
// The ordered compare differs only in raising VXVC as well when an operand is a NaN.
void ppc_opc_fcmpo() { compare(Fpscr::VXSNAN | Fpscr::VXVC); }

// These four work on the bit pattern alone, so they neither round nor touch the FPSCR.
void ppc_opc_fmrx() { set_frD(bitsB(), "fmr"); }
void ppc_opc_fnegx() { set_frD(bitsB() ^ kSign, "fneg"); }
void ppc_opc_fabsx() { set_frD(bitsB() & ~kSign, "fabs"); }
void ppc_opc_fnabsx() { set_frD(bitsB() | kSign, "fnabs"); }

void ppc_opc_fselx() {
    const Instruction op = current();
    const std::uint64_t a = fpr(op.rA());
    // Since -0 ranks as 0 it selects rC, just as +0 does; a NaN selects rB.
    set_frD(fpr(!is_nan(a) && rank(a) >= 0 ? op.rC() : op.rB()), "fsel");
}

// These four end the process, naming the instruction, with a dot for the record form.
void ppc_opc_fresx() { unimplemented("fres"); }
void ppc_opc_frsqrtex() { unimplemented("frsqrte"); }
void ppc_opc_fsqrtx() { unimplemented("fsqrt"); }
void ppc_opc_fsqrtsx() { unimplemented("fsqrts"); }

} // namespace vexmir
