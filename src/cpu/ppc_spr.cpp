// Moves from and to the special-purpose registers and the time base.

#include "cpu/handlers.h"
#include "cpu/instruction.h"
#include "cpu/ppc_cpu.h"
#include "cpu/ppc_mmu.h"
#include "cpu/straight_run.h"
#include "foundation/log.h"

namespace vexmir {
namespace {

constexpr Log log{"CPU/OPC"};

enum Spr : std::uint32_t {
    XER = 1,
    LR = 8,
    CTR = 9,
    DSISR = 18,
    DAR = 19,
    DEC = 22,
    SDR1 = 25,
    SRR0 = 26,
    SRR1 = 27,
    TBL = 268,
    TBU = 269,
    SPRG0 = 272,
    // Must stay consecutive: plain_register takes the distance from SPRG0 as an index.
    SPRG1,
    SPRG2,
    SPRG3,
    EAR = 282,
    PVR = 287,
    IBAT0U = 528, ///< the first of four pairs, upper before lower
    DBAT0U = 536,
    DBAT3L = 543,
    HID0 = 1008,
    HID1 = 1009,
    IABR = 1010,
    DABR = 1013,
    L2CR = 1017,
    ICTC = 1019,
    THRM1 = 1020,
    THRM2,
    THRM3,
};

// These need no privilege. Null tells the caller to go on to the supervisor registers, where
// privilege is checked.
std::uint32_t* user_register(std::uint32_t spr) {
    switch (spr) {
    case XER: return &gCPU.xer;
    case LR: return &gCPU.lr;
    case CTR: return &gCPU.ctr;
    default: return nullptr;
    }
}

/// The supervisor's registers that simply hold what is written.
std::uint32_t* plain_register(std::uint32_t spr) {
    switch (spr) {
    case SRR0: return &gCPU.srr0;
    case SRR1: return &gCPU.srr1;
    case SPRG0:
    case SPRG1:
    case SPRG2:
    case SPRG3: return &gCPU.sprg[spr - SPRG0];
    case HID0: return &gCPU.hid[0];
    // Null also stands for registers whose writes need more than a store, such as DEC, SDR1 and
    // the BATs.
    default: return nullptr;
    }
}

constexpr bool is_bat(std::uint32_t spr) { return spr >= IBAT0U && spr <= DBAT3L; }
constexpr bool is_upper_bat(std::uint32_t spr) { return spr % 2 == 0; }
// For 541, (541 - 528) / 2 = 6 and 6 % 4 = 2; being odd and not below DBAT0U, it is the lower half
// of data BAT 2.
constexpr unsigned bat_number(std::uint32_t spr) { return (spr - IBAT0U) / 2 % 4; }

// Good for reading either half, but for writing only the lower one: storing an upper half through
// it would leave the address mask of the old value in place.
std::uint32_t& bat_register(std::uint32_t spr) {
    if (spr >= DBAT0U)
        return (is_upper_bat(spr) ? gCPU.dbatu : gCPU.dbatl)[bat_number(spr)];
    return (is_upper_bat(spr) ? gCPU.ibatu : gCPU.ibatl)[bat_number(spr)];
}

void write_bat(std::uint32_t spr, std::uint32_t value) {
    // No mask is derived from a lower half, so a bare store is enough.
    if (!is_upper_bat(spr))
        bat_register(spr) = value;
    else if (spr >= DBAT0U)
        ppc_mmu_set_dbatu(bat_number(spr), value);
    else
        ppc_mmu_set_ibatu(bat_number(spr), value);
}

void read_other_register(Instruction op, std::uint32_t& value) {
    switch (op.SPR()) {
    case DSISR: value = gCPU.dsisr; break;
    case DAR: value = gCPU.dar; break;
    case DEC: value = gCPU.dec; break;
    case SDR1: value = gCPU.sdr1; break;
    case EAR: value = gCPU.ear; break;
    case PVR: value = gCPU.pvr; break;
    case HID1:
        log.warning("read from spr %d:%d (HID1) not supported!\n", op.sprLow(), op.sprHigh());
        // HID1 gives the stored value despite the warning, whereas L2CR and ICTC read as zero.
        value = gCPU.hid[1];
        break;
    case L2CR:
        log.warning("read from spr %d:%d (L2CR) not supported! (from %08x)\n", op.sprLow(), op.sprHigh(),
                    gCPU.pc);
        value = 0;
        break;
    case ICTC:
        log.warning("read from spr %d:%d (ICTC) not supported!\n", op.sprLow(), op.sprHigh());
        value = 0;
        break;
    case THRM1:
    case THRM2:
    case THRM3: value = 0; break;
    // `value` is not assigned, so the target register keeps what it had.
    default: ppc_request_singlestep("invalid mfspr\n");
    }
}

void write_other_register(Instruction op, std::uint32_t value) {
    constexpr const char* kUnsupported = "write(%08x) to spr %d:%d (%s) not supported!\n";
    switch (op.SPR()) {
    case DEC:
        gCPU.dec = value;
        // This extra step is why DEC is not among the plain registers.
        end_straight_run();
        break;
    case SDR1:
        // A refused table leaves the old one installed, but the guest would go on as if it had
        // switched, so the process ends.
        if (!ppc_mmu_set_sdr1(value, true))
            log.fatal("cannot set sdr1\n");
        break;
    // log.fatal does not return, so neither this case nor the next falls through.
    case IABR: log.fatal(kUnsupported, value, op.sprLow(), op.sprHigh(), "IABR");
    case DABR: log.fatal(kUnsupported, value, op.sprLow(), op.sprHigh(), "DABR");
    case ICTC: log.warning(kUnsupported, value, op.sprLow(), op.sprHigh(), "ICTC"); break;
    // Dropped without a message, in keeping with reads of these registers, which give zero.
    case THRM1:
    case THRM2:
    case THRM3: break;
    default: ppc_request_singlestep("unknown mtspr\n");
    }
}

// Out of line, so that the moves of LR around every call stay short.

[[gnu::noinline]] void read_supervisor_register(Instruction op, std::uint32_t& value) {
    // Checked before the number is looked at, so an unprivileged read leaves the target register
    // alone, whichever register it names.
    if (!privileged())
        return;
    if (const std::uint32_t* reg = plain_register(op.SPR()))
        value = *reg;
    else if (is_bat(op.SPR()))
        value = bat_register(op.SPR());
    else
        read_other_register(op, value);
}

[[gnu::noinline]] void write_supervisor_register(Instruction op, std::uint32_t value) {
    if (!privileged())
        return;
    // The order is free of overlap: no plain register has a number in the BAT range, and what
    // neither test claims goes to the switch.
    if (std::uint32_t* reg = plain_register(op.SPR()))
        *reg = value;
    else if (is_bat(op.SPR()))
        write_bat(op.SPR(), value);
    else
        write_other_register(op, value);
}

} // namespace

void ppc_opc_mfspr() {
    const Instruction op = current();
    // Tried first, so that XER, LR and CTR skip the privilege check and the out-of-line call.
    if (const std::uint32_t* reg = user_register(op.SPR()))
        gpr(op.rD()) = *reg;
    else
        read_supervisor_register(op, gpr(op.rD()));
}

void ppc_opc_mtspr() {
    const Instruction op = current();
    if (std::uint32_t* reg = user_register(op.SPR()))
        *reg = gpr(op.rS());
    else
        write_supervisor_register(op, gpr(op.rS()));
}

void ppc_opc_mftb() {
    const Instruction op = current();
    switch (op.SPR()) {
    // The assignment keeps the low 32 bits: a time base of 0x100000005 reads as 5 here and as 1
    // through TBU. Neither read needs privilege.
    case TBL: gpr(op.rD()) = gCPU.tb; break;
    case TBU: gpr(op.rD()) = gCPU.tb >> 32; break;
    default: ppc_request_singlestep("unknown mftb\n");
    }
}

} // namespace vexmir
