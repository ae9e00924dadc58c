// The decoder: from the instruction word in `gCPU.opcode` to its handler.
#pragma once

#include "cpu/ppc_state.h"

#include <array>

namespace vexmir {

using OpcodeHandler = void (*)();

/// By the top six bits of the instruction.
extern const std::array<OpcodeHandler, 64> ppc_opc_table_primary;

/// Fills the table of primary opcode 31. Call it before the processor runs.
void ppc_dec_init();

inline void ppc_exec_opc() { ppc_opc_table_primary[gCPU.opcode >> 26](); }

} // namespace vexmir
