// The score report of lesson opcode 88, run from assembled lesson code: the
// class-log record of a class set-up, the score sheet offered and printed,
// and the lesson's texts and figures taken as they come.
#include "driver/score_report.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "driver/course_records.h"
#include "lessons/class_log_format.h"
#include "lessons/lesson_run_fixture.h"
#include "platform/printer_port.h"
#include "screen/printer.h"
#include "support/printer_file.h"
#include "support/test_names.h"

namespace {

using lesson_run::KeysRanOut;

// The questions asked and the messages shown, in order.
std::vector<std::string> Events;
// Keeps questions ('?') and messages ('!') and drops other kinds, so the expected lists hold
// entries such as "? PRINT your score?".
void record_event(char kind, const char* text) {
  if (kind == '?' || kind == '!') Events.push_back(std::string(1, kind) + " " + text);
}

// Ends with a line feed, so a test can put instructions before it and "return" after it.
const std::string Quiz = "score \"ALGEBRA QUIZ\" \"Your score:\" \"%.0f problems, %.0f right at once, %.0f at the "
                         "second try\" 10 6 1\n";


// Uses the program's own encoder, so these tests judge which figures reach the log and where, not
// the byte layout itself.
std::string bytes_of(const ClassLogRecord& record) {
  const ClassLogBytes bytes = encode_class_log_record(record);
  return std::string(bytes.begin(), bytes.end());
}
// The quiz at bookmark 1-0-0: 6 + 1 = 7 right, 10 - 7 = 3 wrong, three key counters at 0, the time
// 15 and 70 percent.
const ClassLogRecord QuizRecord = {1, 0, 0, 7, 3, 0, 0, 0, 15, 70};

// Values for the printer argument of run_lesson(). Zero or more is the number of bytes the printer
// takes before it fails.
constexpr long long NoPrinter = -2, NeverFails = -1;

// Gives each test an empty directory of its own as the current one, because the class log appears
// there under its bare name. run_lesson() sets up the user and the printer, and file() and
// exists() look at what the run left behind.
class ScoreReport : public lesson_run::LessonRunTest {
 protected:
  void SetUp() override {
    // mkdtemp() writes the final name over the X's, so this has to be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/velmar-score-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root = pattern;
    // The old directory is remembered so that TearDown() can go back to it.
    char here[4096];
    ASSERT_NE(getcwd(here, sizeof here), nullptr);
    previous = here;
    ASSERT_EQ(chdir(root.c_str()), 0);
    Events.clear();
  }
  void TearDown() override {
    disconnect_printer();
    // A global that would otherwise carry the printer's state over into the next test.
    PrinterReady = false;
    lesson_run::LessonRunTest::TearDown();
    // Leaves the directory before it is deleted, so the next test does not start in one that is
    // gone.
    ASSERT_EQ(chdir(previous.c_str()), 0);
    ASSERT_EQ(std::system(("rm -rf '" + root + "'").c_str()), 0);
  }

  // Runs `source` as the lesson of ANN LEE at bookmark 1-0-0, signed on
  // with `user` after U= and the print-score option `print`, the printer
  // as `printer` says; answers how the run ended.
  int run_lesson(const std::string& source, const std::string& keys, const std::string& user, bool print,
                 long long printer) {
    start(source, keys);
    callouts.batch_event = record_event;
    Arguments.user_name = user;
    // Starts from an empty record, so the fields not set below are zero whatever an earlier test
    // stored.
    CurrentUser = UserRecord{};
    std::strcpy(CurrentUser.name.data(), "ANN LEE");
    CurrentUser.b1 = 1;
    CurrentUser.print_score = print ? 1 : 0;
    if (printer != NoPrinter) {
      std::string message;
      // EXPECT and not ASSERT, because ASSERT needs a function that returns nothing and this one
      // answers how the run ended.
      EXPECT_TRUE(connect_printer_file(root + "/sheet.prn", printer, message)) << message;
    }
    return run_member();
  }

  // A file that is missing reads as an empty string, just as an empty one does; use exists() where
  // the difference matters.
  std::string file(const std::string& name) {
    std::ifstream in(root + "/" + name, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
  }
  bool exists(const std::string& name) { return access((root + "/" + name).c_str(), F_OK) == 0; }

  std::string root, previous;
};

// One course of the offer: the option, the printer and the keys going in, then the events, the
// printed bytes and the end of the run that must follow.
struct OfferCase {
  std::string name;
  bool print_option;
  long long printer;
  std::string keys;
  std::vector<std::string> events;
  std::string printed;
  int ended;
};
void PrintTo(const OfferCase& c, std::ostream* os) { *os << c.name; }

// Joins the directory and lesson set-up of ScoreReport with a case as parameter.
class ScoreSheetOffer : public ScoreReport, public testing::WithParamInterface<OfferCase> {};

const std::string Asked = "? PRINT your score?";

TEST_P(ScoreSheetOffer, EndsWhenPrintedOrDeclined) {
  const OfferCase& c = GetParam();
  disconnect_printer();
  EXPECT_EQ(run_lesson(Quiz + "return\n", c.keys, "", c.print_option, c.printer), c.ended);
  // Disconnected before the sheet is read, so the comparison sees the finished file.
  disconnect_printer();
  EXPECT_EQ(Events, c.events);
  EXPECT_EQ(file("sheet.prn"), c.printed);
  // Without a U= name there is no class log.
  EXPECT_FALSE(exists("CLSCLASS.LOG"));
  // A run that ends with KeysRanOut stops inside the question, so the mask is checked only after a
  // lesson that returned.
  if (c.ended == 0) {
    EXPECT_EQ(KeyGuideMask, (KeyMask{0x0500, 0x0800})) << "the mask of the member start is back";
  }
}

// Each Enter dismisses a message and brings the question back, so "y{Enter}y{Enter}n" gives three
// questions and two messages. After a failure at byte 100 the first 100 bytes stay in the file; a
// second "y" then gets the text of message 28 instead of 213 and adds nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScoreSheetOffer,
    testing::Values(
        OfferCase{"printed", true, NeverFails, "y", {Asked}, QuizSheet, 0},
        OfferCase{"declined", true, NeverFails, "n", {Asked}, "", 0},
        OfferCase{"declined with N", true, NeverFails, "N", {Asked}, "", 0},
        OfferCase{"the option off asks nothing", false, NeverFails, "", {}, "", 0},
        OfferCase{"no printer: 28 and the question again", true, NoPrinter, "y{Enter}y{Enter}n",
                  {Asked, "! Please check your printer.", Asked, "! Please check your printer.", Asked}, "", 0},
        OfferCase{"a failure: 213 and the question again", true, 100, "y{Enter}n",
                  {Asked, "! Problem with printer.", Asked}, QuizSheet.substr(0, 100), 0},
        OfferCase{"a failed printer stays not ready", true, 100, "y{Enter}y{Enter}n",
                  {Asked, "! Problem with printer.", Asked, "! Please check your printer.", Asked},
                  QuizSheet.substr(0, 100), 0},
        OfferCase{"the question waits for an answer", true, NeverFails, "", {Asked}, "", KeysRanOut}),
    NameFromPrintedCase());

TEST_F(ScoreReport, AppendsTheRecordOfAClassSetUp) {
  const std::string earlier = bytes_of({2, 1, 0, 1, 1, 0, 0, 0, 3, 50});
  // The stream is a temporary that closes at the end of this statement, so the earlier record is
  // in the file before the lesson runs.
  std::ofstream(root + "/CLSCLASS.LOG", std::ios::binary) << earlier;
  // 75 minutes and 30 seconds pass before the Enter that wait-enter reads.
  EXPECT_EQ(run_lesson("start-timer\nwait-enter\n" + Quiz + "return\n", "{wait 4530}{Enter}", "ann lee",
                       false, NoPrinter),
            0);
  // The earlier record must still stand in front, which shows that the log is extended and not
  // rewritten. 4530 seconds are one hour, 15 minutes and 30 seconds, and the time field holds 15.
  EXPECT_EQ(file("CLSCLASS.LOG"), earlier + bytes_of(QuizRecord));
  // With the print option off, the log is written without a question or a message.
  EXPECT_TRUE(Events.empty());
}

TEST_F(ScoreReport, TakesTheKeyCountersAndTheBookmark) {
  CurrentUser.b2 = 0;
  // One counter is a plain number, one an expression that gives 4, and one negative, which must
  // reach the record with its sign.
  const std::string counters = "set HELP_CNT 3\nset SKIP_CNT {2+2}\nset BACK_CNT -1\n";
  EXPECT_EQ(run_lesson(counters + "start-timer\n" + Quiz + "return\n", "", "ann lee", false, NoPrinter), 0);
  EXPECT_EQ(file("CLSCLASS.LOG"), bytes_of({1, 0, 0, 7, 3, 3, 4, -1, 0, 70}));
}

// The score values as lesson source, and the record they must leave in the log.
struct FiguresCase {
  std::string name;
  std::string operands;  // after the three texts
  ClassLogRecord record;
};
void PrintTo(const FiguresCase& c, std::ostream* os) { *os << c.name; }

class ScoreFigures : public ScoreReport, public testing::WithParamInterface<FiguresCase> {};

TEST_P(ScoreFigures, AreTheLessonsValuesEvaluated) {
  // FNX1 is set for every case, though only the one with a lesson variable reads it. The user name
  // "x" below is there because an empty one writes no log.
  const std::string source = "set FNX1 5\nstart-timer\nscore \"T\" \"H\" \"%.0f\" " + GetParam().operands + "\nreturn\n";
  EXPECT_EQ(run_lesson(source, "", "x", false, NoPrinter), 0);
  EXPECT_EQ(file("CLSCLASS.LOG"), bytes_of(GetParam().record));
}

// The second and third values add up to the right answers, and the first less that sum is the
// wrong ones. "x 1 1" counts x as 0, which gives 2 right, 0 - 2 = -2 wrong and 0 percent. For the
// huge values 10^9 right is held at 32767, while wrong and percent come from the full figures, 0
// and 100.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScoreFigures,
    testing::Values(FiguresCase{"no values", "", {1, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
                    FiguresCase{"one value", "4", {1, 0, 0, 0, 4, 0, 0, 0, 0, 0}},
                    FiguresCase{"expressions", "{2*5} {3+3} {1/2+1/2}", {1, 0, 0, 7, 3, 0, 0, 0, 0, 70}},
                    FiguresCase{"a lesson variable", "FNX1 5 0", {1, 0, 0, 5, 0, 0, 0, 0, 0, 100}},
                    FiguresCase{"nine values, the ninth dropped", "10 6 1 0 0 0 0 0 99", {1, 0, 0, 7, 3, 0, 0, 0, 0, 70}},
                    FiguresCase{"a value that is no number", "x 1 1", {1, 0, 0, 2, -2, 0, 0, 0, 0, 0}},
                    FiguresCase{"huge values", "{10^9} {10^9} 0", {1, 0, 0, 32767, 0, 0, 0, 0, 0, 100}}),
    NameFromPrintedCase());

// Three forms given in place of the texts, the values for the format, and the sheet that must be
// printed.
struct TextsCase {
  std::string name;
  std::string forms;  // the three forms of the texts, in lesson source
  std::string values;
  std::string printed;
};
void PrintTo(const TextsCase& c, std::ostream* os) { *os << c.name; }

class ScoreTexts : public ScoreReport, public testing::WithParamInterface<TextsCase> {};

// Opcode 88 with any three forms: the forms encoded as the operands of
// assign-random (eee), the values as those of score, then return.
CodeBytes score_code(const std::string& forms, const std::string& values) {
  // Borrowed only for its operands: the assembler's score instruction is written with quoted
  // texts, while this one encodes three forms of any kind. Its opcode byte is left out when the
  // bytes are joined below.
  const CodeBytes texts = lesson_run::assembled("assign-random " + forms);
  const CodeBytes figures = lesson_run::assembled("score \"\" \"\" \"\" " + values);
  const CodeBytes ending = lesson_run::assembled("return");
  CodeBytes code = {88, 0};
  code.insert(code.end(), texts.begin() + 1, texts.end());
  // The figures after the opcode, its byte and three empty texts of 7
  // bytes each.
  code.insert(code.end(), figures.begin() + 2 + 3 * 7, figures.end());
  // The lesson has to return by itself, since the test expects the run to end with 0.
  code.insert(code.end(), ending.begin(), ending.end());
  return code;
}

TEST_P(ScoreTexts, AreTakenSafely) {
  const CodeBytes code = score_code(GetParam().forms, GetParam().values);
  // The single key "y" accepts the offer, so the sheet is printed once and the run needs no
  // further key.
  start_system(code, "y");
  callouts.batch_event = record_event;
  Arguments.user_name = "";
  CurrentUser = UserRecord{};
  std::strcpy(CurrentUser.name.data(), "ANN LEE");
  CurrentUser.print_score = 1;
  std::string message;
  ASSERT_TRUE(connect_printer_file(root + "/sheet.prn", NeverFails, message)) << message;
  EXPECT_EQ(run_member(), 0);
  disconnect_printer();
  EXPECT_EQ(file("sheet.prn"), GetParam().printed);
}

// A text is found by its place: the second element of the form, the second element of that, then
// the first element there. So (a (b ("A"))) gives A whatever a and b are, while (QUOTE (x)) has
// nothing there and (WRITE_FORM (QUOTE (7))) has a number, and both print as empty. In the format
// case 9/4 is 2.25, which "%.1f" rounds to the even digit as 2.2, and "%s", "%n" and "%d" take no
// value.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScoreTexts,
    testing::Values(
        TextsCase{"the texts of the score instruction",
                  "(WRITE_FORM (QUOTE (\"T\"))) (WRITE_FORM (QUOTE (\"H\"))) (WRITE_FORM (QUOTE (\"%.0f of %.0f\")))",
                  "3 4", score_sheet_bytes("T", "ANN LEE", "H", "3 of 4")},
        TextsCase{"a format reading memory is written as it stands",
                  "(WRITE_FORM (QUOTE (\"T\"))) (WRITE_FORM (QUOTE (\"H\"))) (WRITE_FORM (QUOTE (\"%s %n %d %.1f%%\")))",
                  "{9/4}", score_sheet_bytes("T", "ANN LEE", "H", "%s %n %d 2.2%")},
        TextsCase{"forms without a text there are empty texts", "{x+1} (QUOTE (x)) (WRITE_FORM (QUOTE (7)))", "",
                  score_sheet_bytes("", "ANN LEE", "", "")},
        TextsCase{"a text alone is no form", "\"A\" \"B\" \"C\"", "", score_sheet_bytes("", "ANN LEE", "", "")},
        TextsCase{"a text at the place whatever the heads", "(a (b (\"A\"))) (x (y (\"B\" z))) (LIST (LIST (\"C\")))",
                  "", score_sheet_bytes("A", "ANN LEE", "B", "C")}),
    NameFromPrintedCase());

}  // namespace
