#include "debugger/expression/parse.h"

#include "debugger/expression/grammar.h"
#include "debugger/expression/scanner.h"
#include "foundation/strtools.h"

namespace vexmir {
namespace {

struct {
    bool set;
    char message[128];
    int position;
} gError;

} // namespace

int eval_parse(eval_command* result, const char* line) {
    const LexBuffer previous = lex_current_buffer();
    const LexBuffer buffer = lex_scan_string_buffer(line);
    clear_eval_error();
    *result = {};
    yyparse(result);
    lex_delete_buffer(buffer);
    if (previous)
        lex_switch_buffer(previous);

    // The record is complete as soon as the newline is read, and text may still follow that.
    if (gError.set)
        command_destroy(result);
    return !gError.set;
}

int get_eval_error(const char** message, int* position) {
    if (message)
        *message = gError.set ? gError.message : "?";
    if (position)
        *position = gError.set ? gError.position : 0;
    return gError.set;
}

void set_eval_error(const char* message) {
    kz_strncpy(gError.message, message, sizeof gError.message);
    gError.position = lex_current_buffer_pos();
    gError.set = true;
}

void clear_eval_error() { gError.set = false; }

} // namespace vexmir
