#include "screen.h"

#include "firmware.h"
#include "text.h"

#include <stdbool.h>

enum { CONSOLE_TOP = 150, CONSOLE_BACKGROUND = 0x222222, PICTURE_LEFT = 376, PICTURE_TOP = 175 };
enum { POINTER_ARM = 7, POINTER_COLOUR = 0xffffff };

static uint32_t framebuffer, line_bytes, depth;
static uint32_t picture[PICTURE_SIZE][PICTURE_SIZE]; // what lies under the pointer, too
static struct point pointer = {PICTURE_SIZE / 2, PICTURE_SIZE / 2};
static bool pointer_shown;

static void put_pixel(int x, int y, uint32_t rgb) {
    const uint32_t line = framebuffer + y * line_bytes;
    if (depth == 32)
        ((volatile uint32_t*)line)[x] = rgb;
    else
        ((volatile uint16_t*)line)[x] = (rgb >> 9 & 0x7c00) | (rgb >> 6 & 0x03e0) | (rgb >> 3 & 0x001f);
}

void screen_init(void) {
    const cell display = of_finddevice("screen");
    framebuffer = of_cell(display, "address", 0);
    line_bytes = of_cell(display, "linebytes", 0);
    depth = of_cell(display, "depth", 0);

    print("\033[37;40m\033[2J\033[H");
    const int width = of_cell(display, "width", 0), height = of_cell(display, "height", 0);
    for (int y = CONSOLE_TOP; y < height; y++)
        for (int x = 0; x < width; x++)
            put_pixel(x, y, CONSOLE_BACKGROUND);
}

static int clamp(int coordinate) {
    return coordinate < 0 ? 0 : coordinate >= PICTURE_SIZE ? PICTURE_SIZE - 1 : coordinate;
}

static void repaint(int x, int y) {
    const int dx = x - pointer.x, dy = y - pointer.y;
    const bool covered = pointer_shown && dx * dy == 0 && dx * dx + dy * dy <= POINTER_ARM * POINTER_ARM;
    put_pixel(PICTURE_LEFT + x, PICTURE_TOP + y, covered ? POINTER_COLOUR : picture[y][x]);
}

static void repaint_cross(struct point centre) {
    for (int i = -POINTER_ARM; i <= POINTER_ARM; i++) {
        repaint(clamp(centre.x + i), centre.y);
        repaint(centre.x, clamp(centre.y + i));
    }
}

void screen_plot(int x, int y, uint32_t rgb) {
    picture[y][x] = rgb;
    repaint(x, y);
}

struct point screen_move_pointer(int dx, int dy) {
    const struct point from = pointer;
    pointer = (struct point){clamp(from.x + dx), clamp(from.y + dy)};
    pointer_shown = true;
    repaint_cross(from);
    repaint_cross(pointer);
    return pointer;
}
