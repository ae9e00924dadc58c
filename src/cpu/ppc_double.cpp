/*
 * Converts unpacked numbers to 32-bit integers and to host doubles. The integer path settles
 * special kinds and oversized exponents first, so that shift_rounding meets only magnitudes whose
 * result fits 32 bits. The last function prints a sample that is decoded, added and encoded.
 */
#include "cpu/ppc_double.h"

#include "cpu/ppc_double_arithmetic.h"
#include "foundation/format.h"

#include <algorithm>
#include <cmath>

namespace vexmir {

std::uint32_t round_to_integer(const ppc_double& x, Rounding mode) {
    constexpr std::uint32_t kMostNegative = 0x80000000;
    constexpr std::uint32_t kMostPositive = 0x7fffffff;
    constexpr int kLargestExponent = 30;
    /// Shifted this far, a mantissa is above zero and below one half, which is all that matters.
    constexpr int kMostPlaces = ppc_double::kLeadingBit + 2;

    if (x.kind == ppc_double::Zero)
        return 0;
    if (x.kind == ppc_double::NaN)
        return kMostNegative;
    // From exponent 31 up the magnitude is at least 2^31, and the one such value that fits, -2^31,
    // equals the saturated result.
    if (x.kind == ppc_double::Infinity || x.exponent > kLargestExponent)
        return x.sign ? kMostNegative : kMostPositive;

    // For 2.5 the exponent is 1, so 54 places go, and Nearest settles the tie on 2.
    const int places = std::min(ppc_double::kLeadingBit - x.exponent, kMostPlaces);
    const std::uint32_t magnitude = shift_rounding(x.mantissa, places, x.sign, mode);
    // Rounding can carry 2147483647.5 up to 2^31, which only the negative side can hold.
    return x.sign ? 0 - magnitude : std::min(magnitude, kMostPositive);
}

double ppc_fpu_get_double(const ppc_double& number) {
    if (number.kind != ppc_double::Normal)
        return 0.0;
    const auto mantissa = static_cast<double>(number.mantissa);
    return std::ldexp(number.sign ? -mantissa : mantissa, number.exponent - ppc_double::kLeadingBit);
}

double ppc_fpu_get_double(std::uint64_t bits) { return ppc_fpu_get_double(ppc_double_decode(bits)); }

void ppc_fpu_test() {
    const ppc_double a = ppc_double_decode(std::bit_cast<std::uint64_t>(1.5));
    const ppc_double b = ppc_double_decode(std::bit_cast<std::uint64_t>(0.1));
    kz_printf("%f + %f = \n", ppc_fpu_get_double(a), ppc_fpu_get_double(b));

    std::uint32_t fpscr = 0;
    const ppc_double sum = ppc_double_add(a, b, fpscr);
    const std::uint64_t bits = ppc_double_encode(sum, fpscr);
    kz_printf("%064qb\n", &bits);
    kz_printf("single: %032b\n", ppc_single_encode(sum, fpscr));
    kz_printf("%f\n", ppc_fpu_get_double(sum));
}

} // namespace vexmir
