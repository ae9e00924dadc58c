// From the unpacked number back to the IEEE formats and to integers.
//
// Rounding sees only the three guard bits. There is no sticky bit, so a result that lies just beyond
// a tie, or just beyond an exact value, rounds otherwise than IEEE 754 asks.
//
// Operations read the rounding mode from `fpscr` and add their status bits to it.
#pragma once

#include "cpu/ppc_double.h"
#include "cpu/ppc_state.h"

namespace vexmir {

/// The values of FPSCR[RN].
enum class Rounding : std::uint32_t { Nearest, TowardZero, Up, Down };

constexpr Rounding rounding_mode(std::uint32_t fpscr) { return static_cast<Rounding>(fpscr & Fpscr::RN); }

/// `magnitude` / 2^`places`, rounded.
constexpr std::uint64_t shift_rounding(std::uint64_t magnitude, int places, bool negative, Rounding mode) {
    const std::uint64_t almost_one = (std::uint64_t{1} << places) - 1;
    if (mode == Rounding::Nearest) [[likely]]
        magnitude += almost_one / 2 + (magnitude >> places & 1); // a tie goes to the even neighbour
    else if (mode == (negative ? Rounding::Down : Rounding::Up))
        magnitude += almost_one;
    return magnitude >> places;
}

constexpr std::uint64_t round_off_guard_bits(std::uint64_t mantissa, bool negative, std::uint32_t& fpscr) {
    fpscr |= mantissa % (1 << ppc_double::kGuardBits) ? Fpscr::XX : 0;
    return shift_rounding(mantissa, ppc_double::kGuardBits, negative, rounding_mode(fpscr));
}

/// The exponent and fraction fields of a Normal number.
template <typename Format>
[[gnu::always_inline]] constexpr std::uint64_t encode_magnitude(const ppc_double& x, std::uint32_t& fpscr) {
    constexpr int kWidth = 1 + Format::kFractionBits + ppc_double::kGuardBits;
    const std::uint64_t mantissa = x.mantissa >> (ppc_double::kLeadingBit + 1 - kWidth);
    const int biased = x.exponent + Format::kBias;

    if (biased <= 0) [[unlikely]] {
        const int shift = 1 - biased;
        const std::uint64_t tiny =
            shift > kWidth ? 0 : round_off_guard_bits(mantissa >> shift, x.sign, fpscr);
        if (tiny < Format::kImplicitOne)
            fpscr |= Fpscr::UX;
        return tiny;
    }

    // Adding the leading one, and any carry out of the rounding, makes up the exponent field.
    const std::uint64_t magnitude = (static_cast<std::uint64_t>(biased - 1) << Format::kFractionBits) +
                                    round_off_guard_bits(mantissa, x.sign, fpscr);
    if (magnitude >= Format::kInfinity) [[unlikely]] {
        fpscr |= Fpscr::OX;
        return Format::kInfinity;
    }
    return magnitude;
}

template <typename Format>
[[gnu::always_inline]] constexpr typename Format::Bits encode_ieee(const ppc_double& x,
                                                                   std::uint32_t& fpscr) {
    const auto sign = static_cast<typename Format::Bits>(x.sign) << Format::kSignBit;
    if (x.kind == ppc_double::Normal) [[likely]]
        return sign | encode_magnitude<Format>(x, fpscr);
    if (x.kind == ppc_double::Zero)
        return sign;
    return sign | Format::kInfinity | (x.kind == ppc_double::NaN);
}

[[gnu::always_inline]] constexpr std::uint64_t ppc_double_encode(const ppc_double& x, std::uint32_t& fpscr) {
    return encode_ieee<DoubleFormat>(x, fpscr);
}

/// For the single-precision stores, which report no status.
constexpr std::uint32_t ppc_single_encode(const ppc_double& x, std::uint32_t fpscr) {
    return encode_ieee<SingleFormat>(x, fpscr);
}

[[gnu::always_inline]] constexpr ppc_double ppc_double_round_single(const ppc_double& x,
                                                                    std::uint32_t& fpscr) {
    return ppc_single_decode(encode_ieee<SingleFormat>(x, fpscr));
}

/// A single's value as a double, which is exact.
constexpr std::uint64_t widen_single(std::uint32_t bits) {
    std::uint32_t status = 0;
    return ppc_double_encode(ppc_single_decode(bits), status);
}

/// Rounds with regard to every fraction bit, and saturates. A NaN gives the most negative integer.
std::uint32_t round_to_integer(const ppc_double& x, Rounding mode);

} // namespace vexmir
