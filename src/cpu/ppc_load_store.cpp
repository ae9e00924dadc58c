// Loads and stores. Any alignment is allowed, and an access that fails ends the instruction.

#include "cpu/data_access.h"
#include "cpu/handlers.h"
#include "cpu/instruction.h"
#include "cpu/ppc_cpu.h"
#include "cpu/ppc_double_rounding.h"

#include <type_traits>
#include <utility>

namespace vexmir {
namespace {

constexpr std::uint32_t kRegisterCount = 32;
constexpr std::uint32_t kCacheBlockSize = 32;

// The kinds of operand: how wide each is in memory, and how it gets into and out of a register.

template <std::integral T, std::endian Order = std::endian::big>
struct Integer {
    using Stored = std::make_unsigned_t<T>;
    // Swapping bytes is its own inverse, so one function serves both loads and stores: 0x1234
    // becomes 0x3412, and back again.
    static Stored ordered(Stored value) { return Order == std::endian::big ? value : byteswap(value); }

    static bool available() { return true; }
    // The cast to T decides how a narrow value fills the register: 0x8000 becomes 0x00008000 as a
    // Half but 0xffff8000 as an AlgebraicHalf. The swap has to come first, so that the right bit
    // is extended.
    static void set(std::uint32_t reg, Stored value) { gpr(reg) = static_cast<T>(ordered(value)); }
    // The register is cut to the stored width before any swap: a reversed half of 0x11223344 is
    // 0x4433.
    static Stored get(std::uint32_t reg) { return ordered(gpr(reg)); }
};

using Byte = Integer<std::uint8_t>;
using Half = Integer<std::uint16_t>;
using AlgebraicHalf = Integer<std::int16_t>;
using Word = Integer<std::uint32_t>;
using ReversedHalf = Integer<std::uint16_t, std::endian::little>;
using ReversedWord = Integer<std::uint32_t, std::endian::little>;

struct Double {
    using Stored = std::uint64_t;
    // Checked by load and store before they compute an address or touch memory.
    static bool available() { return floating_point_available(); }
    // The bits move unchanged, so a NaN keeps its payload.
    static void set(std::uint32_t reg, Stored value) { fpr(reg) = value; }
    static Stored get(std::uint32_t reg) { return fpr(reg); }
};

struct Single {
    using Stored = std::uint32_t;
    static bool available() { return floating_point_available(); }
    // Registers hold double format only, so 0x3f800000 in memory becomes 0x3ff0000000000000.
    static void set(std::uint32_t reg, Stored value) { fpr(reg) = widen_single(value); }
    // Rounds by the mode in the FPSCR; a value that rounds beyond the largest single is stored as
    // infinity.
    static Stored get(std::uint32_t reg) {
        return ppc_single_encode(ppc_double_decode(fpr(reg)), gCPU.fpscr);
    }
};

enum class Form { Displacement, Indexed };
enum class Update { No, Yes };

template <Form form, Update update = Update::No>
std::uint32_t effective_address() {
    const Instruction op = current();
    // Without update, an rA field of 0 means the value zero, not r0. The update forms read the
    // register itself, because it also receives the new address. The sum wraps at 32 bits.
    const std::uint32_t base = update == Update::Yes ? gpr(op.rA()) : gpr_or_zero(op.rA());
    return base + (form == Form::Displacement ? op.SIMM() : gpr(op.rB()));
}

// Registers change only in the callback, once the read has succeeded, so after a fault the
// instruction can run again from the same state. rA is written before rD, so if both name one
// register the loaded value wins.
template <typename Operand, Form form, Update update = Update::No>
void load() {
    if (!Operand::available())
        return;
    const std::uint32_t ea = effective_address<form, update>();
    read_data<typename Operand::Stored>(ea, [=](typename Operand::Stored value) {
        const Instruction op = current();
        if constexpr (update == Update::Yes)
            gpr(op.rA()) = ea;
        Operand::set(op.rD(), value);
    });
}

// The value is fetched before rA changes. With r1 = 0x1000, stwu r1,-16(r1) writes 0x1000 at 0xff0
// and then sets r1 to 0xff0. A failed write leaves rA as it was.
template <typename Operand, Form form, Update update = Update::No>
void store() {
    if (!Operand::available())
        return;
    const std::uint32_t ea = effective_address<form, update>();
    write_data(ea, Operand::get(current().rS()), [=] {
        if constexpr (update == Update::Yes)
            gpr(current().rA()) = ea;
    });
}

// Strings run through the registers from the most significant byte down, and from r31 on to r0.

std::uint32_t& string_register(std::uint32_t index) {
    // With rD = 30, bytes 0 to 3 belong to r30, 4 to 7 to r31 and 8 to 11 to r0. Stores use this
    // too, as rS is the same instruction field as rD.
    return gpr((current().rD() + index / 4) % kRegisterCount);
}
// Bytes 0, 1, 2 and 3 of a register shift by 24, 16, 8 and 0.
constexpr std::uint32_t string_shift(std::uint32_t index) { return 24 - 8 * (index % 4); }
// A count field of 0 stands for 32 bytes, so the immediate forms never move an empty string.
std::uint32_t immediate_length() { return current().NB() ? current().NB() : 32; }

/// A register is written only once it is complete. An empty string still clears rD.
void load_string(std::uint32_t ea, std::uint32_t length) {
    if (length == 0)
        gpr(current().rD()) = 0;
    std::uint32_t word = 0;
    for (std::uint32_t i = 0; i < length; ++i) {
        // Each byte is a separate access, so a fault midway keeps the registers already completed.
        if (!read_data<std::uint8_t>(ea + i, [&](std::uint32_t byte) { word |= byte << string_shift(i); }))
            return;
        // The exchange empties the word for the next register. With length 6, the second register
        // gets bytes 4 and 5 in its upper half and zeros below.
        if (i % 4 == 3 || i == length - 1)
            string_register(i) = std::exchange(word, 0);
    }
}

// Bytes written before a fault stay in memory; running the instruction again starts from the first
// byte. A length of zero writes nothing.
void store_string(std::uint32_t ea, std::uint32_t length) {
    for (std::uint32_t i = 0; i < length; ++i) {
        if (!write_data<std::uint8_t>(ea + i, string_register(i) >> string_shift(i)))
            return;
    }
}

} // namespace

void ppc_opc_lbz() { load<Byte, Form::Displacement>(); }
void ppc_opc_lbzu() { load<Byte, Form::Displacement, Update::Yes>(); }
void ppc_opc_lbzx() { load<Byte, Form::Indexed>(); }
void ppc_opc_lbzux() { load<Byte, Form::Indexed, Update::Yes>(); }

void ppc_opc_lhz() { load<Half, Form::Displacement>(); }
void ppc_opc_lhzx() { load<Half, Form::Indexed>(); }
void ppc_opc_lhzux() { load<Half, Form::Indexed, Update::Yes>(); }

/// Alone among the loads it updates rA last, which shows in the invalid form with rA = rD.
void ppc_opc_lhzu() {
    read_data<std::uint16_t>(effective_address<Form::Displacement, Update::Yes>(), [](std::uint16_t value) {
        const Instruction op = current();
        // With rA = rD, a loaded 5 and a displacement of 2 leave 7 here, where load would leave 5.
        gpr(op.rD()) = value;
        gpr(op.rA()) += op.SIMM();
    });
}

void ppc_opc_lha() { load<AlgebraicHalf, Form::Displacement>(); }
void ppc_opc_lhau() { load<AlgebraicHalf, Form::Displacement, Update::Yes>(); }
void ppc_opc_lhax() { load<AlgebraicHalf, Form::Indexed>(); }
void ppc_opc_lhaux() { load<AlgebraicHalf, Form::Indexed, Update::Yes>(); }

void ppc_opc_lwz() { load<Word, Form::Displacement>(); }
void ppc_opc_lwzu() { load<Word, Form::Displacement, Update::Yes>(); }
void ppc_opc_lwzx() { load<Word, Form::Indexed>(); }
void ppc_opc_lwzux() { load<Word, Form::Indexed, Update::Yes>(); }

void ppc_opc_lfs() { load<Single, Form::Displacement>(); }
void ppc_opc_lfsu() { load<Single, Form::Displacement, Update::Yes>(); }
void ppc_opc_lfsx() { load<Single, Form::Indexed>(); }
void ppc_opc_lfsux() { load<Single, Form::Indexed, Update::Yes>(); }

void ppc_opc_lfd() { load<Double, Form::Displacement>(); }
void ppc_opc_lfdu() { load<Double, Form::Displacement, Update::Yes>(); }
void ppc_opc_lfdx() { load<Double, Form::Indexed>(); }
void ppc_opc_lfdux() { load<Double, Form::Indexed, Update::Yes>(); }

void ppc_opc_stb() { store<Byte, Form::Displacement>(); }
void ppc_opc_stbu() { store<Byte, Form::Displacement, Update::Yes>(); }
void ppc_opc_stbx() { store<Byte, Form::Indexed>(); }
void ppc_opc_stbux() { store<Byte, Form::Indexed, Update::Yes>(); }

void ppc_opc_sth() { store<Half, Form::Displacement>(); }
void ppc_opc_sthu() { store<Half, Form::Displacement, Update::Yes>(); }
void ppc_opc_sthx() { store<Half, Form::Indexed>(); }
void ppc_opc_sthux() { store<Half, Form::Indexed, Update::Yes>(); }

void ppc_opc_stw() { store<Word, Form::Displacement>(); }
void ppc_opc_stwu() { store<Word, Form::Displacement, Update::Yes>(); }
void ppc_opc_stwx() { store<Word, Form::Indexed>(); }
void ppc_opc_stwux() { store<Word, Form::Indexed, Update::Yes>(); }

void ppc_opc_stfs() { store<Single, Form::Displacement>(); }
void ppc_opc_stfsu() { store<Single, Form::Displacement, Update::Yes>(); }
void ppc_opc_stfsx() { store<Single, Form::Indexed>(); }
void ppc_opc_stfsux() { store<Single, Form::Indexed, Update::Yes>(); }

void ppc_opc_stfd() { store<Double, Form::Displacement>(); }
void ppc_opc_stfdu() { store<Double, Form::Displacement, Update::Yes>(); }
void ppc_opc_stfdx() { store<Double, Form::Indexed>(); }
void ppc_opc_stfdux() { store<Double, Form::Indexed, Update::Yes>(); }

// Only the operand type differs from the plain indexed forms; the swap happens in its set and get.
void ppc_opc_lhbrx() { load<ReversedHalf, Form::Indexed>(); }
void ppc_opc_lwbrx() { load<ReversedWord, Form::Indexed>(); }
void ppc_opc_sthbrx() { store<ReversedHalf, Form::Indexed>(); }
void ppc_opc_stwbrx() { store<ReversedWord, Form::Indexed>(); }

void ppc_opc_stfiwx() {
    if (!floating_point_available())
        return;
    ppc_request_singlestep("stfiwx correct?");
    // The register's bits go out without conversion to single, which suits the integer that fctiw
    // leaves in the low word.
    ppc_write_effective_word(effective_address<Form::Indexed>(), fpr(current().rS()));
}

void ppc_opc_lmw() {
    // The address is worked out once, before any register is loaded, so a base register within the
    // loaded range does not disturb later accesses.
    std::uint32_t ea = effective_address<Form::Displacement>();
    // With rD = 29, r29, r30 and r31 come from ea, ea + 4 and ea + 8. A fault midway keeps the
    // registers loaded so far.
    for (std::uint32_t reg = current().rD(); reg < kRegisterCount; ++reg, ea += 4) {
        if (!read_data<std::uint32_t>(ea, [reg](std::uint32_t word) { gpr(reg) = word; }))
            return;
    }
}

void ppc_opc_stmw() {
    std::uint32_t ea = effective_address<Form::Displacement>();
    // Runs up to r31 like lmw; words stored before a fault stay in memory.
    for (std::uint32_t reg = current().rS(); reg < kRegisterCount; ++reg, ea += 4) {
        if (!write_data(ea, gpr(reg)))
            return;
    }
}

// The immediate forms have no index or displacement: rA alone is the address.
void ppc_opc_lswi() { load_string(gpr_or_zero(current().rA()), immediate_length()); }
// The count comes from the XER at run time and, unlike the immediate one, may be zero.
void ppc_opc_lswx() { load_string(effective_address<Form::Indexed>(), gCPU.xer & Xer::ByteCount); }
void ppc_opc_stswi() { store_string(gpr_or_zero(current().rA()), immediate_length()); }
void ppc_opc_stswx() { store_string(effective_address<Form::Indexed>(), gCPU.xer & Xer::ByteCount); }

void ppc_opc_lwarx() {
    read_data<std::uint32_t>(effective_address<Form::Indexed>(), [](std::uint32_t word) {
        // The value and the valid flag are set only if the read succeeds; a fault leaves an
        // earlier reservation standing.
        gpr(current().rD()) = gCPU.reserve_value = word;
        gCPU.reserve_valid = true;
    });
}

/// A compare-and-swap against the value that lwarx saw, wherever that was.
void ppc_opc_stwcx_() {
    // Cleared first, so CR0 already reads as zero if an access below faults and returns early.
    set_field(gCPU.cr, 0, 0);
    bool stored = false;
    // The exchange uses up the reservation whatever the outcome, so a second stwcx. without a new
    // lwarx stores nothing.
    if (std::exchange(gCPU.reserve_valid, false)) {
        const std::uint32_t ea = effective_address<Form::Indexed>();
        // A differing word is no fault: stored stays false, the write is skipped and CR0 is still
        // set.
        if (!read_data<std::uint32_t>(ea, [&](std::uint32_t word) { stored = word == gCPU.reserve_value; }))
            return;
        if (stored && !write_data(ea, gpr(current().rS())))
            return;
    }
    // EQ tells the program whether the store took place; SO is copied from the XER.
    set_field(gCPU.cr, 0, (stored ? Cr::EQ : 0) | summary_overflow());
}

void ppc_opc_dcbz() {
    // Rounds the address down to its block: 0x1234 gives 0x1220.
    const std::uint32_t block = effective_address<Form::Indexed>() & ~(kCacheBlockSize - 1);
    // Four stores of 8 bytes clear the block. An aligned block cannot cross a page, so a
    // translation fault shows at the first store, before anything is cleared.
    for (std::uint32_t offset = 0; offset < kCacheBlockSize; offset += sizeof(std::uint64_t)) {
        if (!write_data(block + offset, std::uint64_t{0}))
            return;
    }
}

} // namespace vexmir
