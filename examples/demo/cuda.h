// The CUDA controller: the clock, and the ADB keyboard and mouse.
#pragma once

#include <stdbool.h>
#include <stdint.h>

struct input {
    bool is_mouse;
    bool down;   // the key, or the first mouse button
    uint8_t key; // an ADB key code
    int8_t dx, dy;
};

void cuda_init(void);
/// Seconds since 1904. Call it before `cuda_listen`.
uint32_t cuda_clock(void);
/// Turns interrupts on. From now on input is collected as it arrives.
void cuda_listen(void);
/// False when nothing waits.
bool cuda_next_input(struct input* input);
