// Lessons of the test course "scenes" run through `velmar --member` with
// key scripts, as an author previews them; the screen is read from the
// snapshots the scripts take at key reads. Page moves, problem loops,
// answers and their feedback, help entries, the calculator from lesson
// code, defers, loops ended by the break question, a graph page and the
// saved screen.
#include <gtest/gtest.h>

#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "graph/graph_state.h"
#include "graph/pixel_mapping.h"
#include "platform/snapshot.h"
#include "support/frame_probe.h"
#include "support/run_program.h"
#include "support/snapshot_fixture.h"
#include "support/test_names.h"

namespace {

class ScenarioTest : public SnapshotTest {
 protected:
  // Runs lesson `member` of the scenes course with `keys` typed.
  ProgramRun run(const std::string& member, const std::string& keys) {
    write_host_file("k.keys", keys);
    return run_velmar({"--headless", "--member=" + member, "--keys=k.keys",
                       std::string(VELMAR_TEST_COURSES) + "/scenes.dat", "u.bkm", "."},
                      "", root);
  }
};

// ---- page sequences ----------------------------------------------------------------

const char* const PageTitles[] = {"PAGE INTRO", "PAGE ONE", "PAGE TWO", "PAGE THREE", "THE END"};

struct PageMove {
  int from;         // the page the key is pressed on
  const char* key;  // BACK F2, SKIP F3, the page keys
  int to;           // the page shown next (4: the end of the sequence)
};
void PrintTo(const PageMove& m, std::ostream* os) { *os << PageTitles[m.from] << " " << m.key; }

// intro and p2 start the two sections, p1 and p3 their second
// sub-sections; the backward keys (BACK, PgUp) are off on the first page,
// the forward keys (SKIP, PgDn) on the last.
const PageMove PageMoves[] = {
    {0, "{F2}", 0}, {0, "{F3}", 2}, {0, "{PgUp}", 0}, {0, "{PgDn}", 1}, {0, "{Enter}", 1},
    {1, "{F2}", 0}, {1, "{F3}", 2}, {1, "{PgUp}", 0}, {1, "{PgDn}", 2}, {1, "{Enter}", 2},
    {2, "{F2}", 0}, {2, "{F3}", 4}, {2, "{PgUp}", 1}, {2, "{PgDn}", 3}, {2, "{Enter}", 3},
    {3, "{F2}", 2}, {3, "{F3}", 3}, {3, "{PgUp}", 2}, {3, "{PgDn}", 3}, {3, "{Enter}", 4},
};

class PageMoveTest : public ScenarioTest, public testing::WithParamInterface<PageMove> {};

TEST_P(PageMoveTest, ShowsThePageTheKeyMovesTo) {
  const PageMove& m = GetParam();
  std::string keys;
  for (int i = 0; i < m.from; ++i) keys += "{Enter}";
  EXPECT_EQ(run("pages", keys + "{snap before}" + m.key + "{snap after}").exit_code, 240);
  EXPECT_TRUE(shows(snapshot("before"), PageTitles[m.from]));
  const Frame after = snapshot("after");
  for (int page = 0; page < 5; ++page) EXPECT_EQ(shows(after, PageTitles[page]), page == m.to) << PageTitles[page];
}

INSTANTIATE_TEST_SUITE_P(Moves, PageMoveTest, testing::ValuesIn(PageMoves), NameFromPrintedCase());

TEST_F(ScenarioTest, AOnePageSequenceRefusesTheFourKeys) {
  EXPECT_EQ(run("onepage", "{F2}{F3}{PgUp}{PgDn}{snap still}{Enter}{snap end}").exit_code, 240);
  EXPECT_TRUE(shows(snapshot("still"), "THE ONLY PAGE"));
  EXPECT_TRUE(shows(snapshot("end"), "THE END"));
}

// BACK, switched on by the first page itself, repeats it.
TEST_F(ScenarioTest, BackOnTheFirstPageRepeatsIt) {
  EXPECT_EQ(run("backon", "{snap first}{F2}{snap again}{Enter}{snap second}").exit_code, 240);
  EXPECT_TRUE(text_at(snapshot("first").data(), "1", 0, 140, 3));
  EXPECT_TRUE(text_at(snapshot("again").data(), "2", 0, 140, 3));
  EXPECT_TRUE(shows(snapshot("second"), "SECOND PAGE"));
}

// ---- problem loops -------------------------------------------------------------------

const char* const ProblemNames[] = {"PROBLEM A", "PROBLEM B", "PROBLEM C"};

// The problem shown, by its name.
int problem_shown(const Frame& frame) {
  for (int p = 0; p < 3; ++p) {
    if (!find_text(frame.data(), ProblemNames[p], 3).empty()) return p;
  }
  return -1;
}

// Each body shows PROB_CNT in its row of the table (to-cell) and as a form.
TEST_F(ScenarioTest, TheProblemLoopRunsTheDealtTable) {
  EXPECT_EQ(run("problems", "{Enter}{snap one}{Enter}{snap two}{Enter}{snap three}{Enter}{snap done}").exit_code, 240);
  std::vector<int> order;
  const char* const counts[] = {"1", "2", "3"};
  const char* const shots[] = {"one", "two", "three"};
  for (int i = 0; i < 3; ++i) {
    const Frame frame = snapshot(shots[i]);
    EXPECT_TRUE(text_at(frame.data(), "ROW", 0, 178 - 10 * i, 3)) << i;
    EXPECT_TRUE(text_at(frame.data(), counts[i], 0, 100, 3)) << i;
    order.push_back(problem_shown(frame));
  }
  std::sort(order.begin(), order.end());
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
  EXPECT_TRUE(shows(snapshot("done"), "LOOP DONE"));
}

struct LoopMove {
  const char* name;
  const char* keys;
  const char* shown;  // a text the screen shows afterwards
};
void PrintTo(const LoopMove& m, std::ostream* os) { *os << m.name; }

const LoopMove LoopMoves[] = {
    {"PgUp on the first problem goes to the previous sub-section", "{Enter}{PgUp}{snap s}", "BEFORE"},
    {"PgDn on the last goes to the next sub-section", "{Enter}{Enter}{Enter}{PgDn}{snap s}", "AFTER"},
    {"PgUp inside moves back a problem", "{Enter}{Enter}{PgUp}{snap s}", "ROW"},
    {"PgDn inside moves on a problem", "{Enter}{PgDn}{snap s}", "2"},
    {"SKIP leaves the loop's page", "{Enter}{F3}{snap s}", "AFTER"},
};

class LoopMoveTest : public ScenarioTest, public testing::WithParamInterface<LoopMove> {};

TEST_P(LoopMoveTest, MovesThroughTheLoopAndOutOfIt) {
  EXPECT_EQ(run("problems", GetParam().keys).exit_code, 240);
  EXPECT_TRUE(shows(snapshot("s"), GetParam().shown));
}

INSTANTIATE_TEST_SUITE_P(Keys, LoopMoveTest, testing::ValuesIn(LoopMoves), NameFromPrintedCase());

TEST_F(ScenarioTest, PgUpInsideTheLoopShowsTheProblemBefore) {
  EXPECT_EQ(run("problems", "{Enter}{snap one}{Enter}{PgUp}{snap back}").exit_code, 240);
  EXPECT_EQ(problem_shown(snapshot("back")), problem_shown(snapshot("one")));
  EXPECT_TRUE(text_at(snapshot("back").data(), "ROW", 0, 178, 3));
}

TEST_F(ScenarioTest, EndProblemsFromABodyEndsTheLoop) {
  EXPECT_EQ(run("probend", "{snap first}{Enter}{snap ended}").exit_code, 240);
  EXPECT_TRUE(shows(snapshot("first"), "PROBLEM"));
  EXPECT_TRUE(shows(snapshot("ended"), "LOOP ENDED"));
}

// ---- answers -------------------------------------------------------------------------

TEST_F(ScenarioTest, ARightAnswerIsAcceptedAtOnce) {
  EXPECT_EQ(run("answer", "4{Enter}{snap right}").exit_code, 240);
  EXPECT_TRUE(shows(snapshot("right"), "RIGHT"));
}

// The feedback stands in the feedback box, dark on light, until Enter; the
// answer is asked again.
TEST_F(ScenarioTest, AWrongAnswerShowsItsFeedbackAndIsAskedAgain) {
  EXPECT_EQ(run("answer", "5{Enter}{snap wrong}{Enter}4{Enter}{snap right}").exit_code, 240);
  const Frame wrong = snapshot("wrong");
  EXPECT_TRUE(text_at(wrong.data(), "NO, TRY AGAIN.", 0, 41, 0, 3));
  EXPECT_FALSE(shows(wrong, "RIGHT"));
  const Frame right = snapshot("right");
  EXPECT_TRUE(shows(right, "RIGHT"));
  EXPECT_FALSE(text_at(right.data(), "NO, TRY AGAIN.", 0, 41, 0, 3));
}

TEST_F(ScenarioTest, AnUnreadableAnswerGetsItsOwnFeedback) {
  EXPECT_EQ(run("answer", "((({Enter}{snap unread}").exit_code, 240);
  EXPECT_TRUE(text_at(snapshot("unread").data(), "I CANNOT READ THAT.", 0, 41, 0, 3));
}

TEST_F(ScenarioTest, HelpDuringTheAnswerShowsTheHintAndTheAnswerGoesOn) {
  EXPECT_EQ(run("answer", "{F1}{snap hint}4{Enter}{snap right}").exit_code, 240);
  EXPECT_TRUE(shows(snapshot("hint"), "HINT: FOUR"));
  EXPECT_TRUE(shows(snapshot("right"), "RIGHT"));
}

struct RefusedRule {
  const char* member;
  const char* feedback;
};
void PrintTo(const RefusedRule& r, std::ostream* os) { *os << r.member; }
const RefusedRule RefusedRules[] = {{"refused", "DIFF REFUSED"}, {"undef", "UNDEF REFUSED"}};

class RefusedRuleTest : public ScenarioTest, public testing::WithParamInterface<RefusedRule> {};

// The calculator's message first, then the rule fails as NIL: no stray
// throw ends the run.
TEST_P(RefusedRuleTest, FailsAsNilAndTheRunGoesOn) {
  const ProgramRun result = run(GetParam().member, "x{Enter}{Enter}{snap refused}{Enter}");
  EXPECT_EQ(result.exit_code, 240);
  EXPECT_TRUE(text_at(snapshot("refused").data(), GetParam().feedback, 0, 41, 0, 3));
}

INSTANTIATE_TEST_SUITE_P(Rules, RefusedRuleTest, testing::ValuesIn(RefusedRules), NameFromPrintedCase());

// ---- help entries, the calculator, defers ----------------------------------------------

// The help entry's own page sequence does not take the lesson's place.
TEST_F(ScenarioTest, AHelpEntryWithPagesOfItsOwnLeavesTheLessonsPages) {
  EXPECT_EQ(run("hint", "{F1}{snap h1}{Enter}{snap h2}{Enter}{Enter}{snap two}").exit_code, 240);
  EXPECT_TRUE(shows(snapshot("h1"), "HINT ONE"));
  EXPECT_TRUE(shows(snapshot("h2"), "HINT TWO"));
  EXPECT_TRUE(shows(snapshot("two"), "LESSON TWO"));
}

struct CalculatorCase {
  const char* typed;
  const char* shown;
};
void PrintTo(const CalculatorCase& c, std::ostream* os) { *os << c.typed; }
const CalculatorCase CalculatorCases[] = {{"x^2", "SQUARE"}, {"x^3", "SOMETHING ELSE"}};

class CalculatorQuitTest : public ScenarioTest, public testing::WithParamInterface<CalculatorCase> {};

// What the student left current in the calculator is SAM_VAR for the next
// rule.
TEST_P(CalculatorQuitTest, TheNextRuleSeesSamVar) {
  EXPECT_EQ(run("calcquit", std::string(GetParam().typed) + "{Enter}{F9}{snap back}").exit_code, 240);
  EXPECT_TRUE(shows(snapshot("back"), GetParam().shown));
}

INSTANTIATE_TEST_SUITE_P(Typed, CalculatorQuitTest, testing::ValuesIn(CalculatorCases), NameFromPrintedCase());

// The defer lesson code defined is stepped through; leaving the calculator
// asks nothing about saving it.
TEST_F(ScenarioTest, ADeferDefinedByTheLessonIsSteppedAndLeavingAsksNothing) {
  EXPECT_EQ(run("defer", "{Enter}{Enter}{Enter}{F9}{snap back}").exit_code, 240);
  const Frame back = snapshot("back");
  EXPECT_TRUE(shows(back, "BACK IN THE LESSON"));
  EXPECT_FALSE(shows(back, "Want to save defers?", 0));
}

// F9 in a help page throws past the page and the calculator: the lesson
// page goes on with its own next opcodes, not with the help page's bytes.
TEST_F(ScenarioTest, F9InAHelpPageLeavesTheLessonItsOwnCode) {
  const ProgramRun result = run("f9help", "HELP{Enter}{snap help}{F9}{snap back}");
  EXPECT_EQ(result.exit_code, 240);
  EXPECT_TRUE(shows(snapshot("help"), "HELP PAGE ZERO"));
  EXPECT_TRUE(shows(snapshot("back"), "LESSON GOES ON"));
}

// The screen saved before the calculator comes back after it, though the
// calculator's windows and its help page passed through the window memory.
TEST_F(ScenarioTest, TheSavedScreenComesBackAfterTheCalculator) {
  EXPECT_EQ(run("saved", "HELP{Enter}{Enter}{F9}{snap back}").exit_code, 240);
  const Frame back = snapshot("back");
  EXPECT_TRUE(shows(back, "LESSON SCREEN"));
  EXPECT_FALSE(shows(back, "ANOTHER SCREEN"));
}

// F1 after SIMPR: the member of SIMP$REDUCE is SIMPREDU, the name without
// its mark cut to 8 letters; its page hands the calculator y.
TEST_F(ScenarioTest, F1AfterACommandWordRunsTheCommandsPage) {
  std::ifstream in(std::string(VELMAR_TEST_DATA) + "/batch/help_names.in");
  std::ostringstream input;
  input << in.rdbuf();
  std::ifstream expected_in(std::string(VELMAR_TEST_DATA) + "/batch/help_names.out");
  std::ostringstream expected;
  expected << expected_in.rdbuf();
  const ProgramRun result =
      run_velmar({"--batch", std::string(VELMAR_TEST_COURSES) + "/scenes.dat", "u.bkm", "."}, input.str(), root);
  EXPECT_EQ(result.out, expected.str());
  EXPECT_EQ(result.exit_code, 0);
}

// ---- loops -----------------------------------------------------------------------------

struct LoopCase {
  const char* member;
  const char* keys;
};
void PrintTo(const LoopCase& c, std::ostream* os) { *os << c.member; }
const LoopCase LoopCases[] = {{"loop", "{Ctrl+Break}n"}, {"table", "{Ctrl+Break}n"},
                              {"loop", "{Ctrl+Break}y{Ctrl+Break}n"}, {"table", "{Ctrl+Break}y{Ctrl+Break}n"}};

class EndlessLoopTest : public ScenarioTest, public testing::WithParamInterface<LoopCase> {};

// No leaves the page as SKIP does: the member ends, the run with it.
TEST_P(EndlessLoopTest, EndsWithTheBreakQuestion) { EXPECT_EQ(run(GetParam().member, GetParam().keys).exit_code, 0); }

INSTANTIATE_TEST_SUITE_P(Loops, EndlessLoopTest, testing::ValuesIn(LoopCases), NameFromPrintedCase());

// Inside the calculator No abandons the command (the help page that
// loops); the calculator goes on, and the lesson after it.
TEST_F(ScenarioTest, ALoopInTheCalculatorEndsWithTheBreakQuestion) {
  // The break strikes once the page loops (a break typed with the line is
  // the line editor's, where it is dead).
  EXPECT_EQ(
      run("calcloop", "HELP{Enter}{Enter}{PgDn}{snap looping}{Ctrl+Break}{snap asked}n{snap prompt}{F9}{snap after}")
          .exit_code,
      240);
  EXPECT_TRUE(shows(snapshot("asked"), "Want to continue?", 0));
  EXPECT_FALSE(shows(snapshot("prompt"), "Want to continue?", 0));
  EXPECT_TRUE(shows(snapshot("after"), "AFTER THE CALCULATOR"));
}

// ---- a graph page ----------------------------------------------------------------------

// The page as stored, y = x^2 through the pixels of (1, 1) and (2, 4), and
// the drawings with operands that are not finite adding nothing.
TEST_F(ScenarioTest, AGraphPageDrawsItsGraphs) {
  EXPECT_EQ(run("graph", "{snap graph}{Enter}{snap again}").exit_code, 240);
  const Frame graph = snapshot("graph");
  EXPECT_EQ(count_png_differences(graph.data(), 0x10, std::string(VELMAR_TEST_DATA) + "/graph_page.png", 0, 199, 320,
                                  200),
            0);
  GraphState area = lesson_graph_start_state();
  set_graph_frame(area, 10, 190, 310, 40);
  set_graph_limits(area, -3, 3, -1, 9);
  CurrentGraphState = &area;
  for (const auto& [x, y] : {std::pair{1.0, 1.0}, std::pair{2.0, 4.0}, std::pair{-1.0, 1.0}}) {
    EXPECT_EQ(pixel_at(graph.data(), world_to_pixel_x(x), world_to_pixel_y(y)), 3) << x << "," << y;
  }
  EXPECT_EQ(pixel_at(graph.data(), world_to_pixel_x(2), world_to_pixel_y(2)), 2);
  CurrentGraphState = &LessonGraphState;
  EXPECT_EQ(snapshot("again"), graph);
}

}  // namespace
