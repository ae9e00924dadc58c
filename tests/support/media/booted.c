// The program on the test media. It reports whether it arrived whole, and where it came from.
#include "firmware.h"
#include "report.h"

extern void _start(void);

/// What the entry address of an XCOFF file points to.
void (*const entry_descriptor[3])(void) = {_start};

// Both are longer than a page.
static volatile uint32_t initialised[1500] = {[0] = 0x600d0000, [1499] = 0xf00d};
static volatile uint32_t zeroed[1500];

int main(void) {
    uint32_t sum = 0;
    for (int i = 0; i < 1500; i++)
        sum += initialised[i] + zeroed[i];

    char path[128] = "", arguments[128] = "";
    const cell chosen = of_finddevice("/chosen");
    of_getprop(chosen, "bootpath", path, sizeof path);
    of_getprop(chosen, "bootargs", arguments, sizeof arguments);
    report("%x from '%s' with '%s'", sum, path, arguments);
    enter_debugger();
    return 0;
}
