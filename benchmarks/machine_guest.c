// Runs the integer workload for as many rounds as /chosen "bootargs" has characters, reports the
// checksum and the instructions it took, and stops.
#include "firmware.h"
#include "report.h"
#include "workload/workload.h"

int main(void) {
    const uint32_t rounds = of_call("getproplen", 2, 1, 0, of_finddevice("/chosen"), "bootargs") - 1;
    const uint32_t checksum = integer_workload(rounds);
    report("%u %u", checksum, (uint32_t)__builtin_ppc_get_timebase());
    enter_debugger();
    return 0;
}
