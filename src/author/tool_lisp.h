// The LISP machine inside the authoring tool, laid out as the system lays
// it out, for the two pieces of the system the tool runs on lesson code:
// the expression parser (infix in lesson source) and the LISP reader (the
// data of opcodes 9, 13 and 24).
#pragma once

#include <cstdint>
#include <span>
#include <string>

// Lays the machine out the first time; later calls give every identifier
// its start arity again and empty the stack.
void prepare_tool_lisp();

// Parses `text` as the calculator's parser does and pushes the form; false
// with the parser's message, and nothing pushed, on a syntax error.
bool parse_infix(const std::string& text, std::string& message);

// How many bytes of `bytes` from `start` the LISP reader takes for one
// datum when the lesson interpreter reads it there (the last of them the
// character after the datum, which the reader takes as its lookahead); -1
// when the read gives up (the machine's stores or stack run out).
int datum_extent(std::span<const std::uint8_t> bytes, int start);
