// Claims memory that is not contiguous in RAM, and reads a file and a raw partition into it in turn.
#include "firmware.h"
#include "report.h"

enum { PAGE = 0x1000, PIECE = 700, PIECES = 3 };

static cell translate(const char* address) {
    const cell mmu = of_cell(of_finddevice("/chosen"), "mmu", 0);
    cell results[5];
    of_call("call-method", 3, 5, results, "translate", mmu, address);
    return results[4];
}

int main(void) {
    // Claimed last page first, so that the pages lie in RAM in the opposite order.
    char* const memory = (char*)0x60000000;
    for (int page = 2; page >= 0; page--) {
        if (of_call("claim", 3, 1, 0, memory + page * PAGE, PAGE, 0) != (cell)(memory + page * PAGE))
            report("claim failed\n");
    }
    report("pages at %x %x %x\n", translate(memory), translate(memory + PAGE), translate(memory + 2 * PAGE));

    char* const buffers[] = {memory + PAGE - 1000, memory + 2 * PAGE - 1000};
    const cell sources[] = {of_call("open", 1, 1, 0, "hd:3,\\Data\\numbers"),
                            of_call("open", 1, 1, 0, "hd:2")};
    of_call("seek", 3, 1, 0, sources[0], 0, 5000);
    for (int piece = 0; piece < PIECES; piece++) {
        for (int i = 0; i < 2; i++)
            of_call("read", 3, 1, 0, sources[i], buffers[i] + piece * PIECE, PIECE);
    }

    for (int i = 0; i < 2; i++) {
        of_call("close", 1, 0, 0, sources[i]);
        for (int at = 0; at < PIECES * PIECE; at++)
            report("%c", buffers[i][at]);
        report("|");
    }
    enter_debugger();
    return 0;
}
