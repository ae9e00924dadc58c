// The input buffers of the scanner that flex makes from scanner.l.
#pragma once

struct yy_buffer_state;

namespace vexmir {

using LexBuffer = yy_buffer_state*;

/// Makes a buffer over a copy of `text` and switches to it.
LexBuffer lex_scan_string_buffer(const char* text);
/// Null when there is none.
LexBuffer lex_current_buffer();
/// The offset of the current token in its buffer.
int lex_current_buffer_pos();
void lex_switch_buffer(LexBuffer buffer);
void lex_delete_buffer(LexBuffer buffer);

} // namespace vexmir
