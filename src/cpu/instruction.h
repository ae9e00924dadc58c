// What handlers are written in: the fields of an instruction word and the registers they name.
// Bits and fields are numbered as in the PowerPC manuals, from the most significant one as 0.
#pragma once

#include "cpu/ppc_exc.h"
#include "cpu/ppc_state.h"

#include <bit>
#include <concepts>
#include <cstdint>

namespace vexmir {

class Instruction {
public:
    explicit constexpr Instruction(std::uint32_t word) : mWord(word) {}

    constexpr std::uint32_t XO() const { return bits(21, 30); }
    constexpr bool isAForm() const { return bit(26); }
    constexpr std::uint32_t aFormXO() const { return bits(26, 30); }
    constexpr bool Rc() const { return bit(31); }

    // Registers, general or floating-point.
    constexpr std::uint32_t rD() const { return bits(6, 10); }
    constexpr std::uint32_t rS() const { return bits(6, 10); }
    constexpr std::uint32_t rA() const { return bits(11, 15); }
    constexpr std::uint32_t rB() const { return bits(16, 20); }
    constexpr std::uint32_t rC() const { return bits(21, 25); }

    // Immediates.
    constexpr std::uint32_t SIMM() const { return static_cast<std::int16_t>(mWord); }
    constexpr std::uint32_t UIMM() const { return bits(16, 31); }
    constexpr std::uint32_t IMM() const { return bits(16, 19); }
    constexpr std::uint32_t NB() const { return bits(16, 20); }
    constexpr std::uint32_t SH() const { return bits(16, 20); }
    constexpr std::uint32_t MB_ME() const { return bits(21, 30); } ///< MB * 32 + ME

    // Fields and bits of the condition register and the FPSCR.
    constexpr std::uint32_t crfD() const { return bits(6, 8); }
    constexpr std::uint32_t crfS() const { return bits(11, 13); }
    constexpr std::uint32_t crbD() const { return bits(6, 10); }
    constexpr std::uint32_t crbA() const { return bits(11, 15); }
    constexpr std::uint32_t crbB() const { return bits(16, 20); }
    constexpr std::uint32_t FXM() const { return bits(12, 19); }
    constexpr std::uint32_t FM() const { return bits(7, 14); }

    // Branches and traps. The displacements are in bytes.
    constexpr std::uint32_t BO() const { return bits(6, 10); }
    constexpr std::uint32_t BI() const { return bits(11, 15); }
    constexpr std::uint32_t BD() const { return SIMM() & ~3U; }
    constexpr std::uint32_t LI() const { return (static_cast<std::int32_t>(mWord << 6) >> 6) & ~3U; }
    constexpr bool AA() const { return bit(30); }
    constexpr bool LK() const { return bit(31); }
    constexpr std::uint32_t TO() const { return bits(6, 10); }

    // Special registers. The number of an SPR or a time base is stored with its halves swapped.
    constexpr std::uint32_t SR() const { return bits(12, 15); }
    constexpr std::uint32_t sprLow() const { return bits(11, 15); }
    constexpr std::uint32_t sprHigh() const { return bits(16, 20); }
    constexpr std::uint32_t SPR() const { return sprHigh() << 5 | sprLow(); }

private:
    constexpr std::uint32_t bits(int first, int last) const {
        return (mWord >> (31 - last)) & ((2U << (last - first)) - 1);
    }
    constexpr bool bit(int n) const { return bits(n, n); }

    std::uint32_t mWord;
};

inline Instruction current() { return Instruction(gCPU.opcode); }

inline std::uint32_t& gpr(std::uint32_t n) { return gCPU.gpr[n]; }
inline std::uint64_t& fpr(std::uint32_t n) { return gCPU.fpr[n]; }

/// The manuals' (rA|0).
inline std::uint32_t gpr_or_zero(std::uint32_t n) {
    if (n == 0) [[unlikely]]
        return 0;
    return gpr(n);
}

constexpr std::uint32_t bit_mask(std::uint32_t n) { return 0x80000000U >> n; }

// The condition register and the FPSCR consist of eight fields of four bits.

constexpr std::uint32_t get_field(std::uint32_t reg, std::uint32_t field) { return reg << 4 * field >> 28; }

constexpr void set_field(std::uint32_t& reg, std::uint32_t field, std::uint32_t value) {
    const int to_top = 4 * field;
    reg = std::rotr((std::rotl(reg, to_top) & 0x0fffffff) | value << 28, to_top);
}

/// Copies the fields that the eight bits of `selection` name.
constexpr void copy_fields(std::uint32_t& reg, std::uint32_t source, std::uint32_t selection) {
    std::uint32_t mask = 0;
    for (int i = 0; i < 8; ++i)
        mask |= (selection >> i & 1) * (0xfU << 4 * i);
    reg = (reg & ~mask) | (source & mask);
}

template <std::integral T>
constexpr std::uint32_t ordering(T a, T b) {
    return Cr::EQ << ((a != b) + (a < b));
}

/// XER[SO], as the bit of a condition field.
inline std::uint32_t summary_overflow() { return gCPU.xer & Xer::SO ? Cr::SO : 0; }

// These two take the exception themselves when the answer is no.

inline bool floating_point_available() {
    if (gCPU.msr & Msr::FP) [[likely]]
        return true;
    ppc_exception(Vector::FloatingPointUnavailable);
    return false;
}

inline bool privileged() {
    if (!(gCPU.msr & Msr::PR)) [[likely]]
        return true;
    ppc_exception(Vector::Program, ProgramFault::Privileged);
    return false;
}

} // namespace vexmir
