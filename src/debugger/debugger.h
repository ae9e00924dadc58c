// The console debugger. It takes over the machine between two instructions and talks on standard
// input and output. The run loop reaches it through cpu/debugger_seam.h.
#pragma once

#include "cpu/ppc_state.h"
#include "debugger/expression/function.h"
#include "debugger/expression/records.h"
#include "foundation/linked_list.h"

#include <memory>

namespace vexmir {

class Debugger {
public:
    /// The tree node for a call, which takes over the `Function`s in `args`. If there is none it
    /// throws a `MsgException`, and they stay with the caller.
    virtual std::unique_ptr<Function> matchFunction(const String& name, const Enumerator& args);
    virtual ~Debugger() = default;

    /// Runs the prompt until a command resumes the machine.
    void enter();
    /// Executes one line, newline included; true if the machine is to resume. Errors are thrown.
    bool parse(const String& line);
    /// Shows the registers, the watches and the current instruction.
    void dump();
    /// Null for an empty value.
    std::unique_ptr<Function> eval_scalarToFunction(const eval_scalar& s);

    bool dumpOnEnter = false;
    bool useColors = true;

private:
    class Command;

    bool execute(Command& command);
    std::unique_ptr<Function> callToFunction(const eval_func& call);
    void showRegister(const char* label, std::uint32_t value, std::uint32_t saved, const char* end) const;

    LinkedList watches{true};
    ppc_cpu_state savedCPU = gCPU; // as the prompt was last left, to highlight what has changed
    bool nextSinglesteps = false;  // the current instruction is a branch that will not come back
};

extern Debugger* gDebugger;

} // namespace vexmir
