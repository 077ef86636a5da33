// Lesson code both ways, randomized with fixed seeds: random encodable
// forms through the assembler's encoder and the interpreter's decoder come
// back EQUAL; the disassembler's source assembles to the identical bytes
// for random byte strings, for mutated lesson code and for every member of
// every test course; the check and the disassembler take any bytes.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "author/lesson_assembler.h"
#include "author/lesson_code_walk.h"
#include "author/lesson_disassembler.h"
#include "author/lesson_encoding.h"
#include "author/lesson_file_check.h"
#include "author/tool_lisp.h"
#include "calc/lesson_variables.h"
#include "lessons/code_stream.h"
#include "lessons/expression_decoder.h"
#include "lessons/load_areas.h"
#include "lisp/builtins.h"
#include "lisp/stores.h"
#include "lisp/value_stack.h"
#include "math/forms_support.h"
#include "math/lesson_operators.h"
#include "support/lesson_code_samples.h"
#include "platform/unwind.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

using namespace lesson_code_samples;

constexpr int RunSeconds = 3;

// ---- forms through the encoder and the decoder --------------------------------------------

// Pushes a random form that some code stands for.
void push_random_form(std::mt19937& random, int depth) {
  const int kind = static_cast<int>(random() % (depth > 3 ? 7 : 10));
  switch (kind) {
    case 0:
      LPUSH(small_int(static_cast<int>(random() % 21) - 10));
      return;
    case 1:
      LPUSH(make_integer(static_cast<long>(random() % 65536) - 32768));
      return;
    case 2:
      LPUSH(make_integer(static_cast<long>(static_cast<std::int32_t>(random()))));
      return;
    case 3: {
      std::string text(random() % 82, ' ');
      for (char& c : text) c = static_cast<char>(1 + random() % 255);
      LPUSH(make_text(text.c_str()));
      return;
    }
    case 4:
      LPUSH(character(static_cast<unsigned char>(random() % 2 ? 'A' + random() % 26 : 'a' + random() % 26)));
      return;
    case 5:
      LPUSH(identifier_value(FirstLessonVariable + random() % (LastLessonVariable - FirstLessonVariable + 1)));
      return;
    case 6: {
      constexpr LispValue bare[] = {id::EQC, id::GEC, id::GTC, id::LEC, id::LTC, id::NEC, id::ch(16), id::ch(25),
                                    id::ch(27), id::ch(19), NIL};
      LPUSH(bare[random() % std::size(bare)]);
      return;
    }
    case 7:
    case 8: {
      const LessonOperator& op = LessonOperators[random() % LessonOperatorCount];
      if (op.arity == NoArity) {
        LPUSH(op.identifier);
        return;
      }
      LPUSH(op.identifier);
      for (int i = 0; i < op.arity; ++i) push_random_form(random, depth + 1);
      LPUSH(NIL);
      CONSN(op.arity + 1);
      return;
    }
    default: {
      const int count = 1 + static_cast<int>(random() % 4);
      for (int i = 0; i < count; ++i) push_random_form(random, depth + 1);
      LPUSH(NIL);
      CONSN(count);
      return;
    }
  }
}

// EQUAL, with texts compared by their characters (EQUAL takes two texts
// for the same only when they are one text).
bool same_form(LispValue a, LispValue b) {
  if (is_text(a) && is_text(b)) return std::string(text_chars(a)) == text_chars(b);
  if (is_pair(a) && is_pair(b)) return same_form(car_of(a), car_of(b)) && same_form(cdr_of(a), cdr_of(b));
  LPUSH(a);
  LPUSH(b);
  EQUAL();
  return LPOP() == id::YES;
}

TEST(LessonCode, RandomFormsComeBackFromTheDecoderEqual) {
  prepare_tool_lisp();
  std::mt19937 random(17);
  const TimeBound bound(RunSeconds);
  int forms = 0;
  for (; forms < 4000 && !bound.over(); ++forms) {
    clear_value_stack();
    push_random_form(random, 0);
    Bytes bytes;
    try {
      encode_form(element(0), bytes);
    } catch (const EncodingError& e) {
      // A generic list with an operator at its head is written as the
      // operator; anything else must encode.
      FAIL() << e.message;
    }
    LessonSegment.fill(0xD1);
    std::copy(bytes.begin(), bytes.end(), LessonSegment.begin());
    LessonLength = static_cast<int>(bytes.size());
    CodePosition = 0;
    try {
      decode_expression();
    } catch (const FatalUnwind& unwind) {
      FAIL() << "the decoder unwound with " << unwind.value << " at form " << forms;
    }
    EXPECT_EQ(CodePosition, LessonLength) << forms;
    ASSERT_TRUE(same_form(element(1), element(0)))
        << "form " << forms << ": " << forms_test::printed(element(1)) << " came back as "
        << forms_test::printed(element(0));
  }
  EXPECT_GT(forms, 100);
}

// ---- the disassembler's source assembles to the same bytes ----------------------------

// Whether `bytes` come back from dis then asm.
void expect_round_trip(const Bytes& bytes, const std::string& what) {
  const std::string source = disassemble_lesson(bytes);
  const Assembly assembly = assemble_lesson(source, {});
  ASSERT_TRUE(assembly.errors.empty()) << what << ": " << lesson_source_error_line("dis", assembly.errors.front())
                                       << "\n" << source;
  ASSERT_EQ(assembly.bytes, bytes) << what << "\n" << source;
}

TEST(LessonCode, DisThenAsmGivesBackRandomBytes) {
  std::mt19937 random(23);
  const TimeBound bound(RunSeconds);
  for (int round = 0; round < 1500 && !bound.over(); ++round) {
    const std::size_t length = 1 + random() % 120;
    Bytes bytes = round % 2 ? random_code(random, length) : Bytes(length);
    if (round % 2 == 0) {
      for (std::uint8_t& b : bytes) b = static_cast<std::uint8_t>(random());
    }
    expect_round_trip(bytes, "round " + std::to_string(round));
  }
}

// The walk and the check's findings over any bytes end, naming offsets
// inside them or just past them.
TEST(LessonCode, TheWalkTakesAnyBytes) {
  std::mt19937 random(29);
  const TimeBound bound(RunSeconds);
  for (int round = 0; round < 3000 && !bound.over(); ++round) {
    const Bytes bytes = random_code(random, 1 + random() % 300);
    const CodeWalk walk = walk_lesson_code(bytes);
    int end = 0;
    for (const WalkedItem& item : walk.items) {
      EXPECT_GE(item.offset, end);
      EXPECT_LE(item.end, static_cast<int>(bytes.size()));
      end = item.end;
    }
    for (const WalkFinding& finding : walk.findings) EXPECT_LE(finding.offset, static_cast<int>(bytes.size()));
  }
}

// Every lesson and help member of every test course, and each with one
// byte changed.
TEST(LessonCode, DisThenAsmGivesBackEveryCourseMember) {
  std::mt19937 random(31);
  const std::vector<CourseMember> members = course_members();
  EXPECT_GT(members.size(), 5u);
  for (const CourseMember& member : members) {
    expect_round_trip(member.bytes, member.where);
    std::vector<std::uint8_t> mutated = member.bytes;
    mutated[random() % mutated.size()] = static_cast<std::uint8_t>(random());
    expect_round_trip(mutated, member.where + " mutated");
  }
}

// ---- random and mutated sources -------------------------------------------------------------

// What any source gives: errors, or bytes that come back from dis then asm.
TEST(LessonCode, TheAssemblerTakesAnySource) {
  constexpr const char* pieces[] = {
      "show", " \"text\"", " {x+1}", " (SUM x 2)", "\n", "ink", " 3", " x", "label:", " label", "jump", "pages",
      " (a (b c))", "(", ")", "{", "}", "\"", "problems", "end", "rules", "rule", "feedback", "picture", "bytes",
      " 6a", " ff", "calculator", " QUIT", "#", "@V0", " {@V0}", "$NEGATE", " ($OP 5 x y)", "return", "a:", "b:",
      " a", " b", "entries 1", "call", "\u03C0", "{box}", "score", "answer-rules", " 0x10", " -5", " 70000"};
  std::mt19937 random(37);
  const TimeBound bound(RunSeconds);
  int assembled = 0;
  for (int round = 0; round < 2000 && !bound.over(); ++round) {
    std::string source;
    const int count = 1 + static_cast<int>(random() % 30);
    for (int i = 0; i < count; ++i) source += pieces[random() % std::size(pieces)];
    if (round % 3 == 0 && !source.empty()) source[random() % source.size()] = static_cast<char>(random());
    const Assembly assembly = assemble_lesson(source, {});
    for (const LessonSourceError& e : assembly.errors) {
      EXPECT_GE(e.line, 1);
      EXPECT_GE(e.column, 1);
    }
    if (assembly.errors.empty()) {
      ++assembled;
      expect_round_trip(assembly.bytes, "source " + std::to_string(round));
    }
  }
  EXPECT_GT(assembled, 10);
}

}  // namespace
