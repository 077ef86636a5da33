// Bounded fuzzing of the lesson interpreter with fixed seeds: random and
// mutated members run to their end through the real keys (Enter for every
// read, a Ctrl-Break answered No after a while, then Esc and Yes), the bytes
// after the member poisoned with an opcode that reports itself should it
// ever run; the expression decoder and the page-tree reader over random
// bytes.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "lesson_run_fixture.h"
#include "support/lesson_code_samples.h"
#include "lessons/code_stream.h"
#include "lessons/expression_decoder.h"
#include "lisp/stores.h"
#include "math/engine_natives.h"

namespace {

using namespace lesson_run;
using namespace lesson_code_samples;

constexpr int RunSeconds = 4;

// The bookmark opcode: after the member it would tell that code ran there.
constexpr std::uint8_t PoisonOpcode = 131;
int PoisonRuns = 0;
void note_poison(std::uint32_t) {
  if (CodePosition - 1 >= LessonLength) ++PoisonRuns;
}

// Enter for the reads, a break answered No once the code has tested the
// keyboard for a while, then EXIT confirmed.
std::string ending_keys() {
  std::string keys;
  for (int i = 0; i < 30; ++i) keys += "{Enter}";
  keys += "{wait 3}{Ctrl+Break}n";
  for (int i = 0; i < 30; ++i) keys += "{Enter}";
  return keys + "{wait 3}{Esc}y";
}

class InterpreterFuzz : public LessonRunTest {
 protected:
  // Runs `code` to its end; the bytes after it are poison.
  void run_poisoned(const std::vector<std::uint8_t>& code) {
    start_system(code, keys);
    std::fill(LessonSegment.begin() + static_cast<long>(code.size()), LessonSegment.end(), PoisonOpcode);
    lesson_hooks.save_bookmark = note_poison;
    const int ended = run_member();
    // A normal end, EXIT (-1), the keys used up, or a number of the system.
    EXPECT_TRUE(ended == 0 || ended == -1 || ended == KeysRanOut || (ended > 0 && ended < 256)) << ended;
    EXPECT_EQ(PoisonRuns, 0);
  }

  const std::string keys = ending_keys();
};

TEST_F(InterpreterFuzz, RandomMembersRunToAnEndWithinTheirBytes) {
  std::mt19937 random(41);
  const TimeBound bound(RunSeconds);
  int runs = 0;
  for (; runs < 600 && !bound.over(); ++runs) run_poisoned(random_code(random, 1 + random() % 200));
  EXPECT_GT(runs, 20);
}

TEST_F(InterpreterFuzz, MutatedCourseMembersRunToAnEndWithinTheirBytes) {
  const std::vector<CourseMember> members = course_members();
  ASSERT_FALSE(members.empty());
  std::mt19937 random(43);
  const TimeBound bound(RunSeconds);
  int runs = 0;
  for (; runs < 400 && !bound.over(); ++runs) {
    std::vector<std::uint8_t> code = members[random() % members.size()].bytes;
    const int changes = 1 + static_cast<int>(random() % 4);
    for (int i = 0; i < changes; ++i) code[random() % code.size()] = static_cast<std::uint8_t>(random());
    if (random() % 3 == 0) code.resize(1 + random() % code.size());
    run_poisoned(code);
  }
  EXPECT_GT(runs, 20);
}

// Page sequences over random trees: groups, pages and counts in any
// order, the pages at the member's return or anywhere.
TEST_F(InterpreterFuzz, RandomPageTreesRunOrAreRefused) {
  constexpr std::uint8_t tree_bytes[] = {'R', 'L', 'L', 0, 1, 2, 3, 0x7F, 0xFF, 'A'};
  std::mt19937 random(53);
  const TimeBound bound(RunSeconds);
  int runs = 0;
  for (; runs < 400 && !bound.over(); ++runs) {
    std::vector<std::uint8_t> code = {0x88};
    const std::size_t length = 1 + random() % 60;
    for (std::size_t i = 0; i < length; ++i) code.push_back(tree_bytes[random() % std::size(tree_bytes)]);
    code.push_back(0x6A);
    // Most page words name the member's return.
    for (std::size_t i = 1; i + 2 < code.size(); ++i) {
      if (code[i] == 'R' && random() % 4) {
        code[i + 1] = static_cast<std::uint8_t>(code.size() - 1);
        code[i + 2] = 0;
      }
    }
    run_poisoned(code);
  }
  EXPECT_GT(runs, 20);
}

// The decoder over random bytes: a form or 105, never a read past them.
TEST(ReaderFuzz, TheDecoderTakesAnyBytes) {
  lisp_initialise();
  bind_engine_natives();
  std::mt19937 random(47);
  const TimeBound bound(RunSeconds);
  for (int round = 0; round < 20000 && !bound.over(); ++round) {
    const std::vector<std::uint8_t> bytes = random_code(random, 1 + random() % 40);
    LessonSegment.fill(0xD1);
    std::copy(bytes.begin(), bytes.end(), LessonSegment.begin());
    LessonLength = static_cast<int>(bytes.size());
    CodePosition = 0;
    clear_value_stack();
    try {
      decode_expression();
      EXPECT_LE(CodePosition, LessonLength);
    } catch (const FatalUnwind& unwind) {
      // 105, or the machine's own end when its stores run out (104).
      EXPECT_TRUE(unwind.value == BadExpressionNumber || unwind.value == 104) << unwind.value;
    }
  }
}

}  // namespace
