// The prompt and the register display.
#include "debugger/debugger.h"

#include "cpu/debugger_seam.h"
#include "cpu/ppc_cpu.h"
#include "debugger/disassembler/ppc_disassembler.h"
#include "debugger/views.h"
#include "display/display.h"
#include "foundation/exception.h"
#include "foundation/format.h"

#include <cstdio>

namespace vexmir {

// Null until `debugger_create` has run. `debugger_enter` does not check, so `ppc_run` creates the
// debugger before its loop starts.
Debugger* gDebugger = nullptr;

namespace {

// Counts the newline, so 1022 characters and their newline still fit.
constexpr std::size_t kMaxLineLength = 1023;
constexpr const char *kBrightYellow = "\033[33;1m", *kBrightWhite = "\033[37;1m";

/// A line that is too long loses its newline, which makes it a syntax error. Its rest is dropped,
/// so that it cannot pass for another command.
String readLine() {
    std::string line;
    for (int c = 0; c != '\n' && (c = std::getchar()) != EOF;) {
        if (line.size() < kMaxLineLength)
            line += static_cast<char>(c);
    }
    // A blank line still holds its newline, so the text is empty only at the end of the input.
    // Quitting then keeps the prompt from spinning on a closed input.
    return line.empty() ? "quit\n" : line;
}

// Exceptions arrive both as owned pointers and as plain objects. Either way the rest of the action
// is skipped and the caller carries on.
template <typename Action>
void reportingErrors(Action action) {
    const auto report = [](const Exception& error) {
        const String reason = error.text();
        kz_printf("%y\n", &reason);
    };
    try {
        action();
    } catch (Exception* thrown) {
        const std::unique_ptr<Exception> error(thrown);
        report(*error);
    } catch (const Exception& error) {
        report(error);
    }
}

/// Goes by the mnemonic: a branch counts as a call when that ends in "l".
bool atBranchWithoutLink() {
    const std::string text = disassemble(gCPU.opcode, gCPU.pc);
    // Without operands there is no space to find, and the whole text is the mnemonic: `blr` counts
    // as a branch without link, `bctrl` as a call.
    const std::string mnemonic = text.substr(0, text.find(' '));
    return mnemonic.starts_with('b') && !mnemonic.ends_with('l');
}

} // namespace

void Debugger::enter() {
    gDisplay->releaseMouse();
    if (dumpOnEnter)
        reportingErrors([this] { dump(); });
    nextSinglesteps = atBranchWithoutLink();
    // Drops the stop that the last "next" set, even if something else stopped the machine first.
    gBreakpoint = 0;

    for (bool resume = false; !resume;) {
        std::fputs("> ", stdout);
        std::fflush(stdout);
        // When a line throws, `resume` keeps its false and the prompt returns.
        reportingErrors([&] { resume = parse(readLine()); });
    }
    // Taken after the last command, so the next stop highlights what the guest changed, not what
    // was assigned at the prompt.
    savedCPU = gCPU;
}

void Debugger::showRegister(const char* label, std::uint32_t value, std::uint32_t saved,
                            const char* end) const {
    const char* plain = useColors ? kBrightWhite : "";
    kz_printf("%-5s%s%08x%s%s", label, useColors && value != saved ? kBrightYellow : plain, value, plain,
              end);
}

void Debugger::dump() {
    gDisplay->displayShow();
    for (int n = 0; n < std::ssize(gCPU.gpr); ++n)
        showRegister(String::format("r%02d:", n).c_str(), gCPU.gpr[n], savedCPU.gpr[n],
                     n % 4 == 3 ? " \n" : " ");
    showRegister("cr:", gCPU.cr, savedCPU.cr, " ");
    showRegister("xer:", gCPU.xer, savedCPU.xer, " ");
    showRegister("lr:", gCPU.lr, savedCPU.lr, " ");
    showRegister("ctr:", gCPU.ctr, savedCPU.ctr, "\n");
    for (const Object* watch : watches.elements())
        kz_printf("%y\n", watch);
    show_instruction(gCPU.pc, gCPU.opcode);
    nextSinglesteps |= atBranchWithoutLink();
}

void debugger_create() {
    // A new debugger starts without watches and takes the current registers as its reference for
    // highlighting.
    delete gDebugger;
    gDebugger = new Debugger;
    gDebugger->dumpOnEnter = true;
}

void debugger_enter() { gDebugger->enter(); }

} // namespace vexmir
