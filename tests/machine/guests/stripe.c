// Draws for ever through the firmware's map of the framebuffer: the first line of an 800-pixel,
// 32-bit screen is red, then green, and so on. It has no keyboard driver.
#include <stdint.h>

int main(void) {
    volatile uint32_t* const line = (volatile uint32_t*)0xd0000000;
    for (uint32_t turn = 0;; turn++)
        for (int x = 0; x < 800; x++)
            line[x] = turn & 0x100 ? 0x00ff00 : 0xff0000;
}
