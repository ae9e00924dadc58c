// Turns one line of the debugger's language into a command record. The tokens are in scanner.l and
// the sentences in grammar.y. The scanner and the error state are global: one line at a time.
#pragma once

#include "debugger/expression/records.h"

namespace vexmir {

/// `line` must end with its newline. Gives 1 and a record for `command_destroy`, or 0 and an empty
/// record; `get_eval_error` then tells why.
int eval_parse(eval_command* result, const char* line);

/// Whether an error is recorded. `position` is the offset in the line of the token scanned last.
/// Without an error the results are "?" and 0. Either pointer may be null.
int get_eval_error(const char** message, int* position);
/// Keeps at most 127 characters.
void set_eval_error(const char* message);
void clear_eval_error();

} // namespace vexmir
