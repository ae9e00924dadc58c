// Walks the whole device tree. Each node gets a line: its phandle, the number of its properties, a
// CRC-32 of their names and values, and its path.
#include "firmware.h"
#include "report.h"

static uint32_t add_to_crc(uint32_t crc, const char* bytes, size_t size) {
    crc = ~crc;
    while (size--) {
        crc ^= (uint8_t)*bytes++;
        for (int bit = 0; bit < 8; bit++)
            crc = crc >> 1 ^ (crc & 1 ? 0xedb88320 : 0);
    }
    return ~crc;
}

static void describe(cell node) {
    char name[32] = "", value[256], path[128];
    unsigned count = 0;
    uint32_t crc = 0;
    for (; of_call("nextprop", 3, 1, 0, node, name, name) == 1; count++) {
        const cell length = of_getprop(node, name, value, sizeof value);
        if (length != of_call("getproplen", 2, 1, 0, node, name))
            report("two lengths for %s\n", name);
        crc = add_to_crc(add_to_crc(crc, name, strlen(name) + 1), value, length);
    }
    of_call("package-to-path", 3, 1, 0, node, path, sizeof path);
    report("%2u %2u %08x %s\n", node, count, crc, path);
}

static void walk(cell node) {
    describe(node);
    for (cell child = of_call("child", 1, 1, 0, node); child; child = of_call("peer", 1, 1, 0, child)) {
        if (of_call("parent", 1, 1, 0, child) != node)
            report("wrong parent\n");
        walk(child);
    }
}

int main(void) {
    walk(of_call("peer", 1, 1, 0, 0));
    enter_debugger();
    return 0;
}
