/*
 * Enters exceptions by rewriting the processor state. The vector selects the resume address and
 * cause bits, then a shared tail saves them and redirects execution. Raising or cancelling an
 * external interrupt is passed on to the atomic functions.
 */
#include "cpu/ppc_exc.h"

#include "cpu/ppc_cpu.h"
#include "cpu/ppc_mmu.h"
#include "cpu/translation.h"
#include "foundation/log.h"

namespace vexmir {
namespace {

constexpr Log log{"CPU/EXC"};

} // namespace

bool ppc_exception(Vector vector, std::uint32_t flags, std::uint32_t address) {
    // By default the instruction at pc runs again on return; a system call, or a program exception
    // flagged NextInstruction, resumes after it.
    std::uint32_t resume_at = gCPU.pc;
    std::uint32_t cause = 0;

    switch (vector) {
    case Vector::MachineCheck:
        if (!(gCPU.msr & Msr::ME))
            log.fatal("machine check exception and MSR[ME]=0.\n");
        cause = Msr::RI;
        break;
    case Vector::DataStorage:
        gCPU.dar = address;
        gCPU.dsisr = flags;
        break;
    case Vector::InstructionStorage:
        if (gCPU.pc == 0) {
            log.warning("pc == 0 in ISI\n");
            ppc_request_singlestep("");
        }
        cause = flags;
        break;
    case Vector::Program:
        if (flags & ProgramFault::NextInstruction)
            resume_at = gCPU.next_pc;
        cause = flags;
        break;
    case Vector::SystemCall: resume_at = gCPU.next_pc; break;
    case Vector::External:
    case Vector::FloatingPointUnavailable:
    case Vector::Decrementer:
    case Vector::Trace:
    case Vector::FloatingPointAssist: break;
    default: log.fatal("unknown\n");
    }

    gCPU.srr0 = resume_at;
    // The old MSR has to be saved before it is cleared below.
    gCPU.srr1 = (gCPU.msr & Msr::Saved) | cause;
    // Clearing the MSR turns address translation off, so cached mappings must go.
    ppc_mmu_tlb_invalidate();
    forget_decoded_segments();
    gCPU.msr = 0;
    gCPU.next_pc = static_cast<std::uint32_t>(vector);
    return true;
}

void ppc_raise_ext_exception() { ppc_cpu_atomic_raise_ext_exception(); }
void ppc_cancel_ext_exception() { ppc_cpu_atomic_cancel_ext_exception(); }

} // namespace vexmir
