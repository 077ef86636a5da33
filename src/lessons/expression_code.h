// The prefix code of expressions inside lesson byte code: what each leading
// byte means, and one walk over an encoded expression that both the lesson
// interpreter's decoder (which builds LISP forms) and the authoring tool
// (which lists and checks lesson code) follow, so that the two can never
// read the code differently.
//
//   0x10 n, n forms     the list of the forms       0x23 n, n forms  the same
//   0x12, a form        the form negated (NEGATE)
//   0xFC, bytes, 00     a text of at most 81 characters
//   0xFD lo hi          a 16-bit signed integer     0xFE, 4 bytes   32 bits
//   0xE0 .. 0xF4        the integers -10 .. 10
//   0x60 .. 0x9F        the 64 lesson variables (RIEMANN_VAR .. PARSE_EXPR_LIST)
//   0xA0 .. 0xB9        A .. Z                      0xBA .. 0xD3    a .. z
//   0xD4 .. 0xD7        the one-character identifiers 16, 25, 27 and 19
//   0x00 .. 0x5E        operator c of the operator table; 0x5F k operator k
//
// An operator whose arity is NoArity is its bare identifier; otherwise the
// list of its identifier and that many further forms.
#pragma once

#include <array>
#include <cstdint>

#include "calc/lesson_variables.h"
#include "lisp/value.h"
#include "math/lesson_operators.h"

namespace expression_code {
inline constexpr std::uint8_t List = 0x10;
inline constexpr std::uint8_t Negate = 0x12;
inline constexpr std::uint8_t List23 = 0x23;
inline constexpr std::uint8_t Escape = 0x5F;
inline constexpr std::uint8_t Text = 0xFC;
inline constexpr std::uint8_t Word = 0xFD;
inline constexpr std::uint8_t Long = 0xFE;
inline constexpr std::uint8_t SmallFirst = 0xE0;
inline constexpr std::uint8_t SmallZero = 0xEA;
inline constexpr std::uint8_t SmallLast = 0xF4;
inline constexpr std::uint8_t VariableFirst = 0x60;
inline constexpr std::uint8_t VariableLast = 0x9F;
inline constexpr std::uint8_t UpperFirst = 0xA0;
inline constexpr std::uint8_t UpperLast = 0xB9;
inline constexpr std::uint8_t LowerFirst = 0xBA;
inline constexpr std::uint8_t LowerLast = 0xD3;
inline constexpr std::uint8_t SpecialFirst = 0xD4;
inline constexpr std::uint8_t SpecialLast = 0xD7;
// The one-character identifiers of 0xD4 .. 0xD7: glyphs of the font.
inline constexpr std::array<std::uint8_t, 4> SpecialCharacters = {16, 25, 27, 19};
// Operator codes below this stand alone as a leading byte (but for List,
// Negate and List23); from it on they need the escape.
inline constexpr int DirectOperatorLimit = Escape;

// The longest text, and how deep forms nest at the most: no lesson comes
// near, and a hostile member must not exhaust the machine stack.
inline constexpr int TextLimit = 81;
inline constexpr int DepthLimit = 200;

// Whether operator `code` can be a leading byte of its own.
constexpr bool direct_operator_code(int code) {
  return code >= 0 && code < DirectOperatorLimit && code != List && code != Negate && code != List23;
}
}  // namespace expression_code

// What one encoded form is.
enum class CodeKind : std::uint8_t { List, Negate, Text, Integer, Identifier, Operator, BareOperator };

struct CodeNode {
  CodeKind kind = CodeKind::List;
  std::uint8_t lead = 0;     // the leading byte
  int code = 0;              // an operator's code
  bool escaped = false;      // the operator came through the escape byte
  int count = 0;             // the forms that follow: list length, arity, 1 for Negate
  long value = 0;            // an integer's value
  LispValue identifier = NIL;  // an identifier, or an operator's identifier
  // A text's characters, NUL-terminated.
  std::array<char, expression_code::TextLimit + 1> text{};
  int text_length = 0;
};

// Reads one encoded form. `source` gives bytes (take()) and refuses what is
// not there or not valid (fail(), which does not return); `builder` is told
// of each form before its inner forms (enter) and after them (leave) and
// says which arity an operator has now (arity(code)). `level` counts the
// forms the walk is inside of, the outermost being level 1.
template <class Source, class Builder>
void walk_expression(Source& source, Builder& builder, int level = 1) {
  namespace code = expression_code;
  if (level > code::DepthLimit) source.fail();
  CodeNode node;
  const std::uint8_t c = source.take();
  node.lead = c;
  if (c == code::List || c == code::List23) {
    node.kind = CodeKind::List;
    node.count = source.take();
  } else if (c == code::Negate) {
    node.kind = CodeKind::Negate;
    node.count = 1;
  } else if (c == code::Text) {
    node.kind = CodeKind::Text;
    for (;;) {
      const std::uint8_t t = source.take();
      if (t == 0) break;
      if (node.text_length == code::TextLimit) source.fail();
      node.text[static_cast<std::size_t>(node.text_length++)] = static_cast<char>(t);
    }
  } else if (c == code::Word) {
    node.kind = CodeKind::Integer;
    const int low = source.take();
    node.value = static_cast<std::int16_t>(low | (source.take() << 8));
  } else if (c == code::Long) {
    node.kind = CodeKind::Integer;
    std::uint32_t bits = 0;
    for (int i = 0; i < 4; ++i) bits |= static_cast<std::uint32_t>(source.take()) << (8 * i);
    node.value = static_cast<std::int32_t>(bits);
  } else if (c >= code::SmallFirst && c <= code::SmallLast) {
    node.kind = CodeKind::Integer;
    node.value = c - code::SmallZero;
  } else if (c >= code::VariableFirst && c <= code::VariableLast) {
    node.kind = CodeKind::Identifier;
    node.identifier = identifier_value(FirstLessonVariable + (c - code::VariableFirst));
  } else if (c >= code::UpperFirst && c <= code::UpperLast) {
    node.kind = CodeKind::Identifier;
    node.identifier = character(static_cast<unsigned char>('A' + (c - code::UpperFirst)));
  } else if (c >= code::LowerFirst && c <= code::LowerLast) {
    node.kind = CodeKind::Identifier;
    node.identifier = character(static_cast<unsigned char>('a' + (c - code::LowerFirst)));
  } else if (c >= code::SpecialFirst && c <= code::SpecialLast) {
    node.kind = CodeKind::Identifier;
    node.identifier = character(code::SpecialCharacters[c - code::SpecialFirst]);
  } else if (c <= code::Escape) {
    node.escaped = c == code::Escape;
    node.code = node.escaped ? source.take() : c;
    if (node.code >= LessonOperatorCount) source.fail();
    node.identifier = LessonOperators[static_cast<std::size_t>(node.code)].identifier;
    const int arity = builder.arity(node.code);
    node.kind = arity == NoArity ? CodeKind::BareOperator : CodeKind::Operator;
    node.count = arity == NoArity ? 0 : arity;
  } else {
    source.fail();
  }
  builder.enter(node);
  for (int i = 0; i < node.count; ++i) walk_expression(source, builder, level + 1);
  builder.leave(node);
}
