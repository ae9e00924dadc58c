/*
 * Runs five integer kernels in a fixed order and folds each result into one checksum. Four of them
 * draw their data from a shared generator, whose state carries on from kernel to kernel and from
 * round to round. Changing the order, or the number of values a kernel draws, therefore changes
 * the checksum. The large arrays are static, which keeps them off the stack.
 */
#include "workload.h"

enum {
    SORT_COUNT = 16384,
    SIEVE_SIZE = 131072,
    CRC_SIZE = 65536,
    HASH_BITS = 14,
    HASH_SLOTS = 1 << HASH_BITS,
    HASH_KEYS = 12000,
    MATRIX_ORDER = 64,
};

static uint32_t seed;

// A xorshift generator. Its state must never be 0, since every later value would then be 0 too.
// From any other state it cannot get there.
static uint32_t next_random(void) {
    seed ^= seed << 13;
    seed ^= seed >> 17;
    seed ^= seed << 5;
    return seed;
}

static void quicksort(uint32_t* values, int low, int high) {
    // Only the left part is sorted by recursion. The loop goes on with the right part, which saves
    // a call.
    while (low < high) {
        const uint32_t pivot = values[low + (high - low) / 2];
        int i = low, j = high;
        while (i <= j) {
            // Neither scan checks the bounds: at first the pivot itself stops it, and after a swap
            // the values already exchanged do.
            while (values[i] < pivot)
                i++;
            while (values[j] > pivot)
                j--;
            if (i <= j) {
                const uint32_t value = values[i];
                values[i++] = values[j];
                values[j--] = value;
            }
        }
        quicksort(values, low, j);
        low = i;
    }
}

static uint32_t sort(void) {
    static uint32_t values[SORT_COUNT];
    for (int i = 0; i < SORT_COUNT; i++)
        values[i] = next_random();
    quicksort(values, 0, SORT_COUNT - 1);

    uint32_t sum = 0;
    for (int i = 0; i < SORT_COUNT; i++)
        sum = sum * 31 + values[i];
    return sum;
}

static uint32_t sieve(void) {
    static uint8_t is_prime[SIEVE_SIZE];
    for (int i = 0; i < SIEVE_SIZE; i++)
        is_prime[i] = 1;

    uint32_t sum = 0;
    for (int i = 2; i < SIEVE_SIZE; i++) {
        if (!is_prime[i])
            continue;
        sum += i;
        // Twice `i` stays below 262144, so the sum cannot overflow.
        for (int multiple = 2 * i; multiple < SIEVE_SIZE; multiple += i)
            is_prime[multiple] = 0;
    }
    return sum;
}

static uint32_t crc(void) {
    static uint32_t table[256];
    static uint8_t data[CRC_SIZE];
    for (uint32_t i = 0; i < 256; i++) {
        uint32_t entry = i;
        for (int bit = 0; bit < 8; bit++)
            entry = entry & 1 ? entry >> 1 ^ 0xedb88320 : entry >> 1;
        table[i] = entry;
    }
    for (int i = 0; i < CRC_SIZE; i++)
        data[i] = (uint8_t)next_random();

    // The remainder starts with all bits set and is inverted at the end, as usual for CRC-32.
    uint32_t remainder = 0xffffffff;
    for (int i = 0; i < CRC_SIZE; i++)
        remainder = table[(remainder ^ data[i]) & 0xff] ^ remainder >> 8;
    return ~remainder;
}

static struct slot {
    uint32_t key; ///< 0 while the slot is free
    uint32_t count;
} slots[HASH_SLOTS];

static struct slot* find_slot(uint32_t key) {
    // The top 14 bits of the product choose the slot, so neighbouring keys land far apart. Key 1
    // gives 2654435761 >> 18 = 10125.
    uint32_t index = key * 2654435761u >> (32 - HASH_BITS);
    // The search ends only at the key or at a free slot. At most 12000 of the 16384 slots are ever
    // taken, so there is one.
    while (slots[index].key != 0 && slots[index].key != key)
        index = (index + 1) % HASH_SLOTS;
    return &slots[index];
}

static uint32_t hash_table(void) {
    for (int i = 0; i < HASH_SLOTS; i++)
        slots[i].key = slots[i].count = 0;
    for (int i = 0; i < HASH_KEYS; i++) {
        // Adding 1 keeps the key from being 0, which marks a free slot.
        const uint32_t key = next_random() % 100000 + 1;
        struct slot* slot = find_slot(key);
        slot->key = key;
        slot->count++;
    }

    uint32_t hits = 0;
    // A key that was never stored leads to a free slot, whose count of 0 adds nothing.
    for (int i = 0; i < 2 * HASH_KEYS; i++)
        hits += find_slot(next_random() % 100000 + 1)->count;
    return hits;
}

static uint32_t matrix_product(void) {
    static uint32_t a[MATRIX_ORDER][MATRIX_ORDER], b[MATRIX_ORDER][MATRIX_ORDER];
    static uint32_t product[MATRIX_ORDER][MATRIX_ORDER];
    for (int i = 0; i < MATRIX_ORDER; i++) {
        for (int j = 0; j < MATRIX_ORDER; j++) {
            a[i][j] = next_random();
            b[i][j] = next_random();
        }
    }
    for (int i = 0; i < MATRIX_ORDER; i++) {
        for (int j = 0; j < MATRIX_ORDER; j++) {
            uint32_t sum = 0;
            for (int k = 0; k < MATRIX_ORDER; k++)
                sum += a[i][k] * b[k][j];
            product[i][j] = sum;
        }
    }

    uint32_t sum = 0;
    for (int i = 0; i < MATRIX_ORDER; i++) {
        for (int j = 0; j < MATRIX_ORDER; j++)
            sum = sum * 31 + product[i][j];
    }
    return sum;
}

uint32_t integer_workload(uint32_t rounds) {
    static uint32_t (*const kernels[])(void) = {sort, sieve, crc, hash_table, matrix_product};
    uint32_t checksum = 0;
    // Starting again from 1 makes the result depend on `rounds` alone, however often this is
    // called.
    seed = 1;
    while (rounds--) {
        for (unsigned i = 0; i < sizeof kernels / sizeof *kernels; i++)
            checksum = checksum * 33 + kernels[i]();
    }
    return checksum;
}
