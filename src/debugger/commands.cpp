// The command interpreter: from a line to evaluation trees, and from those to the command's effect.
#include "debugger/debugger.h"

#include "cpu/ppc_cpu.h"
#include "debugger/expression/function_table.h"
#include "debugger/expression/leaves.h"
#include "debugger/expression/parse.h"
#include "debugger/views.h"
#include "debugger/watch.h"
#include "foundation/assertion.h"
#include "foundation/exception.h"
#include "foundation/format.h"

#include <bit>
#include <tuple>
#include <vector>

namespace vexmir {
namespace {

// Used only when the count is left out; a count that evaluates to 0 is passed on as 0.
constexpr std::uint32_t kDefaultListingLength = 16;

// Gives a reference into `gCPU`, so one switch serves both reading and assignment. Floating-point
// registers are 64 bits wide and end in the assertion, so callers sort out REG_FPR first.
std::uint32_t& wordRegister(const eval_reg& reg) {
    switch (reg.type) {
    case REG_GPR: return gCPU.gpr[reg.number];
    case REG_PC: return gCPU.pc;
    case REG_CR: return gCPU.cr;
    case REG_LR: return gCPU.lr;
    case REG_CTR: return gCPU.ctr;
    case REG_XER: return gCPU.xer;
    case REG_MSR: return gCPU.msr;
    case REG_SRR0: return gCPU.srr0;
    case REG_SRR1: return gCPU.srr1;
    default: kz_assert_failed(SourceSite::here(), "a 32-bit register");
    }
}

// General and floating-point registers are named by number. The others are handed over as the
// address of their field, which stays valid for as long as a tree or watch may live because `gCPU`
// is a global.
std::unique_ptr<Function> registerToFunction(const eval_reg& reg) {
    switch (reg.type) {
    case REG_GPR: return std::make_unique<GPRFunction>(reg.number);
    case REG_FPR: return std::make_unique<FPRFunction>(reg.number);
    default: return std::make_unique<UInt32PFunction>(&wordRegister(reg));
    }
}

// Keeps the low 32 bits of the integer value, so -1 becomes 0xffffffff and serves as an address or
// a register value.
std::uint32_t wordOf(const Function& expr) { return static_cast<std::uint32_t>(expr.evalInteger()->value); }

void print(const Function& expr) {
    const auto text = expr.evalString();
    const std::uint32_t word = wordOf(expr);
    // Two calls, so that a text too long for one does not take the end of the line with it.
    kz_printf("= %y", text.get());
    kz_printf(" (0x%08x)\n", word);
}

// A floating-point register takes the bit pattern of the double, so 1.0 is stored as
// 0x3ff0000000000000. Any other register takes the low word of the integer value.
void setRegister(const eval_reg& reg, const Function& expr) {
    if (reg.type == REG_FPR)
        gCPU.fpr[reg.number] = std::bit_cast<std::uint64_t>(expr.evalFloat()->value);
    else
        wordRegister(reg) = wordOf(expr);
    // The instruction that was fetched still runs, and the guest goes on from next_pc.
    if (reg.type == REG_PC)
        gCPU.next_pc = gCPU.pc;
}

void showBreakpoint(int number, std::uint32_t address) {
    kz_printf("Breakpoint %d at %08x\n", number, address);
}

// The name is evaluated right away, because its tree stays with the command and goes when the line
// is done. The expression's tree moves into the watch and outlives the line.
void addWatch(Container& watches, std::unique_ptr<Function> expr, const Function* name) {
    const String text = name ? *name->evalString() : "noname";
    watches.insert(new Watch(&text, std::move(expr)));
}

void disassembleRange(const Function* start, const Function* count) {
    // Instructions are four bytes long and aligned, so a given address is rounded down: 0x1006
    // lists from 0x1004.
    const std::uint32_t address = start ? wordOf(*start) & ~3u : gCPU.pc;
    show_listing(address, count ? wordOf(*count) : kDefaultListingLength);
}

void unsupported(const char* command) { kz_printf("%s is not supported\n", command); }

// The result is what `execute` returns to leave the prompt, so the step flag is settled in the
// same statement that resumes the machine.
bool resume(bool singlestep) {
    ppc_set_singlestep_nonverbose(singlestep);
    return true;
}

} // namespace

/// A parsed line and the trees of its parameters.
class Debugger::Command {
public:
    explicit Command(const String& line) {
        if (eval_parse(&record, line.c_str()))
            return;
        // The message and position come from the parser's own error record; the fallback text
        // covers a failed parse for which it has none.
        const char* message = nullptr;
        int position = 0;
        if (!get_eval_error(&message, &position))
            message = "internal error! please report!";
        // Thrown as a pointer, which `reportingErrors` takes over, prints and deletes.
        throw new MsgfException("error: %s at %d", message, position);
    }
    ~Command() { command_destroy(&record); }
    // The destructor releases what the parser put into `record`, so a copy would release it twice.
    Command(const Command&) = delete;
    Command& operator=(const Command&) = delete;

    eval_command record{};
    // Slots past the parsed count stay null, which is how `execute` recognises an optional
    // parameter that was left out.
    std::array<std::unique_ptr<Function>, std::extent_v<decltype(eval_command::params)>> trees;
};

bool Debugger::parse(const String& line) {
    Command command(line);
    // All trees are built before anything is executed, so an unknown function in a later parameter
    // stops the command before it has had an effect.
    for (int i = 0; i < command.record.count; ++i)
        command.trees[i] = eval_scalarToFunction(command.record.params[i]);
    return execute(command);
}

// Only the listing range and a watch's name may be null here. The other cases dereference their
// trees and count on the grammar to have supplied them.
bool Debugger::execute(Command& command) {
    const Function* first = command.trees[0].get();
    const Function* second = command.trees[1].get();
    switch (command.record.type) {
    case COMMAND_NONE: break;
    case COMMAND_PRINT: print(*first); break;
    case COMMAND_REGS: dump(); break;
    case COMMAND_FLOATS: dump_fprs(); break;
    // The target is taken from the parsed record, since a tree gives a register's value but does
    // not say which register to assign to.
    case COMMAND_SETREG: setRegister(command.record.params[0].reg, *second); break;
    case COMMAND_BREAK:
        gBreakpoint2 = wordOf(*first);
        showBreakpoint(2, gBreakpoint2);
        break;
    case COMMAND_LIST_BREAK:
        showBreakpoint(1, gBreakpoint);
        showBreakpoint(2, gBreakpoint2);
        break;
    case COMMAND_STEP: return resume(true);
    // At a `bl` at 0x1000 this puts breakpoint 1 at 0x1004 and lets the callee run at full speed.
    // A branch without link may never reach 0x1004, so `nextSinglesteps` makes the machine stop
    // after that one instruction instead.
    case COMMAND_NEXT: gBreakpoint = gCPU.next_pc; return resume(nextSinglesteps);
    case COMMAND_CONTINUE: return resume(false);
    // The run loop is waiting inside `debugger_enter`, so the prompt must be left as well before
    // the loop can act on the stop.
    case COMMAND_QUIT: ppc_stop(); return resume(false);
    case COMMAND_E2P: show_translation(wordOf(*first)); break;
    case COMMAND_INSPECT_BYTE: show_value<std::uint8_t>(wordOf(*first)); break;
    case COMMAND_INSPECT_HALF: show_value<std::uint16_t>(wordOf(*first)); break;
    case COMMAND_INSPECT_WORD: show_value<std::uint32_t>(wordOf(*first)); break;
    case COMMAND_INSPECT_DWORD: show_value<std::uint64_t>(wordOf(*first)); break;
    case COMMAND_INSPECT_STRING: show_string(wordOf(*first)); break;
    case COMMAND_INSPECT_MEM: show_memory(wordOf(*first)); break;
    // The tree is moved out of the command, so `first` must not be used after this call.
    case COMMAND_WATCH: addWatch(watches, std::move(command.trees[0]), second); break;
    case COMMAND_WATCH_BYTE: unsupported("watch_byte"); break;
    case COMMAND_WATCH_HALF: unsupported("watch_half"); break;
    case COMMAND_WATCH_WORD: unsupported("watch_word"); break;
    case COMMAND_WATCH_DWORD: unsupported("watch_dword"); break;
    case COMMAND_DELETE_WATCH: unsupported("delete_watch"); break;
    case COMMAND_DUMP:
    case COMMAND_DISASM: disassembleRange(first, second); break;
    case COMMAND_HELP: kz_printf("bist du jeck?\n"); break;
    }
    return false;
}

// Calls are converted through `callToFunction`, which comes back here for each argument, so nested
// calls build their tree from the innermost arguments outwards.
std::unique_ptr<Function> Debugger::eval_scalarToFunction(const eval_scalar& s) {
    switch (s.type) {
    case SCALAR_EMPTY: return nullptr;
    case SCALAR_INT: return std::make_unique<SInt64Function>(s.integer);
    case SCALAR_FLOAT: return std::make_unique<FloatFunction>(s.real);
    case SCALAR_STR:
        return std::make_unique<StringFunction>(reinterpret_cast<unsigned char*>(s.str.bytes), s.str.length);
    case SCALAR_REG: return registerToFunction(s.reg);
    case SCALAR_FUNC: return callToFunction(s.func);
    }
    kz_assert_failed(SourceSite::here(), "a known kind of value");
}

std::unique_ptr<Function> Debugger::callToFunction(const eval_func& call) {
    // `unclaimed` holds the arguments until a node has taken them over.
    std::vector<std::unique_ptr<Function>> unclaimed;
    // This array only lends the pointers to the lookup; `unclaimed` owns them, so the array must
    // not delete them.
    Array args(false);
    for (const eval_scalar& arg : std::span(call.args, call.count))
        args.insert(unclaimed.emplace_back(eval_scalarToFunction(arg)).get());
    // If this throws, `unclaimed` still owns the arguments and frees them. Once it returns, the
    // node owns them, and they have to be released below or they would be deleted twice.
    auto node = matchFunction(call.name, args);
    for (auto& arg : unclaimed)
        std::ignore = arg.release();
    return node;
}

std::unique_ptr<Function> Debugger::matchFunction(const String& name, const Enumerator& args) {
    if (auto node = find_std_eval_function(name, args, gStdEvalFunctions))
        return node;
    // Spells out the argument types for the error message, with a comma before each but the first;
    // a call without arguments shows as `name()`.
    String types;
    for (const Function* arg : args.elements<Function>()) {
        if (!types.isEmpty())
            types += ',';
        types.append(function_type_name(arg->getReturnType()));
    }
    throw new MsgfException("parse/eval: no function matching signature '%y(%y)'", &name, &types);
}

} // namespace vexmir
