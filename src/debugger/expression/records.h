// What the parser makes of a line: a command with up to three values, each a constant, a register
// or a call. They are plain records from malloc, because they travel on the parser's stack.
//
// A builder takes over what its scalars own. Whoever ends up with a record destroys it.
#pragma once

#include <cstdint>

namespace vexmir {

enum eval_scalartype : std::int32_t {
    SCALAR_EMPTY, // an optional argument that was left out
    SCALAR_INT,
    SCALAR_REG,
    SCALAR_STR,
    SCALAR_FLOAT,
    SCALAR_FUNC,
};

enum eval_regtype : std::int32_t {
    REG_GPR,
    REG_FPR,
    REG_PC,
    REG_CR,
    REG_LR,
    REG_CTR,
    REG_XER,
    REG_MSR,
    REG_SRR0,
    REG_SRR1,
};

struct eval_scalar;

struct eval_reg {
    eval_regtype type;
    int number; // of a general or floating-point register
};

/// Not terminated; may hold NUL bytes.
struct eval_str {
    char* bytes;
    int length;
};

/// A call, or an operator under its own spelling.
struct eval_func {
    char* name;
    int count;
    eval_scalar* args;
    int depth; // of the calls nested here, this one included
};

struct eval_scalar {
    eval_scalartype type;
    union {
        std::int64_t integer;
        eval_reg reg;
        eval_str str;
        double real;
        eval_func func;
    };
};

struct eval_scalarlist {
    int count;
    eval_scalar* scalars;
};

enum eval_commandtype : std::int32_t {
    COMMAND_NONE,
    COMMAND_PRINT,
    COMMAND_REGS,
    COMMAND_FLOATS,
    COMMAND_SETREG,
    COMMAND_BREAK,
    COMMAND_LIST_BREAK,
    COMMAND_STEP,
    COMMAND_NEXT,
    COMMAND_CONTINUE,
    COMMAND_QUIT,
    COMMAND_E2P,
    COMMAND_INSPECT_BYTE,
    COMMAND_INSPECT_HALF,
    COMMAND_INSPECT_WORD,
    COMMAND_INSPECT_DWORD,
    COMMAND_INSPECT_STRING,
    COMMAND_INSPECT_MEM,
    COMMAND_WATCH,
    COMMAND_WATCH_BYTE,
    COMMAND_WATCH_HALF,
    COMMAND_WATCH_WORD,
    COMMAND_WATCH_DWORD,
    COMMAND_DELETE_WATCH,
    COMMAND_DUMP,
    COMMAND_DISASM,
    COMMAND_HELP,
};

struct eval_command {
    eval_commandtype type;
    int count;
    eval_scalar params[3]; // empty from `count` on
};

// After `count` come that many `eval_scalar*`.
void create_command(eval_command* cmd, int code, int count, ...);
void create_func_call(eval_scalar* result, const char* name, int count, ...);
/// Takes over the list's scalars; its array stays with the caller.
void create_func_call_list(eval_scalar* result, const char* name, const eval_scalarlist* args);
void create_string(eval_scalar* result, const char* bytes, int length);

void scalarlist_set(eval_scalarlist* list, const eval_scalar* s);
/// Takes over the scalars of `a` and `b`; their arrays stay with the caller.
void scalarlist_concat(eval_scalarlist* result, const eval_scalarlist* a, const eval_scalarlist* b);

// Each of these leaves its record empty.
void string_destroy(eval_str* s);
void scalar_destroy(eval_scalar* s);
void scalarlist_destroy(eval_scalarlist* list);
/// Frees the array but not what its scalars own.
void scalarlist_destroy_flat(eval_scalarlist* list);
void command_destroy(eval_command* cmd);

} // namespace vexmir
