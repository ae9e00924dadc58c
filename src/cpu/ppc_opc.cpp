// System instructions: the MSR, segment registers, the system call, caches and the FPSCR.

#include "cpu/ppc_opc.h"

#include "cpu/device_seam.h"
#include "cpu/handlers.h"
#include "cpu/instruction.h"
#include "cpu/ppc_cpu.h"
#include "cpu/ppc_mmu.h"
#include "cpu/translation.h"
#include "foundation/log.h"

namespace vexmir {
namespace {

constexpr Log log{"CPU/OPC"};
constexpr Log cpu_log{"CPU/CPU"};

/// Reserved bits that a guest may set, to no effect.
constexpr std::uint32_t kToleratedMsrBits = 0x48000000;
constexpr std::uint32_t kSupportedMsrBits = kToleratedMsrBits | Msr::VEC | Msr::POW | Msr::EE | Msr::PR |
                                            Msr::FP | Msr::ME | Msr::FE0 | Msr::SE | Msr::FE1 | Msr::IR |
                                            Msr::DR | Msr::RI;

// With these in r3 and r4, a system call goes to the graphics card.
constexpr std::uint32_t kVideoCallR3 = 0x113724fa;
constexpr std::uint32_t kVideoCallR4 = 0x77810f9b;

void read_privileged(std::uint32_t value) {
    if (privileged())
        gpr(current().rD()) = value;
}

void move_to_segment(std::uint32_t segment) {
    if (!privileged())
        return;
    gCPU.sr[segment] = gpr(current().rS());
    forget_decoded_segments();
}

/// The code page is the only translation that is remembered.
void flush_translations() {
    if (privileged())
        ppc_mmu_tlb_invalidate();
}

void refuse_record_form(const char* mnemonic) {
    if (current().Rc())
        log.fatal("%s. unimplemented.\n", mnemonic);
}

/// The bit that mtfsb0 and mtfsb1 change; they cannot reach the two summary bits.
std::uint32_t fpscr_bit() { return bit_mask(current().crbD()) & ~(Fpscr::FEX | Fpscr::VX); }

} // namespace

void ppc_set_msr(std::uint32_t value) {
    ppc_mmu_tlb_invalidate();
    if (value & Msr::SE) {
        ppc_request_singlestep("");
        cpu_log.warning("MSR[SE] (singlestep enable) set, but compiled w/o SE support.\n");
    }
    if (const std::uint32_t unsupported = value & ~kSupportedMsrBits)
        cpu_log.fatal("unsupported bits in MSR set: %08x @%08x\n", unsupported, gCPU.pc);
    if ((value ^ gCPU.msr) & (Msr::DR | Msr::PR))
        forget_decoded_segments();
    gCPU.msr = value & ~Msr::POW;
}

void ppc_opc_mfmsr() { read_privileged(gCPU.msr); }

void ppc_opc_mtmsr() {
    if (privileged())
        ppc_set_msr(gpr(current().rS()));
}

void ppc_opc_rfi() {
    if (!privileged())
        return;
    // The rest of SRR1 tells why the exception was taken.
    ppc_set_msr(gCPU.srr1 & Msr::Saved);
    gCPU.next_pc = gCPU.srr0 & ~3U;
}

void ppc_opc_sc() {
    if (gpr(3) == kVideoCallR3 && gpr(4) == kVideoCallR4)
        gcard_osi();
    else
        ppc_exception(Vector::SystemCall);
}

void ppc_opc_mfsr() { read_privileged(gCPU.sr[current().SR()]); }
void ppc_opc_mtsr() { move_to_segment(current().SR()); }
void ppc_opc_mfsrin() { read_privileged(gCPU.sr[segment_of(gpr(current().rB()))]); }
void ppc_opc_mtsrin() { move_to_segment(segment_of(gpr(current().rB()))); }

void ppc_opc_tlbia() { flush_translations(); }
void ppc_opc_tlbie() { flush_translations(); }
void ppc_opc_tlbsync() { flush_translations(); }

// There are no caches, and every access completes before the next begins.
void ppc_opc_dcbf() {}
void ppc_opc_dcbi() { privileged(); }
void ppc_opc_dcbst() {}
void ppc_opc_dcbt() {}
void ppc_opc_dcbtst() {}
void ppc_opc_icbi() {}
void ppc_opc_eieio() {}
void ppc_opc_isync() {}
void ppc_opc_sync() {}

void ppc_opc_eciwx() { log.fatal("eciwx unimplemented.\n"); }
void ppc_opc_ecowx() { log.fatal("ecowx unimplemented.\n"); }
void ppc_opc_mcrfs() { log.fatal("mcrfs unimplemented.\n"); }

void ppc_opc_mffsx() {
    fpr(current().rD()) = gCPU.fpscr;
    refuse_record_form("mffs");
}

void ppc_opc_mtfsb0x() {
    gCPU.fpscr &= ~fpscr_bit();
    refuse_record_form("mtfsb0");
}

void ppc_opc_mtfsb1x() {
    gCPU.fpscr |= fpscr_bit();
    refuse_record_form("mtfsb1");
}

void ppc_opc_mtfsfx() {
    copy_fields(gCPU.fpscr, fpr(current().rB()), current().FM());
    refuse_record_form("mtfsf");
}

void ppc_opc_mtfsfix() {
    set_field(gCPU.fpscr, current().crfD(), current().IMM());
    refuse_record_form("mtfsfi");
}

} // namespace vexmir
