/*
 * Runs the installed hook, if there is one, and then resumes the guest at its link register.
 */
#include "stand_ins.h"

#include "cpu/firmware_seam.h"
#include "cpu/ppc_state.h"

namespace vexmir {

std::function<void()> gStandInFirmware;
std::uint32_t gPromOSIEntry;

void call_prom_osi() {
    if (gStandInFirmware)
        gStandInFirmware();
    gCPU.next_pc = gCPU.lr;
}

} // namespace vexmir
