// The processor: start-up, the run loop, pending events and the hand-off to the debugger.
#pragma once

#include "cpu/ppc_state.h"
#include "foundation/source_site.h"
#include "foundation/sys_thread.h"

#include <cstdint>

namespace vexmir {

/// Declares "cpu_pvr".
void cpu_init_config();
/// Resets the registers, the breakpoints and the single-step flag.
bool cpu_init();

/// Runs the guest until `ppc_stop`.
void ppc_run();
/// Makes `ppc_run` return after the current instruction.
void ppc_stop();

/// Guards the four event flags of `gCPU`.
extern sys_mutex_handle exception_mutex;

void ppc_cpu_atomic_raise_ext_exception();
void ppc_cpu_atomic_cancel_ext_exception();
void ppc_cpu_atomic_raise_dec_exception();

// The run loop reads these three when it starts and whenever the debugger's prompt closes.
// From within an instruction, use the functions below.
extern std::uint32_t gBreakpoint;  ///< the temporary breakpoint
extern std::uint32_t gBreakpoint2; ///< the user's breakpoint
extern bool gSinglestep;           ///< enter the debugger before every instruction

/// Prints "singlestep set from file:line, info: " and the reason, and sets `gSinglestep`.
[[gnu::cold]] void ppc_set_singlestep_v(bool on, const char* file, int line, const char* format, ...);
void ppc_set_singlestep_nonverbose(bool on);

/// A kz_printf format that remembers where it was written.
struct SinglestepReason {
    constexpr SinglestepReason(const char* text, SourceSite caller = SourceSite::here())
        : format(text), site(caller) {}

    const char* format;
    SourceSite site;
};

/// Has the debugger take over before the next instruction, naming the caller's module and line:
///
///     ppc_request_singlestep("%08x unknown service\n", offset);
template <typename... Args>
[[gnu::cold, gnu::noinline]] void ppc_request_singlestep(SinglestepReason reason, Args... args) {
    ppc_set_singlestep_v(true, reason.site.module().c_str(), reason.site.line, reason.format, args...);
}

} // namespace vexmir
