// Ordinary freestanding C that gives the same checksum on the guest and on the host.
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/// A sort, a sieve, a CRC, a hash table and a matrix product over about 500 KiB.
uint32_t integer_workload(uint32_t rounds);

/// Heat flow on a grid and a numerical integration. The checksum takes only the leading bits of
/// the results, because the guest's rounding differs from the host's in the last place.
uint32_t floating_workload(uint32_t rounds);

#ifdef __cplusplus
}
#endif
