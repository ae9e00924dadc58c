/*
 * Holds the processor's global state, resets it and records the events that interrupt the guest.
 * An event sets its own flag and the shared `exception_pending` under `exception_mutex`, then ends
 * the straight run. `cpu_init_config` has to come before `cpu_init`, which reads the key it
 * declares, and `cpu_init` before the first event, since it creates the mutex.
 */
#include "cpu/ppc_cpu.h"

#include "config/config_parser.h"
#include "cpu/straight_run.h"
#include "foundation/format.h"

#include <cstdarg>
#include <iterator>

namespace vexmir {
namespace {

constexpr const char* kPvrKey = "cpu_pvr";
constexpr int kDefaultPvr = 0x00088302;

/// Spreads the segments' entries over the page table.
constexpr std::uint32_t kInitialVsidStep = 0x2aa;

void raise(bool& event) {
    const MutexLock lock(exception_mutex);
    event = true;
    gCPU.exception_pending = true;
    end_straight_run();
}

} // namespace

ppc_cpu_state gCPU;
sys_mutex_handle exception_mutex;
std::uint32_t gBreakpoint;
std::uint32_t gBreakpoint2;
bool gSinglestep;

void cpu_init_config() { gConfig->acceptConfigEntryIntDef(kPvrKey, kDefaultPvr); }

bool cpu_init() {
    gCPU = {};
    gCPU.pvr = gConfig->getConfigInt(kPvrKey);
    // Segment 1 starts with 0x2aa and segment 15 with 0x27f6.
    for (std::uint32_t i = 0; i < std::size(gCPU.sr); ++i)
        gCPU.sr[i] = i * kInitialVsidStep;

    gBreakpoint = gBreakpoint2 = 0;
    gSinglestep = false;
    // A repeated reset keeps the mutex it already has.
    return exception_mutex || sys_create_mutex(&exception_mutex) == 0;
}

void ppc_stop() { raise(gCPU.stop_pending); }
void ppc_cpu_atomic_raise_ext_exception() { raise(gCPU.ext_pending); }
void ppc_cpu_atomic_raise_dec_exception() { raise(gCPU.dec_pending); }

void ppc_cpu_atomic_cancel_ext_exception() {
    const MutexLock lock(exception_mutex);
    gCPU.ext_pending = false;
    // `exception_pending` stands for all three events, so it may drop only when neither of the
    // others is waiting.
    if (!gCPU.dec_pending && !gCPU.stop_pending)
        gCPU.exception_pending = false;
}

void ppc_set_singlestep_v(bool on, const char* file, int line, const char* format, ...) {
    kz_printf("singlestep %s from %s:%d, info: ", on ? "set" : "cleared", file, line);
    std::va_list args;
    va_start(args, format);
    kz_vfprintf(stdout, format, args);
    va_end(args);
    kz_printf("\n");
    ppc_set_singlestep_nonverbose(on);
}

void ppc_set_singlestep_nonverbose(bool on) {
    gSinglestep = on;
    end_straight_run();
}

} // namespace vexmir
