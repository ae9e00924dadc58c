// Arithmetic on unpacked numbers, in integers alone, so that every host gives the same bits.
// Results keep their three guard bits; whatever falls below them is lost.
//
// Operations read the rounding mode from `fpscr` and add their status bits to it.
#pragma once

#include "cpu/ppc_double_rounding.h"

#include <utility>

namespace vexmir {

constexpr ppc_double negated(ppc_double x) {
    x.sign ^= 1;
    return x;
}

constexpr bool both_normal(const ppc_double& a, const ppc_double& b) {
    return a.kind == ppc_double::Normal && b.kind == ppc_double::Normal;
}

/// For a mantissa whose leading one is in place or one bit above.
constexpr ppc_double absorb_carry(std::int32_t sign, std::int32_t exponent, std::uint64_t mantissa) {
    const int carry = static_cast<int>(mantissa >> (ppc_double::kLeadingBit + 1));
    return {ppc_double::Normal, sign, exponent + carry, mantissa >> carry};
}

/// The sum of two zeros, or of two numbers that cancel.
constexpr ppc_double zero_sum(const ppc_double& a, const ppc_double& b, std::uint32_t fpscr) {
    return {ppc_double::Zero, rounding_mode(fpscr) == Rounding::Down ? a.sign | b.sign : a.sign & b.sign};
}

constexpr ppc_double add_special(const ppc_double& a, const ppc_double& b, std::uint32_t& fpscr) {
    using enum ppc_double::Kind;
    if (a.kind == Zero && b.kind == Zero)
        return zero_sum(a, b, fpscr);
    if (a.kind == Infinity && b.kind == Infinity && a.sign != b.sign) {
        fpscr |= Fpscr::VXISI;
        return {NaN, 1};
    }
    const bool a_prevails = a.kind == NaN || b.kind == Zero || (a.kind == Infinity && b.kind != NaN);
    return a_prevails ? a : b;
}

[[gnu::always_inline]] constexpr ppc_double ppc_double_add(ppc_double a, ppc_double b, std::uint32_t& fpscr) {
    if (!both_normal(a, b)) [[unlikely]]
        return add_special(a, b, fpscr);
    if (a.exponent < b.exponent)
        std::swap(a, b);

    // An operand far too small to reach the guard bits still makes the sum inexact.
    const int distance = a.exponent - b.exponent;
    const std::uint64_t aligned = distance > ppc_double::kLeadingBit + 1 ? 1 : b.mantissa >> distance;
    if (a.sign == b.sign)
        return absorb_carry(a.sign, a.exponent, a.mantissa + aligned);
    if (a.mantissa == aligned)
        return zero_sum(a, b, fpscr);

    const bool a_larger = a.mantissa > aligned;
    const std::uint64_t difference = a_larger ? a.mantissa - aligned : aligned - a.mantissa;
    const int shift = std::countl_zero(difference) - (63 - ppc_double::kLeadingBit);
    return {ppc_double::Normal, a_larger ? a.sign : b.sign, a.exponent - shift, difference << shift};
}

constexpr ppc_double multiply_special(const ppc_double& a, const ppc_double& c, std::uint32_t& fpscr) {
    using enum ppc_double::Kind;
    const std::int32_t sign = a.sign ^ c.sign;
    if (a.kind == NaN)
        return c.kind == NaN ? ppc_double{NaN, sign} : a;
    if (c.kind == NaN)
        return c;

    const bool zero = a.kind == Zero || c.kind == Zero;
    if (zero && (a.kind == Infinity || c.kind == Infinity)) {
        fpscr |= Fpscr::VXIMZ;
        return {NaN, sign};
    }
    return {zero ? Zero : Infinity, sign};
}

[[gnu::always_inline]] constexpr ppc_double ppc_double_multiply(const ppc_double& a, const ppc_double& c,
                                                                std::uint32_t& fpscr) {
    if (!both_normal(a, c)) [[unlikely]]
        return multiply_special(a, c, fpscr);
    const __uint128_t product = __uint128_t{a.mantissa} * c.mantissa;
    return absorb_carry(a.sign ^ c.sign, a.exponent + c.exponent, product >> ppc_double::kLeadingBit);
}

constexpr ppc_double divide_special(const ppc_double& a, const ppc_double& b, std::uint32_t& fpscr) {
    using enum ppc_double::Kind;
    const std::int32_t sign = a.sign ^ b.sign;
    if (a.kind == NaN || b.kind == NaN)
        return a.kind == NaN ? a : b;
    if (a.kind == b.kind) {
        fpscr |= a.kind == Zero ? Fpscr::VXZDZ : Fpscr::VXIDI;
        return {NaN, sign};
    }
    if (a.kind == Normal && b.kind == Zero)
        fpscr |= Fpscr::ZX;
    return {a.kind == Infinity || b.kind == Zero ? Infinity : Zero, sign};
}

[[gnu::always_inline]] constexpr ppc_double ppc_double_divide(const ppc_double& a, const ppc_double& b,
                                                              std::uint32_t& fpscr) {
    if (!both_normal(a, b)) [[unlikely]]
        return divide_special(a, b, fpscr);
    const std::uint64_t quotient = (__uint128_t{a.mantissa} << ppc_double::kLeadingBit) / b.mantissa;
    const int shift = a.mantissa < b.mantissa;
    return {ppc_double::Normal, a.sign ^ b.sign, a.exponent - b.exponent - shift, quotient << shift};
}

/// a * c + b. The product is not rounded, but keeps no more than its guard bits.
[[gnu::always_inline]] constexpr ppc_double
ppc_double_multiply_add(const ppc_double& a, const ppc_double& c, const ppc_double& b, std::uint32_t& fpscr) {
    return ppc_double_add(ppc_double_multiply(a, c, fpscr), b, fpscr);
}

/// Prints a sample addition: an aid to anyone working on the adder.
void ppc_fpu_test();

} // namespace vexmir
