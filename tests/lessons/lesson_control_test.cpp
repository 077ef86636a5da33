// Control of lesson code run in-process: INTERPRET's start offset, the SKIP
// catch around nested runs and the throws it takes, evaluation guarded
// against a calculator function that abandons itself, the break check of
// loops and calls, runs nested until the machine stack runs out, and help
// pages that put the lesson back on every way out.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "author/huffman_code.h"
#include "author/lesson_file_writer.h"
#include "calc/lesson_variables.h"
#include "lesson_run_fixture.h"
#include "lessons/code_stream.h"
#include "lessons/help_members.h"
#include "lessons/interpreter.h"
#include "lisp/builtins.h"
#include "lisp/catch.h"
#include "lisp/identifiers.h"
#include "lisp/stores.h"
#include "support/temp_directory.h"
#include "support/test_names.h"

namespace {

using namespace lesson_run;

std::vector<int> Reported;
void record_report(int number) { Reported.push_back(number); }
int Bookmarks = 0;
void count_bookmark(std::uint32_t) { ++Bookmarks; }

class ControlTest : public LessonRunTest {
 protected:
  void start_counting(const std::string& source, const std::string& keys) {
    start(source, keys);
    Reported.clear();
    Bookmarks = 0;
    lesson_hooks.save_bookmark = count_bookmark;
  }
};

// ---- the start offset ---------------------------------------------------------------------

// A start that needs more than 4 bytes is message 103 and its low 16 bits.
TEST_F(ControlTest, AHugeStartOffsetIsMessage103AndItsLow16Bits) {
  start("return\nbytes 00 00 00\ncursor-to 0 150\nshow \"five\"\nreturn\n");
  callouts.show_message = record_report;
  // 2^40 + 2^16 + 4: six magnitude bytes, the low two 04 00.
  const std::uint8_t magnitude[6] = {4, 0, 1, 0, 0, 1};
  LPUSH(make_integer_from_magnitude(magnitude, 6, false));
  INTERPRET();
  EXPECT_EQ(LPOP(), NIL);
  EXPECT_EQ(Reported, std::vector<int>{103});
  EXPECT_TRUE(shows("five"));
}

TEST_F(ControlTest, AStartThatIsNoIntegerIsOffset0) {
  start("cursor-to 0 150\nshow \"zero\"\nreturn\n");
  LPUSH(make_text("4"));
  INTERPRET();
  LPOP();
  EXPECT_TRUE(shows("zero"));
}

// Each run puts the code position back, however it ends.
TEST_F(ControlTest, ARunPutsTheCodePositionBack) {
  start("return\nend-problems\n");
  CodePosition = 1234;
  interpret_at(0);
  EXPECT_EQ(CodePosition, 1234);
  LPUSH(make_integer(1));
  EXPECT_TRUE(catch_native(id::SKIP, INTERPRET));
  EXPECT_EQ(LPOP(), id::EXIT_PROBGEN);
  EXPECT_EQ(CodePosition, 1234);
}

// ---- the SKIP catch and the throws it takes ---------------------------------------------

void throw_to_smerror() { lisp_throw(id::SMERROR, NIL); }

TEST_F(ControlTest, TheSkipCatchTakesAbandonedCalculatorWorkAsBack) {
  start("score \"a\" \"b\" \"c\"\nreturn\n");
  lesson_hooks.score_report = throw_to_smerror;
  EXPECT_EQ(interpret_under_skip(0), id::BACK_CNT);
  // Inside the calculator the throw stays the calculator's.
  InCalculator = true;
  LPUSH(NIL);
  EXPECT_TRUE(catch_native(id::SMERROR, [] {
    interpret_under_skip(0);
    ADD_FAILURE() << "the SKIP catch took the calculator's throw";
  }));
  LPOP();
  InCalculator = false;
}

TEST_F(ControlTest, TheSkipCatchAnswersWhatWasThrownAndNilForANormalEnd) {
  start("return\nend-problems\n");
  EXPECT_EQ(interpret_under_skip(0), NIL);
  EXPECT_EQ(interpret_under_skip(1), id::EXIT_PROBGEN);
}

// UNDEF on a number reports and abandons itself, as in the calculator: a
// lesson evaluation takes that as NIL and goes on.
TEST_F(ControlTest, AnEvaluationThatAbandonsItselfGivesNil) {
  start("cursor-to 0 150\nevaluate (UNDEF 5)\njump-if-nil refused\nshow \"went on\"\nreturn\nrefused:\nshow \"nil\"\nreturn\n",
        "{Enter}");
  callouts.report_error = record_report;
  Reported.clear();
  EXPECT_EQ(run_member(), 0);
  EXPECT_TRUE(shows("nil"));
  EXPECT_FALSE(Reported.empty());
}

// ---- loops and the break check --------------------------------------------------------------

struct BreakCase {
  const char* name;
  const char* source;
  const char* keys;
  int bookmarks;
};
void PrintTo(const BreakCase& c, std::ostream* os) { *os << c.name; }

// A bookmark counts each turn of the loop.
const BreakCase BreakCases[] = {
    {"a jump to itself, No", "here: bookmark\njump here\n", "{Ctrl+Break}n", 1},
    {"a jump to itself, Yes then No", "here: bookmark\njump here\n", "{Ctrl+Break}y{Ctrl+Break}n", 2},
    {"a jump back over code, No", "start:\nbookmark\ncursor-to 1 1\njump start\n", "{Ctrl+Break}n", 1},
    {"a taken jump-if-nil back", "again: bookmark\nevaluate NIL\njump-if-nil again\n", "{Ctrl+Break}y{Ctrl+Break}n", 2},
    {"a table that calls itself", "entries 1 loop\ncall-entries 1\nreturn\nloop: bookmark\ncall-entries 1\nreturn\n",
     "{Ctrl+Break}y{Ctrl+Break}n", 1},
    {"a subroutine that calls itself", "call sub\nreturn\nsub: bookmark\ncall sub\nreturn\n",
     "{Ctrl+Break}y{Ctrl+Break}y{Ctrl+Break}n", 2},
};

class BreakTest : public ControlTest, public testing::WithParamInterface<BreakCase> {};

// Yes goes on, No leaves the page forward as SKIP does (the member ends
// here), uncounted.
TEST_P(BreakTest, EndsTheLoopOnNo) {
  start_counting(GetParam().source, GetParam().keys);
  EXPECT_EQ(run_member(), 0);
  EXPECT_EQ(Bookmarks, GetParam().bookmarks);
  LPUSH(id::SKIP_CNT);
  GET_ALGREAD();
  EXPECT_EQ(LPOP(), small_int(0));
}

INSTANTIATE_TEST_SUITE_P(Loops, BreakTest, testing::ValuesIn(BreakCases), NameFromPrintedCase());

// Without a break, calls nest until the machine stack runs out: message
// 209, and the restart leaves the member as BACK does.
TEST_F(ControlTest, CallsNestedWithoutEndEndWithTheMachineStack) {
  start("call sub\nreturn\nsub: call sub\nreturn\n", "{Enter}");
  callouts.report_error = record_report;
  Reported.clear();
  EXPECT_EQ(run_member(), 0);
  EXPECT_EQ(Reported, std::vector<int>{209});
}

// ---- help pages ----------------------------------------------------------------------------

class HelpPageTest : public ControlTest {
 protected:
  // The help data file goes into a fresh folder of the test's own.
  void SetUp() override { make_folder(); }

  // A lesson data file with the help page `page` as help0, set up as the
  // system's lesson data file, and the system running `lesson`.
  void start_with_help(const std::string& lesson, const std::string& page, const std::string& keys = "") {
    const CodeBytes lesson_bytes = assembled(lesson);
    const CodeBytes page_bytes = assembled(page);
    ByteCounts counts{};
    count_bytes(page_bytes, counts);
    const HuffmanCode code = build_huffman_code(counts);
    const std::vector<std::uint8_t> file =
        lay_out_lesson_file({{"huffman", code.tree}, {"help0", compress_member(code, page_bytes)}});
    const std::string path = folder + "/HELP.DAT";
    FILE* out = std::fopen(path.c_str(), "wb");
    ASSERT_NE(out, nullptr);
    std::fwrite(file.data(), 1, file.size(), out);
    std::fclose(out);
    start_system(lesson_bytes, keys);
    set_lesson_file_name(path);
    CodePosition = 3;
    Interpreter.answer_rules = 2;
    original.assign(LessonSegment.begin(), LessonSegment.begin() + 6000);
    original_length = LessonLength;
  }

  void expect_lesson_back() {
    EXPECT_TRUE(std::equal(original.begin(), original.end(), LessonSegment.begin()));
    EXPECT_EQ(LessonLength, original_length);
    EXPECT_EQ(CodePosition, 3);
    EXPECT_EQ(Interpreter.answer_rules, 2);
  }

  std::vector<std::uint8_t> original;
  int original_length = 0;
};

const char* const LongLesson = "cursor-to 1 1\ncursor-to 2 2\ncursor-to 3 3\ncursor-to 4 4\nreturn\n";

TEST_F(HelpPageTest, APageRunsAndPutsTheLessonBack) {
  start_with_help(LongLesson, "answer-rules 9\ncalc-store a 5\nreturn\n");
  ASSERT_TRUE(load_help_member("help0"));
  EXPECT_NE(LessonLength, original_length);
  run_help_member();
  expect_lesson_back();
  LPUSH(id::ch('a'));
  LPUSH(id::SMVAL);
  GET();
  EXPECT_EQ(LPOP(), small_int(5));
}

// F9 or MENU in a page throw past it; a bad page unwinds: the lesson comes
// back all the same.
TEST_F(HelpPageTest, APageLeftByAThrowOrAnUnwindPutsTheLessonBack) {
  start_with_help(LongLesson, "answer-rules 9\nend-problems\n");
  ASSERT_TRUE(load_help_member("help0"));
  LPUSH(NIL);
  EXPECT_TRUE(catch_native(id::SKIP, [] {
    run_help_member();
    LPUSH(NIL);
  }));
  LPOP();
  expect_lesson_back();

  start_with_help(LongLesson, "answer-rules 9\nbytes 08\n");
  ASSERT_TRUE(load_help_member("help0"));
  try {
    run_help_member();
    ADD_FAILURE() << "a bad opcode ran";
  } catch (const FatalUnwind& unwind) {
    EXPECT_EQ(unwind.value, 106);
  }
  expect_lesson_back();
}

// The help entry of a lesson (HELP) runs its code and the lesson goes on
// after the key.
TEST_F(HelpPageTest, TheHelpKeyRunsTheHelpEntry) {
  start("key-guide 0 hint\nwait-key\nreturn\nhint: cursor-to 0 100\nshow \"the hint\"\nreturn\n", "{F1}{Enter}");
  EXPECT_EQ(run_member(), 0);
  EXPECT_TRUE(shows("the hint"));
}

}  // namespace
