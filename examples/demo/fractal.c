/*
 * Draws the picture a line at a time, so that the caller can handle input in between. Escape times
 * are computed once and kept, and colours are worked out from them at each drawing. Two counters
 * drive this: `lines_drawn` never passes `lines_computed`, and a line is computed only when the
 * two meet. `fractal_reset` must come first, as it sets the view.
 */
#include "fractal.h"

#include "screen.h"

enum { MAX_ITERATIONS = 250, STOPS = 5, INSIDE = -1 };

/// Each is a cycle of colours through which the escape time runs.
static const uint32_t palettes[][STOPS] = {
    {0x000764, 0x206bcb, 0xedffff, 0xffaa00, 0x310230},
    {0x3a0000, 0xc81e00, 0xffe680, 0x7a2a8c, 0x14001e},
    {0x00280f, 0x0f9b6e, 0xf0ffc8, 0x2878b4, 0x001428},
};

static double centre_re, centre_im, pixel_size;
static unsigned palette;
static int lines_computed, lines_drawn;
static int escape_times[PICTURE_SIZE][PICTURE_SIZE]; // kept, so that new colours need no new sums

/// To within 0.01: the exponent, and a parabola through the mantissa.
static double rough_log2(double x) {
    union {
        double number;
        uint64_t bits;
    } parts = {x};
    // For x = 6 the exponent is 2 and the fraction 0.5, which gives 2 + 0.5 * 1.173 = 2.587. The
    // true value is 2.585. It needs a positive, normal number.
    const int exponent = (int)(parts.bits >> 52) - 1023;
    parts.bits -= (uint64_t)exponent << 52;
    const double fraction = parts.number - 1;
    return exponent + fraction * (1.346 - 0.346 * fraction);
}

/// In 256ths of an iteration, for bands without edges.
static int escape_time(double c_re, double c_im) {
    const double from_cusp = c_re - 0.25, q = from_cusp * from_cusp + c_im * c_im;
    if (q * (q + from_cusp) < 0.25 * c_im * c_im || (c_re + 1) * (c_re + 1) + c_im * c_im < 0.0625)
        return INSIDE; // the cardioid and the largest bulb

    double re = c_re, im = c_im;
    for (int n = 0; n < MAX_ITERATIONS; n++) {
        const double re2 = re * re, im2 = im * im;
        // Each further iteration about doubles the logarithm and so adds 1 to the outer one, which
        // cancels the step in `n`. At exactly 256 the two logarithms give 8 and then 3.
        if (re2 + im2 > 256)
            return (int)(256 * (n + 8 - rough_log2(rough_log2(re2 + im2))));
        im = 2 * re * im + c_im;
        re = re2 - im2 + c_re;
    }
    return INSIDE;
}

static uint32_t colour_of(int time) {
    if (time == INSIDE)
        return 0;
    // One colour blends into the next over 4096 units, which is 16 iterations. A time of 2304
    // gives position 144, so the first colour has weight 112 and the second 144.
    const unsigned position = time / 16, weight = position % 256;
    const uint32_t from = palettes[palette][position / 256 % STOPS];
    const uint32_t to = palettes[palette][(position / 256 + 1) % STOPS];
    uint32_t rgb = 0;
    for (int shift = 0; shift < 24; shift += 8)
        rgb |= ((from >> shift & 0xff) * (256 - weight) + (to >> shift & 0xff) * weight) / 256 << shift;
    return rgb;
}

void fractal_reset(void) {
    centre_re = -0.7;
    centre_im = 0;
    pixel_size = 2.7 / PICTURE_SIZE;
    palette = lines_computed = lines_drawn = 0;
}

void fractal_move(int x, int y, double zoom) {
    // The centre moves before the scale changes, because x and y are pixels of the old view.
    centre_re += (x - PICTURE_SIZE / 2) * pixel_size;
    centre_im += (y - PICTURE_SIZE / 2) * pixel_size;
    pixel_size /= zoom;
    lines_computed = lines_drawn = 0;
}

void fractal_next_colours(void) {
    palette = (palette + 1) % (sizeof palettes / sizeof *palettes);
    lines_drawn = 0;
}

void fractal_draw_some(void) {
    if (lines_drawn == PICTURE_SIZE)
        return;
    const int y = lines_drawn++;
    if (y == lines_computed) {
        const double im = centre_im + (y - PICTURE_SIZE / 2) * pixel_size;
        for (int x = 0; x < PICTURE_SIZE; x++)
            escape_times[y][x] = escape_time(centre_re + (x - PICTURE_SIZE / 2) * pixel_size, im);
        lines_computed++;
    }
    for (int x = 0; x < PICTURE_SIZE; x++)
        screen_plot(x, y, colour_of(escape_times[y][x]));
}
