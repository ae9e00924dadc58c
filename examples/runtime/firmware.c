#include "firmware.h"

#include <stdarg.h>

struct call {
    const char* service;
    int nargs, nret;
    cell cells[10]; // the arguments, then the results
};

int (*of_entry)(struct call*);

cell of_call(const char* service, int nargs, int nret, cell* results, ...) {
    struct call call = {service, nargs, nret, {0}};
    va_list arguments;
    va_start(arguments, results);
    for (int i = 0; i < nargs; i++)
        call.cells[i] = va_arg(arguments, cell);
    va_end(arguments);

    of_entry(&call);
    for (int i = 0; results && i < nret; i++)
        results[i] = call.cells[nargs + i];
    return nret > 0 ? call.cells[nargs] : 0;
}

cell of_finddevice(const char* path) { return of_call("finddevice", 1, 1, 0, path); }

cell of_getprop(cell node, const char* name, void* buffer, cell size) {
    return of_call("getprop", 4, 1, 0, node, name, buffer, size);
}

cell of_cell(cell node, const char* name, unsigned index) {
    cell value[32] = {0};
    of_getprop(node, name, value, sizeof value);
    return index < sizeof value / sizeof *value ? value[index] : 0;
}
