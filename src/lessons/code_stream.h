// The lesson interpreter's code stream: the code position in LessonSegment
// and the one reader of the bytes it takes. Every byte is read inside the
// member's decoded length (LessonLength), so that a member never runs into
// the stale bytes of an earlier, longer one; a byte at or past it is a bad
// byte, unwinding to FatalRestart.
#pragma once

#include <cstdint>

// "Lesson interpreter got a bad opcode": an opcode, a byte or word operand,
// a page-tree byte or a picture that is not there or not valid.
inline constexpr int BadOpcodeNumber = 106;
// "DCOMP got a bad opcode.": a bad byte inside an expression.
inline constexpr int BadExpressionNumber = 105;

// The offset of the next byte the interpreter takes. Nested runs keep it
// and put it back.
extern int CodePosition;

// The next byte of the code, or the unwind with 106 when there is none.
std::uint8_t take_code_byte();
// The same inside an expression: 105 when there is none.
std::uint8_t take_expression_byte();
// A 16-bit little-endian word of the code (a code offset or a count).
int take_code_word();
// A 16-bit big-endian word of the code (a picture's length).
int take_big_endian_word();
// The LISP reader's source over the code: the next byte, or -1 at the end
// of the member.
int code_stream_source();

// The unwind of a bad byte: to FatalRestart with `number`.
[[noreturn]] void bad_code(int number);

// Puts CodePosition back when it goes out of scope, however it is left.
struct KeptCodePosition {
  int position = CodePosition;
  KeptCodePosition() = default;
  KeptCodePosition(const KeptCodePosition&) = delete;
  KeptCodePosition& operator=(const KeptCodePosition&) = delete;
  ~KeptCodePosition() { CodePosition = position; }
};
