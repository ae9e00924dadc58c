// The square picture beside the text, drawn straight into the framebuffer, and the pointer on it.
#pragma once

#include <stdint.h>

enum { PICTURE_SIZE = 400 };

struct point {
    int x, y;
};

/// Clears all below the logo. The screen must be at least 800 x 600.
void screen_init(void);
/// `rgb` is 0xRRGGBB.
void screen_plot(int x, int y, uint32_t rgb);
/// Shows the pointer, moves it, and returns its place in the picture.
struct point screen_move_pointer(int dx, int dy);
