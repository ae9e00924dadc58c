/*
 * Serves the processor's device accesses from a sparse map of bytes, and passes polls, window
 * attention and video calls to hooks that a test may replace. Reads and writes of all widths go
 * through claim() first, which accepts the address or raises the machine check.
 */
#include "stand_ins.h"

#include "cpu/device_seam.h"
#include "cpu/ppc_exc.h"
#include "cpu/ppc_state.h"

namespace vexmir {
namespace {

AccessResult claim(std::uint32_t pa) {
    // The hook runs before the address is checked, so it sees accesses that fault too.
    gStandInDevices.onAccess();
    if (in_framebuffer_window(pa) || (pa & ~kGuestPageMask) == StandInDevices::kRegisterPage)
        return kAccessDone;
    ppc_exception(Vector::MachineCheck);
    return kAccessFaulted;
}

template <typename T>
AccessResult read(std::uint32_t pa, T& value, int size) {
    // On a fault the caller's value stays untouched.
    if (const AccessResult result = claim(pa))
        return result;
    value = 0;
    // Big-endian: bytes 0x12, 0x34 give 0x1234. A byte never written reads as 0.
    for (int i = 0; i < size; ++i)
        value = value << 8 | gStandInDevices.bytes[pa + i];
    return kAccessDone;
}

AccessResult write(std::uint32_t pa, std::uint64_t value, int size) {
    if (const AccessResult result = claim(pa))
        return result;
    // Goes from the last byte to the first, because the low byte belongs at the highest address:
    // 0x1234 puts 0x34 at pa + 1, then 0x12 at pa.
    for (int i = size - 1; i >= 0; --i, value >>= 8)
        gStandInDevices.bytes[pa + i] = value;
    return kAccessDone;
}

} // namespace

StandInDevices gStandInDevices;

AccessResult io_mem_read(std::uint32_t pa, std::uint32_t& value, int size) { return read(pa, value, size); }
AccessResult io_mem_write(std::uint32_t pa, std::uint32_t value, int size) { return write(pa, value, size); }
AccessResult io_mem_read64(std::uint32_t pa, std::uint64_t& value) { return read(pa, value, 8); }
AccessResult io_mem_write64(std::uint32_t pa, std::uint64_t value) { return write(pa, value, 8); }

bool pic_check_interrupt() { return gStandInDevices.onPoll(); }
void io_attend_window() { gStandInDevices.onAttendWindow(); }
void gcard_osi() { gStandInDevices.onVideoCall(); }

} // namespace vexmir
