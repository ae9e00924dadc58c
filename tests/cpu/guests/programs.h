// C programs that give the same checksum on the guest and on the host.
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

enum Program { INTEGER, FLOATING, NARROW_AND_WIDE, BLOCK_MOVES, PROGRAM_COUNT };

uint32_t run_program(uint32_t program);

#ifdef __cplusplus
}
#endif
