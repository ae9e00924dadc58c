// The Mandelbrot set, computed with the floating-point unit a line at a time.
#pragma once

/// Goes to the first view and colours.
void fractal_reset(void);
/// Makes the pixel (x, y) the centre and magnifies by `zoom`.
void fractal_move(int x, int y, double zoom);
void fractal_next_colours(void);
/// Draws one more line, if the picture is not complete.
void fractal_draw_some(void);
