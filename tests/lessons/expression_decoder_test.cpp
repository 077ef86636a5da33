// The expression decoder: byte strings and the forms they decode to or the
// 105 they unwind with, every code class at its ends, texts at their limit,
// members that end inside a form, and nesting at and past its limit. The
// bytes after the member's length are poisoned: a decoder that read them
// would decode something else.
#include "lessons/expression_decoder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "lessons/code_stream.h"
#include "lessons/load_areas.h"
#include "lisp/stores.h"
#include "lisp/value_stack.h"
#include "math/engine_natives.h"
#include "math/forms_support.h"
#include "platform/callouts.h"
#include "platform/unwind.h"
#include "support/test_names.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// What follows the member: x, a form that would end many an expression
// that ran past its end.
constexpr std::uint8_t Poison = 0xD1;

// The printed form the bytes decode to, "105" for the unwind, with the
// code position after the form appended when it is not the member's end.
std::string decoded(const Bytes& bytes) {
  LessonSegment.fill(Poison);
  std::copy(bytes.begin(), bytes.end(), LessonSegment.begin());
  LessonLength = static_cast<int>(bytes.size());
  CodePosition = 0;
  const int depth = StackTop;
  try {
    decode_expression();
  } catch (const FatalUnwind& unwind) {
    StackTop = depth;
    return std::to_string(unwind.value);
  }
  EXPECT_EQ(StackTop, depth + 1);
  std::string text = forms_test::printed(LPOP());
  if (CodePosition != LessonLength) text += " @" + std::to_string(CodePosition);
  return text;
}

Bytes repeated(const Bytes& unit, int times, const Bytes& last) {
  Bytes bytes;
  for (int i = 0; i < times; ++i) bytes.insert(bytes.end(), unit.begin(), unit.end());
  bytes.insert(bytes.end(), last.begin(), last.end());
  return bytes;
}

// `open` `times` times around `inner`, each closed again.
std::string nested(const std::string& open, int times, const std::string& inner) {
  std::string text;
  for (int i = 0; i < times; ++i) text += open;
  return text + inner + std::string(static_cast<std::size_t>(times), ')');
}

Bytes text_of_length(int length, bool terminated = true) {
  Bytes bytes = {0xFC};
  bytes.insert(bytes.end(), static_cast<std::size_t>(length), 'a');
  if (terminated) bytes.push_back(0);
  return bytes;
}

struct DecoderCase {
  const char* name;
  Bytes bytes;
  std::string form;  // printed, or the unwind's number
};

void PrintTo(const DecoderCase& c, std::ostream* os) { *os << c.name; }

const DecoderCase DecoderCases[] = {
    // The small integers and their ends.
    {"EA is 0", {0xEA}, "0"},
    {"E0 is -10", {0xE0}, "-10"},
    {"F4 is 10", {0xF4}, "10"},
    {"F5 is no code", {0xF5}, "105"},
    {"FB is no code", {0xFB}, "105"},
    {"FF is no code", {0xFF}, "105"},
    // Words and longs, both signs.
    {"FD 39 30 is 12345", {0xFD, 0x39, 0x30}, "12345"},
    {"FD FF FF is -1", {0xFD, 0xFF, 0xFF}, "-1"},
    {"FD 00 80 is -32768", {0xFD, 0x00, 0x80}, "-32768"},
    {"FD FF 7F is 32767", {0xFD, 0xFF, 0x7F}, "32767"},
    {"FE A0 86 01 00 is 100000", {0xFE, 0xA0, 0x86, 0x01, 0x00}, "100000"},
    {"FE FF FF FF FF is -1", {0xFE, 0xFF, 0xFF, 0xFF, 0xFF}, "-1"},
    {"FE 00 00 00 80 is the least 32-bit number", {0xFE, 0x00, 0x00, 0x00, 0x80}, "-2147483648"},
    {"FE FF FF FF 7F is the largest", {0xFE, 0xFF, 0xFF, 0xFF, 0x7F}, "2147483647"},
    // The lesson variables, the letters and the glyphs at their ends.
    {"60 is RIEMANN_VAR", {0x60}, "RIEMANN_VAR"},
    {"7B is V0", {0x7B}, "V0"},
    {"9E is V35", {0x9E}, "V35"},
    {"9F is PARSE_EXPR_LIST", {0x9F}, "PARSE_EXPR_LIST"},
    {"A0 is A", {0xA0}, "A"},
    {"B9 is Z", {0xB9}, "Z"},
    {"BA is a", {0xBA}, "a"},
    {"D3 is z", {0xD3}, "z"},
    {"D4 is the glyph 16", {0xD4}, std::string(1, '\x10')},
    {"D5 is the glyph 25", {0xD5}, std::string(1, '\x19')},
    {"D6 is the glyph 27", {0xD6}, std::string(1, '\x1B')},
    {"D7 is the glyph 19", {0xD7}, std::string(1, '\x13')},
    {"D8 is no code", {0xD8}, "105"},
    // Lists, the operator escape and arities.
    {"10 02 is a list of two", {0x10, 0x02, 0xD1, 0xD2}, "(x y)"},
    {"10 00 is NIL", {0x10, 0x00}, "NIL"},
    {"23 n is a list too", {0x23, 0x01, 0xEB}, "(1)"},
    {"5F 10 is WRITE_FORM, not a list", {0x5F, 0x10, 0xD1}, "(WRITE_FORM x)"},
    {"00 is the operator NIL of arity 0", {0x00}, "(NIL)"},
    {"5E YES of arity 0 is a one-element list", {0x5E}, "(YES)"},
    {"2C EQC of no arity is bare", {0x2C}, "EQC"},
    {"01 takes its two operands", {0x01, 0xD1, 0xE9}, "(SUM x -1)"},
    {"5F 00 is NIL through the escape", {0x5F, 0x00}, "(NIL)"},
    {"5F 12 is NEG", {0x5F, 0x12, 0xD1}, "(NEG x)"},
    {"5F 72 is KEY_TEST", {0x5F, 0x72}, "(KEY_TEST)"},
    {"5F 78 is SUMDIF", {0x5F, 0x78, 0xD1, 0xD2}, "(SUMDIF x y)"},
    {"5F 79 is beyond the table", {0x5F, 0x79}, "105"},
    {"12 negates the next form", {0x12, 0xD1}, "(NEG x)"},
    {"12 of a negated form cancels", {0x12, 0x5F, 0x12, 0xD1}, "x"},
    // Texts at their limit and without their end.
    {"a text of 81 characters", text_of_length(81), "\"" + std::string(81, 'a') + "\""},
    {"a text of 82 characters", text_of_length(82), "105"},
    {"an empty text", text_of_length(0), "\"\""},
    {"a text without its NUL before the end", text_of_length(3, false), "105"},
    // The member ending inside a form.
    {"a sum without its second operand", {0x01, 0xD1}, "105"},
    {"a list without its count", {0x10}, "105"},
    {"a word cut short", {0xFD, 0x01}, "105"},
    {"an escape without its code", {0x5F}, "105"},
    {"a negation of nothing", {0x12}, "105"},
    // Nesting: 200 levels are read, 201 are not.
    {"200 levels", repeated({0x5F, 0x12}, 199, {0xD1}), nested("(NEG ", 199, "x")},
    {"201 levels", repeated({0x5F, 0x12}, 200, {0xD1}), "105"},
    {"200 levels of lists", repeated({0x10, 0x01}, 199, {0x10, 0x00}), nested("(", 199, "NIL")},
    {"201 levels of lists", repeated({0x10, 0x01}, 200, {0x10, 0x00}), "105"},
    // A form followed by more code ends where it ends.
    {"a form before more code", {0xD1, 0x6A}, "x @1"},
};

class DecoderTest : public testing::TestWithParam<DecoderCase> {
 protected:
  void SetUp() override {
    lisp_initialise();
    bind_engine_natives();
    reset_callouts();
  }
  void TearDown() override { reset_callouts(); }
};

TEST_P(DecoderTest, DecodesTheFormOrUnwinds) {
  const DecoderCase& c = GetParam();
  EXPECT_EQ(decoded(c.bytes), c.form);
}

INSTANTIATE_TEST_SUITE_P(Codes, DecoderTest, testing::ValuesIn(DecoderCases), NameFromPrintedCase());

// The arity is the identifier's when decoding: an operator given another
// takes that many operands.
TEST_F(DecoderTest, ReadsTheArityTheIdentifierHasNow) {
  EXPECT_EQ(decoded({0x06, 0xD1, 0xD2}), "(SIN x) @2");
  arity_of(id::SIN) = 2;
  EXPECT_EQ(decoded({0x06, 0xD1, 0xD2}), "(SIN x y)");
  arity_of(id::SIN) = 255;
  EXPECT_EQ(decoded({0x06, 0xD1}), "SIN @1");
}

}  // namespace
