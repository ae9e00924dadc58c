/*
 * Keeps which of the 64 lines are pending and which are enabled, and makes the processor's
 * external interrupt follow from the two. Devices raise and cancel lines under a mutex, while the
 * guest reads, enables and acknowledges them through byte-swapped registers. Level-triggered lines
 * have a second pending word that an acknowledge leaves alone, so they keep the output asserted
 * until the device cancels them. Whatever can lower the output ends in `pic_renew_interrupts`,
 * which recomputes it from all pending words.
 */
#include "io/pic.h"

#include "cpu/ppc_exc.h"
#include "cpu/ppc_state.h"
#include "foundation/endianess.h"
#include "foundation/log.h"
#include "foundation/sys_thread.h"
#include "io/address_map.h"
#include "io/cuda.h"

#include <optional>

namespace vexmir {
namespace {

constexpr Log log{"IO/PIC"};

/// Offsets of the little-endian registers. The high bank holds lines 32 to 63.
enum PicRegister : std::uint32_t {
    PendingHigh = 0x10,
    EnableHigh = 0x14,
    AcknowledgeHigh = 0x18,
    LevelHigh = 0x1c,
    PendingLow = 0x20,
    EnableLow = 0x24,
    AcknowledgeLow = 0x28,
    LevelLow = 0x2c,
    Spare = 0x38,
};

constexpr int kLinesPerBank = 32;
// Bits 20 to 28 of the low bank; the high bank has no such lines.
constexpr std::uint32_t kLevelTriggeredLines = 0x1ff00000;

std::uint32_t PIC_pending_low, PIC_pending_high, PIC_pending_level;
std::uint32_t PIC_enable_low, PIC_enable_high;
sys_mutex_handle PIC_mutex = nullptr;

/// A line's bit in each of the three pending words.
struct LineBits {
    std::uint32_t low = 0, high = 0, level = 0;
};

constexpr bool isLine(int n) { return n >= 0 && n < 2 * kLinesPerBank; }

constexpr LineBits bitsOf(int n) {
    const std::uint32_t bit = 1U << (n % kLinesPerBank);
    return n < kLinesPerBank ? LineBits{.low = bit, .level = bit & kLevelTriggeredLines}
                             : LineBits{.high = bit};
}

bool anyEnabled(std::uint32_t low, std::uint32_t high) {
    return (low & PIC_enable_low) || (high & PIC_enable_high);
}

bool outputAsserted() { return anyEnabled(PIC_pending_low | PIC_pending_level, PIC_pending_high); }

// An empty result marks an offset that cannot be read. The acknowledge registers are among these:
// they only take writes.
std::optional<std::uint32_t> readRegister(std::uint32_t offset) {
    switch (offset) {
    case PendingHigh: return PIC_pending_high;
    case EnableHigh: return PIC_enable_high;
    case PendingLow: return PIC_pending_low;
    case EnableLow: return PIC_enable_low;
    case LevelLow: return PIC_pending_level;
    case LevelHigh:
    case Spare: return 0;
    default: return std::nullopt;
    }
}

} // namespace

void pic_raise_interrupt(int n) {
    if (!isLine(n))
        return;
    const MutexLock lock(PIC_mutex);
    const LineBits line = bitsOf(n);
    // An edge on a line that is still pending is no news to the processor.
    const bool signals =
        anyEnabled((line.low & ~PIC_pending_low) | line.level, line.high & ~PIC_pending_high);
    PIC_pending_low |= line.low;
    PIC_pending_high |= line.high;
    PIC_pending_level |= line.level;
    // A line that is not enabled is still recorded as pending, and signals later when a write to
    // its enable register renews the output.
    if (signals)
        ppc_raise_ext_exception();
}

void pic_cancel_interrupt(int n) {
    if (!isLine(n))
        return;
    const MutexLock lock(PIC_mutex);
    const LineBits line = bitsOf(n);
    PIC_pending_low &= ~line.low;
    PIC_pending_high &= ~line.high;
    PIC_pending_level &= ~line.level;
    // Another enabled line may still be pending, so the request is recomputed instead of simply
    // being withdrawn.
    pic_renew_interrupts();
}

bool pic_check_interrupt() {
    cuda_interrupt();
    return outputAsserted();
}

void pic_renew_interrupts() {
    if (outputAsserted())
        ppc_raise_ext_exception();
    else
        ppc_cancel_ext_exception();
}

void pic_read(std::uint32_t addr, std::uint32_t& data, int size) {
    const std::uint32_t offset = addr - kPicWindow.base;
    const auto value = readRegister(offset);
    if (!value)
        log.fatal("unknown service %08x (read(%d) from %08x)\n", offset, size, gCPU.pc);
    data = byteswap(*value);
}

// Answers from the same table as `pic_read`, so a caller can ask first and not run into the fatal
// message.
bool pic_can_inspect(std::uint32_t addr) { return readRegister(addr - kPicWindow.base).has_value(); }

void pic_write(std::uint32_t addr, std::uint32_t data, int size) {
    const std::uint32_t offset = addr - kPicWindow.base;
    const std::uint32_t lines = byteswap(data);
    switch (offset) {
    case EnableHigh: PIC_enable_high = lines; break;
    // Each set bit clears its line and zero bits leave theirs pending. `PIC_pending_level` is not
    // touched here or for the low bank.
    case AcknowledgeHigh: PIC_pending_high &= ~lines; break;
    case EnableLow: PIC_enable_low = lines; break;
    case AcknowledgeLow: PIC_pending_low &= ~lines; break;
    case Spare: break;
    default: log.fatal("unknown service %08x (write(%d) %08x from %08x)\n", offset, size, data, gCPU.pc);
    }
    pic_renew_interrupts();
}

void pic_init_config() {}

void pic_init() {
    PIC_pending_low = PIC_pending_high = PIC_pending_level = 0;
    PIC_enable_low = PIC_enable_high = 0;
    // A second call clears the lines but keeps the existing mutex.
    if (!PIC_mutex)
        sys_create_mutex(&PIC_mutex);
}

} // namespace vexmir
