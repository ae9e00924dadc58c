// Fetching and executing instructions, guest time, and the delivery of interrupts.

#include "cpu/debugger_seam.h"
#include "cpu/device_seam.h"
#include "cpu/ppc_cpu.h"
#include "cpu/ppc_dec.h"
#include "cpu/ppc_exc.h"
#include "cpu/ppc_memory.h"
#include "cpu/ppc_mmu.h"
#include "cpu/straight_run.h"
#include "cpu/translation.h"
#include "foundation/endianess.h"
#include "foundation/format.h"
#include "foundation/log.h"

#include <algorithm>

namespace vexmir {
namespace {

constexpr Log log{"CPU/CPU"};

// In instructions.
constexpr std::uint32_t kPollInterval = 0x40000;
constexpr std::uint32_t kStatusInterval = 0x100000;

/// What the decrementer reads just after it has passed zero.
constexpr std::uint32_t kDecrementerExpired = 0xffffffff;

/// Loads `opcode` from `pc`. False if that faulted, which leaves the vector in `next_pc`.
bool fetch() {
    gCPU.next_pc = gCPU.pc + 4;
    const std::uint32_t page = gCPU.pc & ~kGuestPageMask;
    if (page != gCPU.code_page_ea) {
        const AccessResult result = ppc_direct_effective_memory_handle_code(page, gCPU.code_page_host);
        if (result == kAccessFaulted)
            return false;
        if (result == kAccessImpossible)
            log.fatal("?\n");
        gCPU.code_page_ea = page;
    }
    gCPU.opcode = load_be<std::uint32_t>(gCPU.code_page_host + (gCPU.pc & kGuestPageMask));
    return true;
}

void offer_to_debugger() {
    if (gCPU.pc == gBreakpoint)
        gSinglestep = true;
    if (gCPU.pc == gBreakpoint2)
        ppc_request_singlestep("breakpoint 2");
    if (gSinglestep) {
        debugger_enter();
        forget_decoded_segments();
    }
}

bool event_is_due() { return gCPU.exception_pending && (gCPU.stop_pending || (gCPU.msr & Msr::EE)); }

/// Offsets into the code page.
struct Stretch {
    std::uint32_t begin = 0;
    std::uint32_t end = 0;
};

/// The addresses around `pc` that may follow the fetched instruction with no further checks.
Stretch unwatched_stretch() {
    const std::uint32_t here = gCPU.pc & kGuestPageMask;
    if (gSinglestep || event_is_due() || gCPU.pc - here != gCPU.code_page_ea)
        return {};

    Stretch stretch{0, kGuestPageSize};
    for (const std::uint32_t breakpoint : {gBreakpoint, gBreakpoint2}) {
        const std::uint32_t offset = breakpoint - gCPU.code_page_ea;
        if (offset <= here)
            stretch.begin = std::max(stretch.begin, offset + 1);
        else
            stretch.end = std::min(stretch.end, offset);
    }
    return stretch;
}

/// Executes the fetched instruction and those after it, at most `limit` in all, and gives their
/// number. `pc` is left at the last of them.
[[gnu::noinline]] std::uint32_t run_straight(std::uint32_t limit) {
    const Stretch stretch = unwatched_stretch();
    const std::uint32_t first = gCPU.code_page_ea + stretch.begin;
    const std::uint8_t* const code = gCPU.code_page_host + stretch.begin;
    gCPU.straight_run_size = stretch.end - stretch.begin;

    for (std::uint32_t left = limit;;) {
        ppc_exec_opc();
        ++gCPU.tb;
        --gCPU.dec;

        const std::uint32_t pc = gCPU.next_pc;
        if (--left == 0 || pc - first >= gCPU.straight_run_size) [[unlikely]]
            return limit - left;
        gCPU.pc = pc;
        gCPU.next_pc = pc + 4;
        gCPU.opcode = load_be<std::uint32_t>(code + (pc - first));
    }
}

/// How many instructions may run before a poll is due or the decrementer expires.
std::uint32_t instructions_to_next_event(std::uint32_t executed) {
    const std::uint32_t to_poll = kPollInterval - executed % kPollInterval;
    return std::min(to_poll - 1, gCPU.dec) + 1;
}

void raise_timed_events(std::uint32_t executed) {
    if (gCPU.dec == kDecrementerExpired)
        gCPU.exception_pending = gCPU.dec_pending = true;
    if (executed % kPollInterval != 0)
        return;
    if (pic_check_interrupt())
        gCPU.exception_pending = gCPU.ext_pending = true;
    if (executed % kStatusInterval == 0)
        kz_printf("@%08x (%d ops) dec: %08x lr: %08x\r", gCPU.pc, executed, gCPU.dec, gCPU.lr);
}

void acknowledge(bool& event) {
    event = false;
    gCPU.exception_pending = gCPU.ext_pending || gCPU.dec_pending || gCPU.stop_pending;
}

/// An external interrupt goes before the decrementer, which then waits until EE is set again.
void deliver_interrupt() {
    const MutexLock lock(exception_mutex);
    if (!gCPU.ext_pending && !gCPU.dec_pending)
        log.fatal("no interrupt, but signaled?!\n");
    ppc_exception(gCPU.ext_pending ? Vector::External : Vector::Decrementer);
    acknowledge(gCPU.ext_pending ? gCPU.ext_pending : gCPU.dec_pending);
    gCPU.pc = gCPU.next_pc;
}

} // namespace

void ppc_run() {
    debugger_create();
    log.info("execution started at %08x\n", gCPU.pc);
    ppc_mmu_tlb_invalidate();
    forget_decoded_segments();

    for (std::uint32_t executed = 0;;) {
        if (!fetch()) {
            gCPU.pc = gCPU.next_pc;
            continue;
        }
        offer_to_debugger();
        executed += run_straight(instructions_to_next_event(executed));
        raise_timed_events(executed);
        gCPU.pc = gCPU.next_pc;

        if (!event_is_due())
            continue;
        if (gCPU.stop_pending)
            return acknowledge(gCPU.stop_pending);
        deliver_interrupt();
    }
}

} // namespace vexmir
