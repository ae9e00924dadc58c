#include "cpu/escapes.h"

#include "cpu/device_seam.h"
#include "cpu/firmware_seam.h"
#include "cpu/instruction.h"
#include "cpu/ppc_memory.h"
#include "cpu/ppc_mmu.h"
#include "cpu/straight_run.h"
#include "cpu/translation.h"

#include <algorithm>

namespace vexmir {
namespace {

// Both take their arguments in r3 to r5, as memset and memcpy do, and change no register.
constexpr std::uint32_t kFillOpcode = 0x00333301;
constexpr std::uint32_t kCopyOpcode = 0x00333302;

using Bytes = std::span<std::uint8_t>;

/// The RAM behind `ea`, up to the end of its page and at most `limit` bytes. Empty after a fault
/// and outside RAM, either of which ends the escape.
Bytes rest_of_page(std::uint32_t ea, std::uint32_t limit, int access) {
    std::uint32_t pa;
    if (ppc_effective_to_physical(ea, access, pa) != kAccessDone || pa >= gMemorySize)
        return {};
    const std::uint32_t size = std::min({limit, kGuestPageSize - (ea & kGuestPageMask), gMemorySize - pa});
    return ppc_physical_span(pa, size).value_or(Bytes());
}

void fill(std::uint32_t to, std::uint8_t byte, std::uint32_t count) {
    for (std::uint32_t done = 0; done < count;) {
        const Bytes target = rest_of_page(to + done, count - done, Access::Write);
        if (target.empty())
            return;
        std::ranges::fill(target, byte);
        done += target.size();
    }
}

/// In ascending order, so a target that starts inside the source repeats the source's first bytes.
void copy_forwards(Bytes source, Bytes target) {
    if (target.data() < source.data() || target.data() >= source.data() + source.size()) {
        std::ranges::copy(source, target.begin());
        return;
    }
    for (std::size_t i = 0; i < source.size(); ++i)
        target[i] = source[i];
}

void copy(std::uint32_t to, std::uint32_t from, std::uint32_t count) {
    for (std::uint32_t done = 0; done < count;) {
        const Bytes target = rest_of_page(to + done, count - done, Access::Write);
        if (target.empty())
            return;
        const Bytes source = rest_of_page(from + done, target.size(), Access::Read);
        if (source.empty())
            return;
        copy_forwards(source, target);
        done += source.size();
    }
}

} // namespace

bool run_escape() {
    if (gCPU.opcode == kFirmwareCallOpcode && gCPU.pc == gPromOSIEntry) {
        call_prom_osi();
        // The firmware is free to change any register.
        forget_decoded_segments();
        end_straight_run();
        io_attend_window(); // a call counts as one instruction, however long it takes
        return true;
    }
    switch (gCPU.opcode) {
    case kFillOpcode: fill(gpr(3), gpr(4), gpr(5)); break;
    case kCopyOpcode: copy(gpr(3), gpr(4), gpr(5)); break;
    default: return false;
    }
    // Polls come by instruction count, and a loop of large transfers could take days to reach one.
    if (gpr(5) > kGuestPageSize)
        io_attend_window();
    gCPU.pc = gCPU.next_pc;
    return true;
}

} // namespace vexmir
