/*
 * Each round relaxes a heated grid and integrates a rational function, both with a parameter that
 * grows by 0.37 a round. The leading bits of the two results are folded into the checksum in turn,
 * so their order counts. The grid is static but refilled on each call, so no round depends on an
 * earlier one.
 */
#include "workload.h"

enum { GRID = 64, SWEEPS = 40, STRIPS = 50000 };

/// The sign, the exponent and 20 bits of the fraction.
static uint32_t leading_bits(double value) {
    const union {
        double value;
        uint64_t bits;
    } number = {value};
    return (uint32_t)(number.bits >> 32);
}

static double heat_flow(double edge) {
    static double grid[GRID][GRID];
    for (int y = 0; y < GRID; y++) {
        for (int x = 0; x < GRID; x++)
            grid[y][x] = x == 0 || y == 0 ? edge : 0.3;
    }

    double total = 0;
    for (int sweep = 0; sweep < SWEEPS; sweep++) {
        for (int y = 1; y < GRID - 1; y++) {
            for (int x = 1; x < GRID - 1; x++) {
                const double around = grid[y - 1][x] + grid[y + 1][x] + grid[y][x - 1] + grid[y][x + 1];
                // The update is in place, so later points see new neighbours. A point keeps 0.16
                // of its value and takes 0.21 from each neighbour. These weights sum to 1, which
                // keeps the values bounded.
                grid[y][x] += 0.21 * (around - 4 * grid[y][x]);
                total += grid[y][x];
            }
        }
    }
    return total;
}

/// The area under a rational function from 0 to `limit`.
static double integral(double limit) {
    const double width = limit / STRIPS;
    // Starts half a strip in, to sample each strip at its middle.
    double area = 0, x = width / 2;
    for (int i = 0; i < STRIPS; i++, x += width)
        area += width * ((0.7 * x - 1.3) * x + 4) / (1 + x * x);
    return area;
}

uint32_t floating_workload(uint32_t rounds) {
    uint32_t checksum = 0;
    for (double parameter = 1.1; rounds--; parameter += 0.37)
        checksum =
            (checksum * 33 + leading_bits(heat_flow(parameter))) * 33 + leading_bits(integral(parameter));
    return checksum;
}
