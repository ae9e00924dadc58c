/*
 * Moves bytes, half-words, words and double-words between host integers and guest memory, by
 * physical or effective address. An effective access is translated first; inside one page it
 * becomes a single physical access, otherwise it is split into bytes and the second page is
 * translated on its own. The templates hold that logic, and the functions named by width are thin
 * entries to it. RAM is one host mapping shared through gMemory and gMemorySize, so
 * ppc_init_physical_memory must succeed before spans or host pointers can be had.
 */
#include "cpu/ppc_memory.h"

#include "cpu/memory_access.h"
#include "cpu/ppc_mmu.h"
#include "foundation/log.h"

#include <array>

#include <sys/mman.h>

namespace vexmir {
namespace {

constexpr Log log{"CPU/MMU"};

constexpr std::uint32_t kMinimumMemorySize = 64 << 20;

/// Room behind RAM for the rest of a partial last page, and for an access that starts at its end.
constexpr std::size_t kSpareBytes = 2 * kGuestPageSize;

// Without Probe in `flags` the translation may raise a guest exception, which comes back as
// kAccessFaulted. `host` is set only on kAccessDone.
AccessResult host_pointer(std::uint32_t ea, int flags, std::uint8_t*& host) {
    std::uint32_t pa;
    const AccessResult result = ppc_effective_to_physical(ea, flags, pa);
    return result == kAccessDone ? ppc_direct_physical_memory_handle(pa, host) : result;
}

// `size` counts for RAM alone; the framebuffer is tested by the first byte.
bool is_memory(std::uint32_t pa, std::uint32_t size) {
    return ppc_physical_span(pa, size) || in_framebuffer_window(pa);
}

/// Calls `move(pa, byte)` for each of the bytes of an access that crosses a page boundary;
/// `pa` is the physical address of the first.
///
/// A half-word is two byte accesses to anywhere, so its first byte is moved even if the second page
/// then faults. Wider accesses move nothing until both pages are known to be memory.
template <std::size_t Size, typename Move>
AccessResult move_across_pages(std::uint32_t ea, std::uint32_t pa, int flags,
                               std::array<std::uint8_t, Size>& bytes, Move move) {
    // With 4 KB pages, a word at 0x1ffe has head = 0x1000 - 0xffe = 2: two bytes end the first
    // page and two begin the next.
    const std::uint32_t head = kGuestPageSize - (ea & kGuestPageMask);
    std::uint32_t moved = 0;
    if constexpr (Size == 2) {
        // For a half-word head is 1, so this moves the whole first part, and the loop below
        // resumes at byte 1.
        if (const AccessResult result = move(pa, bytes[moved++]))
            return result;
    } else if (!is_memory(pa, head)) {
        // Tested before the second translation, so a failure here neither faults on the second
        // page nor marks it as used.
        return kAccessImpossible;
    }

    std::uint32_t tail;
    // At the top of the address space `ea + head` wraps to 0, and the access goes on in the lowest
    // page.
    if (const AccessResult result = ppc_effective_to_physical(ea + head, flags, tail))
        return result;
    if (Size > 2 && !is_memory(tail, Size - head))
        return kAccessImpossible;

    // With head = 2, bytes 0 and 1 go to pa and pa + 1, bytes 2 and 3 to tail and tail + 1. The
    // two physical pages need not be neighbours.
    for (; moved < Size; ++moved) {
        if (const AccessResult result = move(moved < head ? pa + moved : tail + moved - head, bytes[moved]))
            return result;
    }
    return kAccessDone;
}

} // namespace

// Null until the first successful ppc_init_physical_memory.
std::uint8_t* gMemory;
// What the guest sees, without the spare bytes that the mapping has behind it.
std::uint32_t gMemorySize;

bool ppc_init_physical_memory(std::uint32_t size) {
    if (size < kMinimumMemorySize)
        log.fatal("Main memory size must >= 64MB!\n");

    void* ram = mmap(nullptr, size + kSpareBytes, PROT_READ | PROT_WRITE,
                     MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    // The new mapping is made before the old one goes, so a failure leaves the present RAM in use.
    if (ram == MAP_FAILED)
        return false;
    // The length must be that of the old mapping, so this comes before gMemorySize changes. Host
    // pointers and spans into the old RAM die here.
    if (gMemory)
        munmap(gMemory, gMemorySize + kSpareBytes);
    gMemory = static_cast<std::uint8_t*>(ram);
    gMemorySize = size;
    return true;
}

std::optional<std::span<std::uint8_t>> ppc_physical_span(std::uint32_t pa, std::uint64_t size) {
    // The first test keeps the subtraction from wrapping. With 64 MB, pa = 0x3fffff0 leaves 0x10
    // bytes, so a size of 0x20 is refused; pa at the very end is accepted with size 0.
    if (pa > gMemorySize || size > gMemorySize - pa)
        return std::nullopt;
    return std::span(gMemory + pa, size);
}

template <std::unsigned_integral T>
AccessResult read_effective(std::uint32_t ea, T& value) {
    std::uint32_t pa;
    if (const AccessResult result = ppc_effective_to_physical(ea, Access::Read, pa))
        return result;
    if (!crosses_page<T>(ea))
        return read_physical(pa, value);

    std::array<std::uint8_t, sizeof(T)> bytes{};
    // The bytes gather in guest order and are turned into a host integer only once all have
    // arrived, so a failure midway leaves `value` alone.
    const AccessResult result = move_across_pages(ea, pa, Access::Read, bytes, ppc_read_physical_byte);
    if (result == kAccessDone)
        value = load_be<T>(bytes.data());
    return result;
}

template <std::unsigned_integral T>
AccessResult write_effective(std::uint32_t ea, T value) {
    std::uint32_t pa;
    if (const AccessResult result = ppc_effective_to_physical(ea, Access::Write, pa))
        return result;
    if (!crosses_page<T>(ea))
        return write_physical(pa, value);

    std::array<std::uint8_t, sizeof(T)> bytes;
    store_be(bytes.data(), value);
    // The first page was already translated for writing, so its usage bits may be set even if the
    // second page then faults and nothing is stored.
    return move_across_pages(ea, pa, Access::Write, bytes, ppc_write_physical_byte);
}

// The template bodies are in this source file, so other translation units can link only to the
// widths instantiated here.
template AccessResult read_effective(std::uint32_t, std::uint8_t&);
template AccessResult read_effective(std::uint32_t, std::uint16_t&);
template AccessResult read_effective(std::uint32_t, std::uint32_t&);
template AccessResult read_effective(std::uint32_t, std::uint64_t&);
template AccessResult write_effective(std::uint32_t, std::uint8_t);
template AccessResult write_effective(std::uint32_t, std::uint16_t);
template AccessResult write_effective(std::uint32_t, std::uint32_t);
template AccessResult write_effective(std::uint32_t, std::uint64_t);

// The byte forms also serve as `move` for accesses that cross a page.
AccessResult ppc_read_physical_byte(std::uint32_t pa, std::uint8_t& v) { return read_physical(pa, v); }
AccessResult ppc_read_physical_half(std::uint32_t pa, std::uint16_t& v) { return read_physical(pa, v); }
AccessResult ppc_read_physical_word(std::uint32_t pa, std::uint32_t& v) { return read_physical(pa, v); }
AccessResult ppc_read_physical_dword(std::uint32_t pa, std::uint64_t& v) { return read_physical(pa, v); }

AccessResult ppc_write_physical_byte(std::uint32_t pa, std::uint8_t v) { return write_physical(pa, v); }
AccessResult ppc_write_physical_half(std::uint32_t pa, std::uint16_t v) { return write_physical(pa, v); }
AccessResult ppc_write_physical_word(std::uint32_t pa, std::uint32_t v) { return write_physical(pa, v); }
AccessResult ppc_write_physical_dword(std::uint32_t pa, std::uint64_t v) { return write_physical(pa, v); }

AccessResult ppc_read_effective_byte(std::uint32_t ea, std::uint8_t& v) { return read_effective(ea, v); }
AccessResult ppc_read_effective_half(std::uint32_t ea, std::uint16_t& v) { return read_effective(ea, v); }
AccessResult ppc_read_effective_word(std::uint32_t ea, std::uint32_t& v) { return read_effective(ea, v); }
AccessResult ppc_read_effective_dword(std::uint32_t ea, std::uint64_t& v) { return read_effective(ea, v); }

AccessResult ppc_write_effective_byte(std::uint32_t ea, std::uint8_t v) { return write_effective(ea, v); }
AccessResult ppc_write_effective_half(std::uint32_t ea, std::uint16_t v) { return write_effective(ea, v); }
AccessResult ppc_write_effective_word(std::uint32_t ea, std::uint32_t v) { return write_effective(ea, v); }
AccessResult ppc_write_effective_dword(std::uint32_t ea, std::uint64_t v) { return write_effective(ea, v); }

AccessResult ppc_read_effective_code(std::uint32_t ea, std::uint32_t& value) {
    // Refused without a guest exception. An aligned word cannot cross a page, so one translation
    // is enough.
    if (ea % 4 != 0)
        return kAccessImpossible;
    std::uint32_t pa;
    const AccessResult result = ppc_effective_to_physical(ea, Access::Read | Access::Fetch, pa);
    return result == kAccessDone ? read_physical(pa, value) : result;
}

AccessResult ppc_direct_physical_memory_handle(std::uint32_t pa, std::uint8_t*& host) {
    // Unlike ppc_physical_span, this refuses the address just past RAM, since the pointer must
    // have at least one byte behind it.
    if (pa >= gMemorySize)
        return kAccessImpossible;
    host = gMemory + pa;
    return kAccessDone;
}

AccessResult ppc_direct_effective_memory_handle(std::uint32_t ea, std::uint8_t*& host) {
    return host_pointer(ea, Access::Read, host);
}

AccessResult ppc_direct_effective_memory_handle_code(std::uint32_t ea, std::uint8_t*& host) {
    return host_pointer(ea, Access::Read | Access::Fetch, host);
}

} // namespace vexmir
