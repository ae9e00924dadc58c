// Reaching device registers.
#pragma once

#include <stdint.h>

/// PCI I/O port n lies at this address plus n.
#define PCI_IO_SPACE 0xfe000000u

/// Maps the devices one to one with two data BATs: 256 MiB of PCI memory, which holds Mac I/O and
/// the framebuffer, and 16 MiB of PCI I/O and configuration space.
static inline void map_devices(void) {
    enum { UNCACHED_READ_WRITE = 0x2a, SUPERVISOR_256M = 0x1ffe, SUPERVISOR_16M = 0x01fe };
    const uint32_t memory = 0x80000000, ports = PCI_IO_SPACE;
    __asm__ volatile("mtdbatl 1,%0; mtdbatu 1,%1; mtdbatl 2,%2; mtdbatu 2,%3; isync"
                     :
                     : "r"(memory | UNCACHED_READ_WRITE), "r"(memory | SUPERVISOR_256M),
                       "r"(ports | UNCACHED_READ_WRITE), "r"(ports | SUPERVISOR_16M)
                     : "memory");
}

/// Keeps memory accesses on their side of a register access.
static inline void io_barrier(void) { __asm__ volatile("eieio" ::: "memory"); }

static inline uint8_t read8(uint32_t address) {
    const uint8_t value = *(volatile uint8_t*)address;
    io_barrier();
    return value;
}

static inline void write8(uint32_t address, uint8_t value) {
    io_barrier();
    *(volatile uint8_t*)address = value;
}

static inline uint32_t read32_le(uint32_t address) {
    const uint32_t value = __builtin_bswap32(*(volatile uint32_t*)address);
    io_barrier();
    return value;
}

static inline void write32_le(uint32_t address, uint32_t value) {
    io_barrier();
    *(volatile uint32_t*)address = __builtin_bswap32(value);
}
