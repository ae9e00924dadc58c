/*
 * Runs one of four workloads and reduces its results to a 32-bit checksum. The two written here
 * draw operands from next_random() and fold each result into a running sum with mix(). Operands
 * are adjusted before use so that division and shifts stay defined, and the block moves use
 * PowerPC string and multiple instructions on the guest but memmove elsewhere.
 */
#include "programs.h"

#include "workload.h"

static uint64_t state;

/// Of any length, so that short and long operands both occur.
static uint64_t next_random(void) {
    state = state * 6364136223846793005u + 1442695040888963407u;
    // The top six bits choose a shift of 0 to 63, which is in range for 64 bits.
    return (state ^ state >> 29) >> (state >> 58);
}

// Rotating before adding makes the order of the values count.
static uint64_t mix(uint64_t sum, uint64_t value) { return (sum << 7 | sum >> 57) * 31 + value; }

static uint64_t apply(unsigned operation, uint64_t a, uint64_t b) {
    // The final | 2 keeps signed_b from being zero: b = 0 gives 2.
    const int64_t signed_a = (int64_t)(b & 2 ? a : ~a), signed_b = (int64_t)(a & 2 ? b >> 1 : -(b >> 1)) | 2;
    switch (operation) {
    case 0: return a + b;
    case 1: return a - b;
    case 2: return a * b;
    case 3: return a / (b | 1) + a % (b | 1);
    case 4: return (uint64_t)(signed_a / signed_b) + (uint64_t)(signed_a % signed_b);
    case 5: return a << b % 64 ^ a >> b % 61;
    case 6: return (uint64_t)(signed_a >> b % 64);
    case 7: return (a < b) + 2 * (signed_a < signed_b) + 4 * (a == b) + 8 * ((int32_t)a >= (int32_t)b);
    case 8: return (uint64_t)((int64_t)(int32_t)a * (int32_t)b);
    case 9: return (uint64_t)((int32_t)a / 8 + (int32_t)b % 7 + (int8_t)a * (int16_t)b);
    case 10: return (uint32_t)a / ((uint32_t)b | 1) + __builtin_clzll(a | 1);
    default: return -a ^ __builtin_bswap64(b);
    }
}

static uint64_t narrow_and_wide(void) {
    uint64_t sum = 0;
    for (unsigned i = 0; i < 12000; i++) {
        // Drawn in its own statement because C leaves the order of evaluating arguments open, and
        // two draws in one call could swap.
        const uint64_t a = next_random();
        sum = mix(sum, apply(i % 12, a, next_random()));
    }
    return sum;
}

#ifdef __powerpc__
/// Moves up to 32 bytes through r5 to r12.
static void move_string(uint8_t* to, const uint8_t* from, uint32_t size) {
    // lswx takes its byte count from XER. The load finishes before the store starts, so
    // overlapping areas move as with memmove.
    __asm__ volatile("mtxer %2; lswx 5,0,%1; stswx 5,0,%0"
                     :
                     : "r"(to), "r"(from), "r"(size)
                     : "r5", "r6", "r7", "r8", "r9", "r10", "r11", "r12", "xer", "memory");
}

static void move_11_bytes(uint8_t* to, const uint8_t* from) {
    // "b" keeps r0 out, which as a base would mean zero.
    __asm__ volatile("lswi 5,%1,11; stswi 5,%0,11" : : "b"(to), "b"(from) : "r5", "r6", "r7", "memory");
}

static void move_4_words(uint8_t* to, const uint8_t* from) {
    __asm__ volatile("lmw 28,0(%1); stmw 28,0(%0)"
                     :
                     : "b"(to), "b"(from)
                     : "r28", "r29", "r30", "r31", "memory");
}
#else
static void move_string(uint8_t* to, const uint8_t* from, uint32_t size) {
    __builtin_memmove(to, from, size);
}
static void move_11_bytes(uint8_t* to, const uint8_t* from) { move_string(to, from, 11); }
static void move_4_words(uint8_t* to, const uint8_t* from) { move_string(to, from, 16); }
#endif

/// Moves at every alignment, around a page boundary.
static uint64_t block_moves(void) {
    static uint8_t pages[2 * 4096] __attribute__((aligned(4096)));
    uint8_t* const area = pages + 4096 - 64;
    uint64_t sum = 0;
    for (unsigned i = 0; i < 3000; i++) {
        area[i * 37 % 128] = (uint8_t)i;
        // An offset of at most 95 and a move of at most 32 bytes stay within the 128 bytes.
        uint8_t* const to = area + next_random() % 96;
        const uint8_t* const from = area + next_random() % 96;
        if (i % 3 == 0)
            move_string(to, from, i / 3 % 33);
        else if (i % 3 == 1)
            move_11_bytes(to, from);
        else
            move_4_words(to, from);
        for (unsigned k = 0; k < 128; k += 5)
            sum = mix(sum, area[k]);
    }
    // The buffer is static, so a later run must find it zeroed again to give the same checksum.
    for (unsigned i = 0; i < 128; i++)
        area[i] = 0;
    return sum;
}

uint32_t run_program(uint32_t program) {
    // Restarting the sequence makes the result independent of earlier runs.
    state = 1;
    if (program == INTEGER)
        return integer_workload(1);
    if (program == FLOATING)
        return floating_workload(1);
    const uint64_t sum = program == NARROW_AND_WIDE ? narrow_and_wide() : block_moves();
    return (uint32_t)(sum >> 32 ^ sum);
}
