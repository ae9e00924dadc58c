// The Open Firmware client interface, as a guest calls it.
#pragma once

#include <stdint.h>

/// Every argument and result is one 32-bit cell: a number, a handle or an address.
typedef uint32_t cell;

#define OF_FAILED ((cell)-1)

/// Calls a service with `nargs` further arguments and returns its first result. `results`, if not
/// null, receives all `nret` of them.
cell of_call(const char* service, int nargs, int nret, cell* results, ...);

cell of_finddevice(const char* path);
/// The length of the value, or `OF_FAILED`.
cell of_getprop(cell node, const char* name, void* buffer, cell size);
/// One cell of a property's value; 0 if there is none.
cell of_cell(cell node, const char* name, unsigned index);
