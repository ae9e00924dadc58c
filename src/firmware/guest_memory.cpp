#include "firmware/guest_memory.h"

#include "cpu/ppc_memory.h"
#include "cpu/ppc_mmu.h"
#include "cpu/ppc_state.h"
#include "firmware/prom_log.h"

#include <algorithm>
#include <cstring>

namespace vexmir {
namespace {

// The firmware is not bound by write protection, and never raises an exception in the guest.
bool translate(std::uint32_t ea, std::uint32_t& pa) {
    return ppc_effective_to_physical(ea, Access::Read | Access::Probe, pa) == kAccessDone;
}

/// The RAM behind `len` bytes from `ea`, as far as they lie in its page.
std::span<char> firstPiece(std::uint32_t ea, std::size_t len) {
    std::uint32_t pa = 0;
    if (!translate(ea, pa) || pa >= gMemorySize)
        prom_ea_unreachable();
    const std::uint32_t room = std::min(kGuestPageSize - (ea & kGuestPageMask), gMemorySize - pa);
    return {reinterpret_cast<char*>(prom_mem_ptr(pa)), std::min<std::size_t>(len, room)};
}

// By mapping one page over and over, a guest can offer far more bytes than it has, or a string that
// never ends. The host does not make copies of those.
void limitCopy(std::size_t size) {
    if (size > gMemorySize)
        prom_ea_unreachable();
}

} // namespace

void prom_ea_unreachable() { kPromLog.fatal("nciht gut\n"); }

std::string prom_ea_string(std::uint32_t ea) {
    std::string text;
    for (;;) {
        const auto piece = firstPiece(ea + text.size(), kGuestPageSize);
        const std::size_t length = strnlen(piece.data(), piece.size());
        text.append(piece.data(), length);
        if (length < piece.size())
            return text;
        limitCopy(text.size());
    }
}

std::string prom_ea_read(std::uint32_t ea, std::uint32_t len) {
    limitCopy(len);
    std::string bytes;
    while (bytes.size() < len) {
        const auto piece = firstPiece(ea + bytes.size(), len - bytes.size());
        bytes.append(piece.data(), piece.size());
    }
    return bytes;
}

void prom_ea_write(std::uint32_t ea, std::string_view bytes) {
    while (!bytes.empty()) {
        const auto piece = firstPiece(ea, bytes.size());
        bytes.copy(piece.data(), piece.size());
        bytes.remove_prefix(piece.size());
        ea += piece.size();
    }
}

std::uint32_t prom_ea_write_string(std::uint32_t ea, std::uint32_t len, std::string_view text) {
    if (len == 0)
        return 0;
    const std::string stored(text.substr(0, len - 1));
    prom_ea_write(ea, stored + '\0');
    return stored.size();
}

std::uint8_t* prom_mem_eaptr(std::uint32_t ea) {
    std::uint32_t pa = 0;
    return translate(ea, pa) ? prom_mem_ptr(pa) : nullptr;
}

std::uint8_t* prom_mem_ptr(std::uint32_t pa) { return prom_mem_span(pa, 1).data(); }

std::span<std::uint8_t> prom_mem_span(std::uint32_t pa, std::uint32_t len) {
    return ppc_physical_span(pa, len).value_or(std::span<std::uint8_t>{});
}

void prom_mem_set(std::uint32_t pa, int value, std::uint32_t len) {
    if (std::uint64_t{pa} + len >= gMemorySize)
        kPromLog.fatal("in mem_set\n");
    std::ranges::fill(prom_mem_span(pa, len), static_cast<std::uint8_t>(value));
}

} // namespace vexmir
