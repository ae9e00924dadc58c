// The floating-point unit's unpacked number, and the way to it from the IEEE formats.
#pragma once

#include <bit>
#include <cstdint>

namespace vexmir {

/// A Normal number, which is every finite one but zero, is `mantissa` * 2^(`exponent` - 55): the
/// leading one is bit 55, and bits 2 to 0 are guard bits. A NaN has a sign but no payload.
struct ppc_double {
    enum Kind : std::int32_t { Normal, Zero, NaN, Infinity };

    static constexpr int kLeadingBit = 55;
    static constexpr int kGuardBits = 3;

    Kind kind;
    std::int32_t sign; ///< 1 if negative
    std::int32_t exponent = 0;
    std::uint64_t mantissa = 0;
};

/// The layout of an IEEE binary format.
template <typename Word, int FractionBits>
struct IeeeFormat {
    using Bits = Word;

    static constexpr int kFractionBits = FractionBits;
    static constexpr int kSignBit = 8 * sizeof(Bits) - 1;
    static constexpr int kExponentOnes = (1 << (kSignBit - kFractionBits)) - 1;
    static constexpr int kBias = kExponentOnes / 2;
    static constexpr Bits kImplicitOne = Bits{1} << kFractionBits;
    static constexpr Bits kInfinity = Bits{kExponentOnes} << kFractionBits;
};

using DoubleFormat = IeeeFormat<std::uint64_t, 52>;
using SingleFormat = IeeeFormat<std::uint32_t, 23>;

template <typename Format>
constexpr ppc_double decode_ieee(typename Format::Bits bits) {
    constexpr int kAlignment = ppc_double::kLeadingBit - Format::kFractionBits;
    const auto sign = static_cast<std::int32_t>(bits >> Format::kSignBit);
    const int biased = (bits >> Format::kFractionBits) & Format::kExponentOnes;
    const std::uint64_t fraction = bits & (Format::kImplicitOne - 1);

    if (biased != 0 && biased != Format::kExponentOnes) [[likely]]
        return {ppc_double::Normal, sign, biased - Format::kBias,
                (fraction | Format::kImplicitOne) << kAlignment};
    if (biased != 0)
        return {fraction ? ppc_double::NaN : ppc_double::Infinity, sign};
    if (fraction == 0)
        return {ppc_double::Zero, sign};

    const int top = 63 - std::countl_zero(fraction);
    return {ppc_double::Normal, sign, top + 1 - Format::kBias - Format::kFractionBits,
            fraction << (ppc_double::kLeadingBit - top)};
}

constexpr ppc_double ppc_double_decode(std::uint64_t bits) { return decode_ieee<DoubleFormat>(bits); }
constexpr ppc_double ppc_single_decode(std::uint32_t bits) { return decode_ieee<SingleFormat>(bits); }

/// The value as a host double, for display only: 0.0 for every kind but Normal.
double ppc_fpu_get_double(const ppc_double& number);
double ppc_fpu_get_double(std::uint64_t bits);

} // namespace vexmir
