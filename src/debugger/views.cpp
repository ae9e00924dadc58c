#include "debugger/views.h"

#include "cpu/ppc_double.h"
#include "cpu/ppc_memory.h"
#include "cpu/ppc_mmu.h"
#include "cpu/ppc_state.h"
#include "debugger/disassembler/ppc_disassembler.h"
#include "foundation/format.h"
#include "foundation/str.h"
#include "foundation/strtools.h"
#include "io/io.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace vexmir {
namespace {

/// Nothing can interrupt a listing but ending the process, so a count like -1 must not run its course.
constexpr std::uint32_t kLongestListing = 0x100000;

AccessResult readPhysical(std::uint32_t pa, std::uint8_t& v) { return ppc_read_physical_byte(pa, v); }
AccessResult readPhysical(std::uint32_t pa, std::uint16_t& v) { return ppc_read_physical_half(pa, v); }
AccessResult readPhysical(std::uint32_t pa, std::uint32_t& v) { return ppc_read_physical_word(pa, v); }
AccessResult readPhysical(std::uint32_t pa, std::uint64_t& v) { return ppc_read_physical_dword(pa, v); }

bool canInspect(std::uint32_t pa, int size) {
    return pa < gMemorySize ? ppc_physical_span(pa, size).has_value() : io_mem_can_inspect(pa, size);
}

void reportUnreadable(std::uint32_t pa) { kz_printf("cant read at physical address %08x\n", pa); }

template <typename T>
struct Reading {
    T value;
    std::uint32_t pa;
};

/// Reports a failure.
template <typename T>
std::optional<Reading<T>> inspect(std::uint32_t ea) {
    Reading<T> reading{};
    if (!translate_ea(ea, reading.pa, true))
        return std::nullopt;
    if (canInspect(reading.pa, sizeof(T)) && readPhysical(reading.pa, reading.value) == kAccessDone)
        return reading;
    reportUnreadable(reading.pa);
    return std::nullopt;
}

void showMemoryLine(std::uint32_t ea, std::span<const std::uint8_t> bytes) {
    constexpr std::size_t kWidth = 79, kHexColumn = 10, kTextColumn = 58;
    std::string line(String::format("@%08x", ea).view());
    line.resize(kWidth, ' ');
    for (std::size_t k = 0; k < bytes.size(); ++k) {
        mkhexb(&line[kHexColumn + 3 * k], bytes[k]);
        line[kTextColumn + k] = bytes[k] >= 0x20 && bytes[k] <= 0x7f ? static_cast<char>(bytes[k]) : ' ';
    }
    kz_printf("%s\n", line.c_str());
}

void showFloat(const ppc_double& number) {
    const char sign = number.sign ? '-' : '+';
    switch (number.kind) {
    case ppc_double::Normal:
        kz_printf("%c%qb * 2^%d = %f\n", sign, &number.mantissa, number.exponent, ppc_fpu_get_double(number));
        break;
    case ppc_double::Zero: kz_printf("%c0.0\n", sign); break;
    case ppc_double::NaN: kz_printf("%cNaN\n", sign); break;
    case ppc_double::Infinity: kz_printf("%cInf\n", sign); break;
    }
}

} // namespace

bool translate_ea(std::uint32_t ea, std::uint32_t& pa, bool verbose) {
    if (ppc_effective_to_physical(ea, Access::Read | Access::Probe | Access::Inspect, pa) == kAccessDone)
        return true;
    if (verbose)
        kz_printf("cant translate effective address %08x\n", ea);
    return false;
}

void show_translation(std::uint32_t ea) {
    if (std::uint32_t pa = 0; translate_ea(ea, pa, true))
        kz_printf("effective: %08x, physical: %08x\n", ea, pa);
}

template <std::unsigned_integral T>
void show_value(std::uint32_t ea) {
    if (const auto reading = inspect<T>(ea)) {
        const std::uint64_t value = reading->value;
        kz_printf("@%08x: %0*qx   (physical: %08x)\n", ea, int{2 * sizeof(T)}, &value, reading->pa);
    }
}

template void show_value<std::uint8_t>(std::uint32_t);
template void show_value<std::uint16_t>(std::uint32_t);
template void show_value<std::uint32_t>(std::uint32_t);
template void show_value<std::uint64_t>(std::uint32_t);

void show_string(std::uint32_t ea) {
    std::uint32_t pa = 0;
    if (!translate_ea(ea, pa, true))
        return;
    std::uint8_t* start = nullptr;
    if (ppc_direct_physical_memory_handle(pa, start) != kAccessDone)
        return reportUnreadable(pa);

    // The text may be longer than the formatter prints in one call.
    const std::span rest(start, gMemorySize - pa);
    kz_printf("@%08x: '", ea);
    std::fwrite(start, 1, std::ranges::find(rest, 0) - rest.begin(), stdout);
    kz_printf("'   (physical: %08x)\n", pa);
}

void show_memory(std::uint32_t ea) {
    constexpr std::uint32_t kLines = 16, kBytesPerLine = 16;
    for (std::uint32_t line = 0; line < kLines; ++line, ea += kBytesPerLine) {
        std::vector<std::uint8_t> bytes;
        while (bytes.size() < kBytesPerLine) {
            const auto reading = inspect<std::uint8_t>(ea + bytes.size());
            if (!reading)
                break;
            bytes.push_back(reading->value);
        }
        if (!bytes.empty())
            showMemoryLine(ea, bytes);
        if (bytes.size() < kBytesPerLine)
            return;
    }
}

void show_instruction(std::uint32_t address, std::uint32_t word) {
    kz_printf("@%08x: %08x %s\n", address, word, disassemble(word, address).c_str());
}

void show_listing(std::uint32_t ea, std::uint32_t count) {
    for (std::uint32_t shown = 0; shown < count; ++shown, ea += sizeof(std::uint32_t)) {
        if (shown == kLongestListing) {
            kz_printf("listing cut off after %d instructions\n", shown);
            return;
        }
        const auto reading = inspect<std::uint32_t>(ea);
        if (!reading)
            return;
        show_instruction(ea, reading->value);
    }
}

void dump_fprs() {
    for (int n = 0; n < std::ssize(gCPU.fpr); ++n) {
        kz_printf("fr%02d: ", n);
        showFloat(ppc_double_decode(gCPU.fpr[n]));
        kz_printf("   = %qx\n", &gCPU.fpr[n]);
    }
}

} // namespace vexmir
