// Branches, traps, and the instructions that work on the condition register.

#include "cpu/handlers.h"
#include "cpu/instruction.h"
#include "foundation/log.h"

namespace vexmir {
namespace {

constexpr Log log{"CPU/OPC"};

/// The BO field of a conditional branch.
namespace BranchOption {
// The bits combine: 0x0c branches if the condition bit is set and leaves CTR alone, while 0x10
// counts CTR down and branches until it reaches zero.
constexpr std::uint32_t IgnoreCondition = 0x10;
constexpr std::uint32_t IfTrue = 0x08;
constexpr std::uint32_t IgnoreCounter = 0x04;
constexpr std::uint32_t IfZero = 0x02;
} // namespace BranchOption

/// The TO field of a trap.
namespace TrapOption {
constexpr std::uint32_t Less = 0x10;
constexpr std::uint32_t Greater = 0x08;
constexpr std::uint32_t Equal = 0x04;
constexpr std::uint32_t Below = 0x02;
constexpr std::uint32_t Above = 0x01;
} // namespace TrapOption

bool cr_bit(std::uint32_t n) { return gCPU.cr << n >> 31; }

/// Counts CTR down, if the instruction uses it at all.
bool counter_allows(Instruction op) {
    if (op.BO() & BranchOption::IgnoreCounter) [[likely]]
        return true;
    // The count comes before the test, so a CTR of 1 ends a loop, while a CTR of 0 wraps to
    // 0xffffffff and the branch is still allowed.
    --gCPU.ctr;
    return op.BO() & BranchOption::IfZero ? gCPU.ctr == 0 : gCPU.ctr != 0;
}

bool condition_allows(Instruction op) {
    if (op.BO() & BranchOption::IgnoreCondition)
        return true;
    return cr_bit(op.BI()) == bool(op.BO() & BranchOption::IfTrue);
}

void jump(Instruction op, std::uint32_t displacement) {
    if (op.AA()) [[unlikely]]
        gCPU.next_pc = displacement;
    else
        gCPU.next_pc = gCPU.pc + displacement;
}

/// The link register is set whether or not the branch is taken.
void link(Instruction op) {
    if (op.LK()) [[unlikely]]
        gCPU.lr = gCPU.pc + 4;
}

void trap_on(std::uint32_t a, std::uint32_t b) {
    using namespace TrapOption;
    const bool less = static_cast<std::int32_t>(a) < static_cast<std::int32_t>(b);
    // Unequal operands yield one signed and one unsigned relation: 0xffffffff against 1 is Less
    // and Above, 0x11. The trap is taken if TO names at least one of them, so a TO of 0 never
    // traps.
    const std::uint32_t relations = a == b ? Equal : (less ? Less : Greater) | (a < b ? Below : Above);
    if (relations & current().TO())
        ppc_exception(Vector::Program, ProgramFault::Trap);
}

bool crbA() { return cr_bit(current().crbA()); }
bool crbB() { return cr_bit(current().crbB()); }

void set_crbD(bool value) {
    const std::uint32_t mask = bit_mask(current().crbD());
    gCPU.cr = (gCPU.cr & ~mask) | (value ? mask : 0);
}

} // namespace

void ppc_opc_bx() {
    const Instruction op = current();
    jump(op, op.LI());
    link(op);
}

void ppc_opc_bcx() {
    const Instruction op = current();
    link(op);
    // The counter has to be asked first: `&&` would otherwise skip the countdown whenever the
    // condition fails.
    if (counter_allows(op) && condition_allows(op))
        jump(op, op.BD());
}

void ppc_opc_bclrx() {
    const Instruction op = current();
    // LR is the target here, so it must be read before `link` overwrites it. The low two bits are
    // dropped to keep the address word-aligned.
    if (counter_allows(op) && condition_allows(op))
        gCPU.next_pc = gCPU.lr & ~3U;
    link(op);
}

void ppc_opc_bcctrx() {
    const Instruction op = current();
    // CTR holds the target, so it is not counted down, whatever BO says.
    if (condition_allows(op))
        gCPU.next_pc = gCPU.ctr & ~3U;
    link(op);
}

void ppc_opc_tw() { trap_on(gpr(current().rA()), gpr(current().rB())); }
void ppc_opc_twi() { trap_on(gpr(current().rA()), current().SIMM()); }

void ppc_opc_crand() { set_crbD(crbA() && crbB()); }
void ppc_opc_crandc() { set_crbD(crbA() && !crbB()); }
// With crbA equal to crbB this sets the bit regardless of its old value; `crxor` clears it in the
// same way.
void ppc_opc_creqv() { set_crbD(crbA() == crbB()); }
void ppc_opc_crnand() { set_crbD(!(crbA() && crbB())); }
void ppc_opc_crnor() { set_crbD(!(crbA() || crbB())); }
void ppc_opc_cror() { set_crbD(crbA() || crbB()); }
void ppc_opc_crorc() { set_crbD(crbA() || !crbB()); }
void ppc_opc_crxor() { set_crbD(crbA() != crbB()); }

// The source field is read before the target is written, so the other seven fields are untouched
// and both numbers may be equal.
void ppc_opc_mcrf() { set_field(gCPU.cr, current().crfD(), get_field(gCPU.cr, current().crfS())); }
void ppc_opc_mfcr() { gpr(current().rD()) = gCPU.cr; }
// The top bit of FXM, 0x80, selects cr0, and the lowest selects cr7.
void ppc_opc_mtcrf() { copy_fields(gCPU.cr, gpr(current().rS()), current().FXM()); }
void ppc_opc_mcrxr() { log.fatal("mcrxr unimplemented.\n"); }

} // namespace vexmir
