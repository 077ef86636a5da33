// What the lesson code of a course uses, found along the walk the
// interpreter would take through each member: the opcodes of its
// instructions and the kinds of expression code its forms are written in.
// `check --coverage` names what no member uses, so that a course meant to
// show every instruction (the sample course) cannot lose one unnoticed.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "lessons/opcode_table.h"

// The kinds of expression code, by the leading byte of a form.
enum class ExpressionCodeKind : std::uint8_t {
  List,             // 0x10 n
  Negated,          // 0x12
  List23,           // 0x23 n
  Text,             // 0xFC
  Word,             // 0xFD
  Long,             // 0xFE
  SmallInteger,     // 0xE0 .. 0xF4
  LessonVariable,   // 0x60 .. 0x9F
  CapitalLetter,    // 0xA0 .. 0xB9
  SmallLetter,      // 0xBA .. 0xD3
  SpecialCharacter, // 0xD4 .. 0xD7
  Operator,         // 0x00 .. 0x5E
  EscapedOperator,  // 0x5F k
};
inline constexpr int ExpressionCodeKindCount = 13;

// The kind of the form whose leading byte is `lead`.
ExpressionCodeKind expression_code_kind(std::uint8_t lead);
// "0x10 (a list)" and so on, for the report.
const char* expression_code_kind_text(ExpressionCodeKind kind);

struct LessonCoverage {
  std::array<bool, OpcodeLimit> opcodes{};
  std::array<bool, ExpressionCodeKindCount> codes{};
};

// Adds what the decoded member's code uses along its walk.
void add_member_coverage(std::span<const std::uint8_t> member, LessonCoverage& coverage);

// One line for each opcode of the interpreter's table and each kind of
// expression code that nothing covered uses, in table order.
std::vector<std::string> coverage_gaps(const LessonCoverage& coverage);
