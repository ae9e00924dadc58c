// The example machine's guest. It describes the machine, reads the disk and the clock, and then
// lets you explore the Mandelbrot set with keyboard and mouse.
#include "cuda.h"
#include "disk.h"
#include "firmware.h"
#include "fractal.h"
#include "hardware.h"
#include "screen.h"
#include "text.h"

#define HEADING "\n\033[1;36m"
#define LABEL "\n\033[0;37m  "
#define VALUE "\033[1;37m"

// The last key is shown on this row and the mouse on the next. Both are rewritten in place.
enum { STATUS_ROW = 27 };

// ADB key codes.
enum {
    KEY_C = 0x08,
    KEY_R = 0x0f,
    KEY_PLUS = 0x18,
    KEY_MINUS = 0x1b,
    KEY_LEFT = 0x3b,
    KEY_RIGHT = 0x3c,
    KEY_DOWN = 0x3d,
    KEY_UP = 0x3e,
};

static const char* text_property(cell node, const char* name) {
    // Each call overwrites the same buffer, so one `print` must not take two of these texts.
    static char text[64];
    return of_getprop(node, name, text, sizeof text) != OF_FAILED ? text : "";
}

// Counts the node itself and then everything below it. "child" gives the first child, "peer" the
// next one at the same level, and 0 ends the row.
static int count_nodes(cell node) {
    int count = 1;
    for (cell child = of_call("child", 1, 1, 0, node); child; child = of_call("peer", 1, 1, 0, child))
        count += count_nodes(child);
    return count;
}

static void describe_machine(void) {
    const cell root = of_finddevice("/"), display = of_finddevice("screen");
    const cell processor = of_call("child", 1, 1, 0, of_finddevice("/cpus"));

    print(HEADING "Device tree, %d nodes", count_nodes(root));
    print(LABEL "Machine    " VALUE "%s", text_property(root, "compatible"));
    print(LABEL "Processor  " VALUE "%s, PVR %08x", text_property(processor, "name"),
          of_cell(processor, "cpu-version", 0));
    // Cell 0 of "reg" is the start of the memory and cell 1 its size in bytes. The shift by 20
    // turns that into MiB.
    print(LABEL "Memory     " VALUE "%u MiB", of_cell(of_finddevice("/memory"), "reg", 1) >> 20);
    print(LABEL "Screen     " VALUE "%u x %u, %u bits\n", of_cell(display, "width", 0),
          of_cell(display, "height", 0), of_cell(display, "depth", 0));
}

static void describe_disk(void) {
    // One sector of the Apple partition map, which begins at sector 1.
    struct map_entry {
        uint16_t signature, reserved;
        uint32_t entries, first_sector, sectors;
        char name[32], type[32];
        // The fields before this take 80 bytes, so the padding makes an entry exactly one sector
        // and `map[i]` the i-th sector read.
        uint8_t rest[SECTOR_SIZE - 80];
    };
    enum { SHOWN = 3, MAP_SIGNATURE = 'P' << 8 | 'M' };

    print(HEADING "Partition map, read by DMA");
    // All the entries are fetched in one call, because another would overwrite the buffer that
    // `map` points into.
    const struct map_entry* map = disk_read(1, SHOWN);
    // A null map, or the first sector without the signature, ends the list early. Two sectors make
    // one KiB.
    for (unsigned i = 0; map && i < SHOWN && map[i].signature == MAP_SIGNATURE; i++)
        print(LABEL "%-21s" VALUE "%5u KiB", map[i].type, map[i].sectors / 2);
    print(map ? "\n" : LABEL "The drive reports an error.\n");
}

static unsigned days_in_month(unsigned year, unsigned month) {
    static const uint8_t days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The century rule can be left out, since 32 bits of seconds from 1904 last only until 2040.
    return days[month - 1] + (month == 2 && year % 4 == 0); // the clock runs out before 2100
}

static void describe_clock(void) {
    const uint32_t seconds = cuda_clock();
    // Starts as a day counted from 1 January 1904 and shrinks by whole months until it fits into
    // one. After 31 full days it is 32, which becomes 1 February.
    unsigned year = 1904, month = 1, day = 1 + seconds / 86400;
    while (day > days_in_month(year, month)) {
        day -= days_in_month(year, month);
        // The year is advanced first, while `month` still says December. The next line turns 12
        // into 1.
        year += month == 12;
        month = month % 12 + 1;
    }
    print(HEADING "Clock, read from CUDA");
    print(LABEL "Started    " VALUE "%u-%02u-%02u %02u:%02u UTC\n", year, month, day, seconds / 3600 % 24,
          seconds / 60 % 60);
}

static void describe_controls(void) {
    print(HEADING "Keyboard and mouse, by ADB interrupts");
    print(LABEL VALUE "arrows     \033[0;37mmove");
    print(LABEL VALUE "+ -        \033[0;37mzoom in and out");
    print(LABEL VALUE "C          \033[0;37mchange the colours");
    print(LABEL VALUE "R          \033[0;37mstart again");
    print(LABEL VALUE "F12        \033[0;37mcapture or free the mouse");
    print(LABEL VALUE "click      \033[0;37mzoom in on the cross");
}

static void handle_key(uint8_t key) {
    // An arrow makes a point a quarter of the picture away the new centre, so three quarters of
    // the old view stay visible.
    enum { MIDDLE = PICTURE_SIZE / 2, STEP = PICTURE_SIZE / 4 };
    print("\033[%d;1H\033[0;37m  Last key   " VALUE "0x%02x", STATUS_ROW, key);
    switch (key) {
    case KEY_LEFT: fractal_move(MIDDLE - STEP, MIDDLE, 1); break;
    case KEY_RIGHT: fractal_move(MIDDLE + STEP, MIDDLE, 1); break;
    case KEY_UP: fractal_move(MIDDLE, MIDDLE - STEP, 1); break;
    case KEY_DOWN: fractal_move(MIDDLE, MIDDLE + STEP, 1); break;
    // The middle pixel as the target leaves the centre where it is, so only the scale changes.
    case KEY_PLUS: fractal_move(MIDDLE, MIDDLE, 2); break;
    case KEY_MINUS: fractal_move(MIDDLE, MIDDLE, 0.5); break;
    case KEY_C: fractal_next_colours(); break;
    case KEY_R: fractal_reset(); break;
    default: break;
    }
}

static void handle_mouse(const struct input* mouse) {
    // Reports also arrive while the button is held and the mouse moves. Remembering the last state
    // makes one press zoom once, rather than at every report.
    static bool was_down;
    const struct point at = screen_move_pointer(mouse->dx, mouse->dy);
    print("\033[%d;1H\033[0;37m  Mouse      " VALUE "%3d, %3d", STATUS_ROW + 1, at.x, at.y);
    if (mouse->down && !was_down)
        fractal_move(at.x, at.y, 3);
    was_down = mouse->down;
}

int main(void) {
    // The devices are mapped before any code touches their registers.
    map_devices();
    screen_init();
    cuda_init();

    describe_machine();
    describe_disk();
    describe_clock();
    describe_controls();

    fractal_reset();
    // Comes after `describe_clock`, which polls for its reply. With interrupts on, the handler
    // could take that packet first.
    cuda_listen();
    for (;;) {
        // All waiting input is handled before the next line is drawn, so a key waits for one line
        // at most and not for the whole picture. Releases of keys are dropped, but those of the
        // mouse button are passed on, as `handle_mouse` needs them to notice the next press.
        for (struct input input; cuda_next_input(&input);) {
            if (input.is_mouse)
                handle_mouse(&input);
            else if (input.down)
                handle_key(input.key);
        }
        fractal_draw_some();
    }
}
