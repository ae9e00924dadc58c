// Taking a PowerPC exception, and the processor's external-interrupt input.
#pragma once

#include <cstdint>

namespace vexmir {

/// The physical address at which each exception's handler starts.
enum class Vector : std::uint32_t {
    MachineCheck = 0x200,
    DataStorage = 0x300,
    InstructionStorage = 0x400,
    External = 0x500,
    Program = 0x700,
    FloatingPointUnavailable = 0x800,
    Decrementer = 0x900,
    SystemCall = 0xc00,
    Trace = 0xd00,
    FloatingPointAssist = 0xe00,
};

/// Why a storage exception was taken: in DSISR for data, in SRR1 for instructions.
namespace StorageFault {
inline constexpr std::uint32_t NoEntry = 0x40000000;
inline constexpr std::uint32_t NoExecute = 0x10000000;
inline constexpr std::uint32_t Protection = 0x08000000;
inline constexpr std::uint32_t Store = 0x02000000;
} // namespace StorageFault

/// Why a program exception was taken, in SRR1.
namespace ProgramFault {
inline constexpr std::uint32_t Privileged = 0x00040000;
inline constexpr std::uint32_t Trap = 0x00020000;
inline constexpr std::uint32_t NextInstruction = 0x00010000; ///< SRR0 is past the culprit
} // namespace ProgramFault

/// Saves the state in SRR0 and SRR1, clears the MSR and makes the vector the next instruction.
/// The caller leaves the rest of its instruction undone. `address` is the DAR of a data fault.
bool ppc_exception(Vector vector, std::uint32_t flags = 0, std::uint32_t address = 0);

void ppc_raise_ext_exception();
void ppc_cancel_ext_exception();

} // namespace vexmir
