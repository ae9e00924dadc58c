/*
 * Stops the processor when the debugger is entered, unless a test has installed a prompt to run
 * instead.
 */
#include "stand_ins.h"

#include "cpu/debugger_seam.h"
#include "cpu/ppc_cpu.h"

namespace vexmir {

std::function<void()> gStandInPrompt;

void debugger_create() {}

void debugger_enter() {
    if (gStandInPrompt)
        return gStandInPrompt();
    ppc_stop();
    ppc_set_singlestep_nonverbose(false);
}

} // namespace vexmir
