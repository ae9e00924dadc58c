// Reports one fact from the device tree and stops.
#include "firmware.h"
#include "report.h"

int main(void) {
    char machine[32];
    of_getprop(of_finddevice("/"), "compatible", machine, sizeof machine);
    report("hello from a %s", machine);
    enter_debugger();
    return 0;
}
