// Integer arithmetic, compares, logic, rotates and shifts.

#include "cpu/handlers.h"
#include "cpu/instruction.h"
#include "cpu/ppc_cpu.h"
#include "foundation/log.h"

#include <array>
#include <bit>

namespace vexmir {
namespace {

constexpr Log log{"CPU/ALU"};

constexpr std::uint32_t kMinusOne = 0xffffffff;

// The current instruction's operands.
std::uint32_t rA() { return gpr(current().rA()); }
std::uint32_t rB() { return gpr(current().rB()); }
std::uint32_t rS() { return gpr(current().rS()); }
std::uint32_t SIMM() { return current().SIMM(); }
std::uint32_t UIMM() { return current().UIMM(); }
std::uint32_t CA() { return gCPU.xer & Xer::CA ? 1 : 0; }

constexpr std::int32_t as_signed(std::uint32_t value) { return static_cast<std::int32_t>(value); }

template <typename T>
void compare(std::uint32_t field, T a, T b) {
    // The whole field is replaced: one of LT, GT and EQ, plus a copy of XER[SO]. `T` decides the
    // order, so 0xffffffff against 0 gives LT as int32_t and GT as uint32_t.
    set_field(gCPU.cr, field, ordering(a, b) | summary_overflow());
}

/// Whether the result is also compared with zero, into cr0.
enum class Record { Never, Always, ByRc };

// The comparison for cr0 is signed even after unsigned operations, so 0x80000000 records LT.
// Immediate forms must pass Never or Always: bit 31 of their word belongs to the immediate, and
// ByRc would take it for the record bit.
template <Record record>
void set_result(std::uint32_t reg, std::uint32_t value) {
    const bool by_rc = record == Record::ByRc && current().Rc();
    gpr(reg) = value;
    if constexpr (record == Record::Always)
        compare(0, as_signed(value), 0);
    else if (by_rc) [[unlikely]]
        compare(0, as_signed(value), 0);
}

template <Record record = Record::ByRc>
void set_rD(std::uint32_t value) {
    set_result<record>(current().rD(), value);
}

template <Record record = Record::ByRc>
void set_rA(std::uint32_t value) {
    set_result<record>(current().rA(), value);
}

// The other XER bits must survive, SO among them, because `compare` copies it into condition
// fields.
void set_CA(bool carry) { gCPU.xer = (gCPU.xer & ~Xer::CA) | (carry ? Xer::CA : 0); }

/// Subtraction is the addition of the one's complement, with a carry in of 1 for "no borrow".
std::uint32_t add_carrying(std::uint32_t a, std::uint32_t b, std::uint32_t carry_in) {
    // The sum is formed in 64 bits so that the carry out lands in bit 32. 0xffffffff + 1 + 0 is
    // 0x100000000, which sets CA and returns 0. Even the largest operands carry no more than 1.
    const std::uint64_t sum = std::uint64_t{a} + b + carry_in;
    set_CA(sum >> 32);
    return sum;
}

/// The architecture leaves x / 0 and 0x80000000 / -1 undefined: here they give 0 and 0x80000000.
template <typename T>
std::uint32_t divide(T dividend, T divisor) {
    // The instruction still completes: 0 goes to rD, and the debugger takes over before the next
    // one.
    if (divisor == 0) [[unlikely]] {
        log.warning("division by zero @%08x\n", gCPU.pc);
        ppc_request_singlestep("");
        return 0;
    }
    // In 32 bits, 0x80000000 / -1 would overflow, which C++ leaves undefined. In 64 bits it is
    // 2147483648, cut back to 0x80000000. The wider type also holds every unsigned dividend.
    return std::int64_t{dividend} / divisor;
}

/// Ones from bit MB through bit ME, wrapping around if MB is the greater.
constexpr auto kRotateMasks = [] {
    // The index mb * 32 + me equals the instruction's `MB_ME()` field. For MB 24 and ME 31 the
    // shift is (24 - 31 - 1) % 32 = 24, giving 0xff000000, and rotating that right by 24 gives
    // 0x000000ff. For MB 0 and ME 31 the remainder turns a shift by 32 into 0, so all bits stay
    // set.
    std::array<std::uint32_t, 32 * 32> masks{};
    for (std::uint32_t mb = 0; mb < 32; ++mb) {
        for (std::uint32_t me = 0; me < 32; ++me)
            masks[mb * 32 + me] = std::rotr(kMinusOne << (mb - me - 1) % 32, mb);
    }
    return masks;
}();

std::uint32_t rotate_mask() { return kRotateMasks[current().MB_ME()]; }

/// 0 to 63.
std::uint32_t shift_count() { return rB() % 64; }

std::uint32_t shift_right_algebraic(std::uint32_t count) {
    // The value is widened so that counts of 32 to 63 are valid and leave just the sign, 0 or -1.
    const std::int64_t value = as_signed(rS());
    const std::int64_t result = value >> count;
    // CA reports that a negative value lost one bits. -5 >> 1 is -3, and shifting back gives -6,
    // so CA is set; -4 >> 1 is -2, which shifts back exactly, so CA is cleared.
    set_CA(value < 0 && result << count != value);
    return result;
}

} // namespace

void ppc_opc_addi() { set_rD<Record::Never>(gpr_or_zero(current().rA()) + SIMM()); }
void ppc_opc_addis() { set_rD<Record::Never>(gpr_or_zero(current().rA()) + (UIMM() << 16)); }
// Here rA = 0 means the register r0, not the constant zero as in `addi` and `addis`.
void ppc_opc_addic() { set_rD<Record::Never>(add_carrying(rA(), SIMM(), 0)); }
void ppc_opc_addic_() { set_rD<Record::Always>(add_carrying(rA(), SIMM(), 0)); }
void ppc_opc_addx() { set_rD(rA() + rB()); }
void ppc_opc_addcx() { set_rD(add_carrying(rA(), rB(), 0)); }
// `CA()` is read before `add_carrying` replaces it. A 64-bit addition is thus `addcx` on the low
// words, then `addex` on the high ones.
void ppc_opc_addex() { set_rD(add_carrying(rA(), rB(), CA())); }
void ppc_opc_addmex() { set_rD(add_carrying(rA(), kMinusOne, CA())); }
void ppc_opc_addzex() { set_rD(add_carrying(rA(), 0, CA())); }

void ppc_opc_subfic() { set_rD<Record::Never>(add_carrying(~rA(), SIMM(), 1)); }
void ppc_opc_subfx() { set_rD(rB() - rA()); }
// 5 - 3 becomes 0xfffffffc + 5 + 1 = 0x100000002: the result is 2, and CA = 1 says that nothing
// was borrowed.
void ppc_opc_subfcx() { set_rD(add_carrying(~rA(), rB(), 1)); }
void ppc_opc_subfex() { set_rD(add_carrying(~rA(), rB(), CA())); }
void ppc_opc_subfmex() { set_rD(add_carrying(~rA(), kMinusOne, CA())); }
void ppc_opc_subfzex() { set_rD(add_carrying(~rA(), 0, CA())); }
void ppc_opc_negx() { set_rD(0 - rA()); }

void ppc_opc_mulli() { set_rD<Record::Never>(rA() * SIMM()); }
void ppc_opc_mullwx() { set_rD(rA() * rB()); }
// The signedness shows in the upper half: 0xffffffff times itself gives 0 here and 0xfffffffe in
// `mulhwux`.
void ppc_opc_mulhwx() { set_rD(std::int64_t{as_signed(rA())} * as_signed(rB()) >> 32); }
void ppc_opc_mulhwux() { set_rD(std::uint64_t{rA()} * rB() >> 32); }
void ppc_opc_divwx() { set_rD(divide(as_signed(rA()), as_signed(rB()))); }
void ppc_opc_divwux() { set_rD(divide(rA(), rB())); }

void ppc_opc_cmp() { compare(current().crfD(), as_signed(rA()), as_signed(rB())); }
void ppc_opc_cmpi() { compare(current().crfD(), as_signed(rA()), as_signed(SIMM())); }
void ppc_opc_cmpl() { compare(current().crfD(), rA(), rB()); }
void ppc_opc_cmpli() { compare(current().crfD(), rA(), UIMM()); }

void ppc_opc_andi_() { set_rA<Record::Always>(rS() & UIMM()); }
void ppc_opc_andis_() { set_rA<Record::Always>(rS() & UIMM() << 16); }
void ppc_opc_ori() { set_rA<Record::Never>(rS() | UIMM()); }
void ppc_opc_oris() { set_rA<Record::Never>(rS() | UIMM() << 16); }
void ppc_opc_xori() { set_rA<Record::Never>(rS() ^ UIMM()); }
void ppc_opc_xoris() { set_rA<Record::Never>(rS() ^ UIMM() << 16); }
void ppc_opc_andx() { set_rA(rS() & rB()); }
void ppc_opc_andcx() { set_rA(rS() & ~rB()); }
void ppc_opc_eqvx() { set_rA(~(rS() ^ rB())); }
void ppc_opc_nandx() { set_rA(~(rS() & rB())); }
void ppc_opc_norx() { set_rA(~(rS() | rB())); }
void ppc_opc_orx() { set_rA(rS() | rB()); }
void ppc_opc_orcx() { set_rA(rS() | ~rB()); }
void ppc_opc_xorx() { set_rA(rS() ^ rB()); }

// A zero operand gives 32.
void ppc_opc_cntlzwx() { set_rA(std::countl_zero(rS())); }
// The narrow signed type makes the conversion back extend the sign: 0x80 becomes 0xffffff80.
void ppc_opc_extsbx() { set_rA(static_cast<std::int8_t>(rS())); }
void ppc_opc_extshx() { set_rA(static_cast<std::int16_t>(rS())); }

void ppc_opc_rlwinmx() { set_rA(std::rotl(rS(), current().SH()) & rotate_mask()); }
void ppc_opc_rlwnmx() { set_rA(std::rotl(rS(), rB() % 32) & rotate_mask()); }

void ppc_opc_rlwimix() {
    const std::uint32_t mask = rotate_mask();
    // rA is both source and target: bits outside the mask keep their old value. With SH 8, MB 16
    // and ME 23, the lowest byte of rS replaces the second lowest byte of rA.
    set_rA((std::rotl(rS(), current().SH()) & mask) | (rA() & ~mask));
}

// Counts of 32 to 63 must give 0. A 32-bit shift by that much is undefined in C++, so the shift is
// done in 64 bits and the low half kept.
void ppc_opc_slwx() { set_rA(std::uint64_t{rS()} << shift_count()); }
void ppc_opc_srwx() { set_rA(std::uint64_t{rS()} >> shift_count()); }
void ppc_opc_srawx() { set_rA(shift_right_algebraic(shift_count())); }
void ppc_opc_srawix() { set_rA(shift_right_algebraic(current().SH())); }

} // namespace vexmir
