// The checked reader of the code stream.
#include "lessons/code_stream.h"

#include "lessons/load_areas.h"
#include "platform/unwind.h"

int CodePosition = 0;

namespace {

// Whether the byte at the code position belongs to the member.
bool byte_there() { return CodePosition >= 0 && CodePosition < LessonLength && CodePosition < LessonSegmentSize; }

// The byte at the code position, which moves past it; `number` when none.
std::uint8_t take_byte_or(int number) {
  if (!byte_there()) bad_code(number);
  return LessonSegment[static_cast<std::size_t>(CodePosition++)];
}

}  // namespace

void bad_code(int number) { fatal_unwind(number); }

std::uint8_t take_code_byte() { return take_byte_or(BadOpcodeNumber); }

std::uint8_t take_expression_byte() { return take_byte_or(BadExpressionNumber); }

int take_code_word() {
  const int low = take_code_byte();
  return low | (take_code_byte() << 8);
}

int take_big_endian_word() {
  const int high = take_code_byte();
  return (high << 8) | take_code_byte();
}

// At the end the position stays where it is: the next opcode read there
// is the bad opcode.
int code_stream_source() {
  if (!byte_there()) return -1;
  return LessonSegment[static_cast<std::size_t>(CodePosition++)];
}
