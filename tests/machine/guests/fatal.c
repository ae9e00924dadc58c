// Scrolls the console for a moment, then asks for a service that the firmware does not support.
#include "firmware.h"
#include "text.h"

int main(void) {
    for (int line = 0; line < 40; line++)
        print("%d\n", line);
    return of_call("start-cpu", 0, 0, 0);
}
