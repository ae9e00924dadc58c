// Spends its time inside the firmware: each call has the console scroll a million lines.
#include "firmware.h"
#include "text.h"

int main(void) {
    static char lines[1 << 20];
    memset(lines, '\n', sizeof lines);
    memcpy(lines, "\033[41m", 5); // a red background shows that the write has begun
    const cell console = of_cell(of_finddevice("/chosen"), "stdout", 0);
    for (;;)
        of_call("write", 3, 1, 0, console, lines, sizeof lines);
}
