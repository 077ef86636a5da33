// GRAPH in the F window at its default place under the default limits:
// what the curves reach and what they leave dark, the sample count, the
// equations it refuses, the one report per command, the exchanged sides,
// the graph list it keeps and the cleaning up after it. Rows count up from
// the bottom; the drawing colour is 3 and the axes are colour 1.
#include <string>
#include <vector>

#include "graph/graph_commands_fixture.h"
#include "math/forms_support.h"

namespace {

using forms_test::held;

// Helpers that read curves back from the screen. count_in takes left, top, right, bottom and
// counts colour 3 unless told otherwise, so the axes stay out of the counts.
class GraphCommandTest : public GraphCommandsTest {
 protected:
  // Whether every row from `bottom` to `top` of the column is lit.
  static bool column_full(int x, int bottom, int top, int colour = 3) {
    // A full column has one lit pixel per row, both ends included: rows 73..198 need 126.
    return count_in(x, top, x, bottom, colour) == top - bottom + 1;
  }
  static bool row_full(int y, int left, int right, int colour = 3) {
    return count_in(left, y, right, y, colour) == right - left + 1;
  }

  // The leftmost and rightmost columns of F that hold a colour-3 pixel.
  static std::pair<int, int> columns_spanned() {
    // -1 means that no column was found yet, so a dark frame gives {-1, -1}.
    int first = -1, last = -1;
    for (int x = FrameLeft; x <= FrameRight; ++x) {
      if (count_in(x, FrameTop, x, FrameBottom) == 0) continue;
      if (first < 0) first = x;
      last = x;
    }
    return {first, last};
  }

  // Graphs a form written as LISP data.
  static void graph_form(const char* form) {
    // held leaves the form on the LISP stack, and LPOP takes it off once DISPLAY refers to it. No
    // text is parsed, so GRAPH gets the form as written.
    value_cell(id::DISPLAY) = held(form);
    LPOP();
    run_line("GRAPH");
  }
};

TEST_F(GraphCommandTest, ParabolaPassesThroughItsPoints) {
  const Frame before = frame();
  graph("y=x^2");
  EXPECT_TRUE(Errors().empty());
  EXPECT_TRUE(drawn(251, 142));  // (1, 1)
  EXPECT_TRUE(drawn(259, 161));  // (2, 4)
  EXPECT_EQ(changed_outside_frame(before), 0);
  // A list item holds the colour, the equation and the sample count, where 0 stands for a GRAPH
  // without a count.
  EXPECT_EQ(printed(value_cell(id::GRAF_HISTORY)), "((3 (SENTENCE EQC y (PWR x 2)) 0))");
  EXPECT_EQ(current(), "(SENTENCE EQC y (PWR x 2))");
}

TEST_F(GraphCommandTest, ReciprocalBreaksAtItsPole) {
  graph("y=1/x");
  // Column 247 is about x = 0.4, where 1/x is already 2.5, so the curve itself runs outside this
  // box. A lit pixel here would come from a line joining the two branches.
  EXPECT_EQ(count_in(240, 148, 247, 123), 0);
  EXPECT_TRUE(drawn(259, 139));  // (2, 0.5)
  EXPECT_TRUE(drawn(228, 132));  // (-2, -0.5)
  // LIMS redraws from the graph list, so the replayed curve must break at the pole as well.
  run_line("LIMS -10 10 -15 15");
  EXPECT_EQ(count_in(241, 144, 247, 127), 0);
  EXPECT_TRUE(Errors().empty());
}

TEST_F(GraphCommandTest, VerticalAndHorizontalLines) {
  graph("x=3");
  EXPECT_TRUE(column_full(266, 73, 198));
  // 126 pixels in the whole frame: the line and nothing beside it.
  EXPECT_EQ(count_in_frame(), 198 - 73 + 1);
  CgaMemory.fill(0);
  run_line("CLR F");
  graph("y=3");
  EXPECT_TRUE(row_full(155, 169, 318));
  EXPECT_EQ(count_in_frame(), 318 - 169 + 1);
  // A side standing alone on the right is brought to the left.
  CgaMemory.fill(0);
  run_line("CLR F");
  graph("3=x");
  EXPECT_TRUE(column_full(266, 73, 198));
  // The list keeps the exchanged equation, not the typed one.
  EXPECT_EQ(printed(car_of(value_cell(id::GRAF_HISTORY))), "(3 (SENTENCE EQC x 3) 0)");
}

TEST_F(GraphCommandTest, AxisVariableAloneOnTheRightIsExchangedWithTwoVariables) {
  graph("sin(y)=x");
  // x = sin(y) swings between -1 and 1, about 7.4 columns to each side of 244.
  EXPECT_EQ(columns_spanned(), (std::pair<int, int>{236, 251}));
  EXPECT_EQ(printed(car_of(value_cell(id::GRAF_HISTORY))), "(3 (SENTENCE EQC x (FUNC (QUOTE (SIN y)))) 0)");
}

TEST_F(GraphCommandTest, SampleCountIsTheNumberOfSteps) {
  // Three samples, x = -10, 0 and 10: only (0, 0) lies inside.
  graph("y=x^2", "GRAPH 2");
  // The neighbours (-10, 100) and (10, 100) are outside, and the inside point is not joined to
  // them, so a single pixel remains.
  EXPECT_EQ(count_in_frame(), 1);
  EXPECT_TRUE(drawn(244, 136));
  EXPECT_EQ(printed(car_of(value_cell(id::GRAF_HISTORY))), "(3 (SENTENCE EQC y (PWR x 2)) 2)");
  // Stored variables and simplification come first.
  make_current("n");
  run_line("STO n");
  run_line("CLR F");
  CgaMemory.fill(0);
  graph("y=x^2", "GRAPH n+1");
  EXPECT_EQ(count_in_frame(), 0) << "n + 1 = 1 is refused";
  EXPECT_EQ(Errors(), std::vector<int>{186});
}

TEST_F(GraphCommandTest, SampleCountRefusals) {
  struct Case {
    const char* line;
    int message;
  };
  // Size counts before sign: -5 gives 186 like other values that are not whole numbers from 2 up,
  // but -5000 gives 188 like 5000. Leftover characters give 127.
  const Case cases[] = {
      {"GRAPH 1", 186},    {"GRAPH 0", 186},    {"GRAPH -5", 186},  {"GRAPH 2.5", 186}, {"GRAPH x", 186},
      {"GRAPH 1/2", 186},  {"GRAPH 4096", 188}, {"GRAPH 5000", 188}, {"GRAPH -5000", 188},
      {"GRAPH 99999999999", 188}, {"GRAPH 50 1", 127}, {"GRAPH 50,", 127}, {"GRAPH )", 127},
  };
  run_line("LIMS -10 10 -10 10");
  for (const Case& c : cases) {
    Errors().clear();
    make_current("y=x^2");
    const Observed before = observe();
    run_line(c.line);
    EXPECT_EQ(Errors(), std::vector<int>{c.message}) << c.line;
    EXPECT_TRUE(observe() == before) << c.line;
  }
  // The largest count is taken.
  Errors().clear();
  // 4095 steps over 150 columns put many samples in the same column, which must not disturb the
  // curve.
  graph("y=x^2", "GRAPH 4095");
  EXPECT_TRUE(Errors().empty());
  EXPECT_TRUE(drawn(259, 161));
}

TEST_F(GraphCommandTest, EquationRefusals) {
  struct Case {
    const char* expression;
    int message;
  };
  // The message depends on what the sides hold: 154 when it is no equation, 143 for equal sides,
  // 195 for a single variable that is no axis, 196 for an axis variable paired with a foreign one,
  // 184 for no variables or too many, 208 when nothing falls inside the limits.
  const Case cases[] = {
      {"x^2", 154},     {"y<x", 154},        {"y=y", 143},   {"x+1=x+1", 143}, {"a=2", 195},
      {"a=x", 196},     {"t=y", 196},        {"x+y+z=1", 184}, {"2=3", 184},   {"y=x+100", 208},
      {"x=20", 208},    {"y=i", 208},
      // A one-letter function's name counts as a variable.
      {"y=f(x)", 184},
  };
  // The axes must stand before pictures are compared: the 208 cases do get graphed, and a first
  // graph would install the axes and change the picture.
  run_line("LIMS -10 10 -10 10");
  for (const Case& c : cases) {
    Errors().clear();
    make_current(c.expression);
    const Observed before = observe();
    run_line("GRAPH");
    EXPECT_EQ(Errors(), std::vector<int>{c.message}) << c.expression;
    Observed after = observe();
    EXPECT_TRUE(after.picture == before.picture) << c.expression;
    // Only an equation that was graphed (and drew nothing) is listed.
    if (c.message != 208) {
      EXPECT_EQ(after.history, before.history) << c.expression;
    }
    // Takes out what a 208 case has listed, so the next case starts with an empty list.
    value_cell(id::GRAF_HISTORY) = NIL;
  }
}

TEST_F(GraphCommandTest, FormsTheNumericWalkCannotEvaluateAreReportedOnce) {
  const char* const forms[] = {
      "(SENTENCE EQC y (INDEFINT x x))",
      "(SENTENCE EQC y (MAT (QUOTE ((x 2)))))",
      "(SENTENCE EQC y (DEFINT x x 0 1))",
      // A relation inside a side, graphed directly.
      "(SENTENCE EQC y (SENTENCE LTC x 3))",
  };
  run_line("LIMS -10 10 -10 10");
  for (const char* form : forms) {
    Errors().clear();
    const Frame before = frame();
    graph_form(form);
    // One message, although the form fails at sample after sample.
    EXPECT_EQ(Errors(), std::vector<int>{139}) << form;
    EXPECT_TRUE(frame() == before) << form;
    // A failure must empty these property lists just as a finished graph does.
    EXPECT_EQ(plist_of(id::FNX3), NIL);
    EXPECT_EQ(plist_of(id::FNY3), NIL);
    EXPECT_FALSE(GraphBeingDrawn);
  }
}

TEST_F(GraphCommandTest, OnlyTheCommandsOwnEquationCountsAsGraphed) {
  graph("y=x^2");
  // E over F: bringing F forward repaints it with the parabola.
  raise_window(ExpressionWindow);
  Errors().clear();
  graph("y=x+100");
  // Between the limits the new line runs from y = 90 to 110, all outside. If the replayed pixels
  // were taken for its own, 208 would be missing.
  EXPECT_EQ(Errors(), std::vector<int>{208});
  EXPECT_TRUE(drawn(259, 161)) << "the replayed parabola";
}

TEST_F(GraphCommandTest, FirstGraphInstallsTheLimitsAndTheAxes) {
  EXPECT_TRUE(graph_limits_unset(CalculatorGraphState));
  graph("y=x^2");
  EXPECT_EQ(CalculatorGraphState.xmin, -10);
  EXPECT_EQ(CalculatorGraphState.ymax, 10);
  // Stops at 240 because near the origin the parabola overwrites the axis with colour 3.
  EXPECT_TRUE(row_full(136, 169, 240, AxisColour)) << "the horizontal axis left of the parabola";
  // The bare axes come to 126 + 150 pixels with the crossing counted twice, so a larger count
  // needs ticks or labels too.
  EXPECT_GT(count_in_frame(1), 126 + 150);
}

TEST_F(GraphCommandTest, AReCreatedFShowsItsAxesUnlessSwappedIn) {
  graph("y=x^2");
  run_line("ZAP F");
  // On a dark screen the axes and the curve checked next must come from this GRAPH.
  CgaMemory.fill(0);
  graph("y=x^2");
  EXPECT_GT(count_in_frame(1), 126 + 150);
  EXPECT_TRUE(drawn(259, 161));

  run_line("ZAP F");
  run_line("SWAP F");
  CgaMemory.fill(0);
  graph("y=x^2");
  EXPECT_EQ(count_in(FrameLeft, FrameTop, FrameRight, FrameBottom, 1), 0);
  EXPECT_TRUE(drawn(259, 161));
}

TEST_F(GraphCommandTest, TheListKeepsTheElevenNewest) {
  // The limits end at 10, so y = 11 and y = 12 draw nothing, yet they are listed like the rest.
  // With room for eleven, the twelfth pushes out y = 1.
  for (int k = 1; k <= 12; ++k) graph("y=" + std::to_string(k));
  EXPECT_EQ(history_length(), 11);
  EXPECT_EQ(printed(car_of(value_cell(id::GRAF_HISTORY))), "(3 (SENTENCE EQC y 12) 0)");
  LispValue last = value_cell(id::GRAF_HISTORY);
  while (is_pair(cdr_of(last))) last = cdr_of(last);
  EXPECT_EQ(printed(car_of(last)), "(3 (SENTENCE EQC y 2) 0)");
}

TEST_F(GraphCommandTest, NothingIsLeftBehind) {
  // Filled beforehand, so NIL afterwards shows real clearing and not cells that were empty all
  // along.
  value_cell(id::SLV4LS) = id::ch('a');
  value_cell(id::KEEP) = id::ch('b');
  set_graph_drawing_colour(2);
  graph("y=x^2");
  EXPECT_EQ(plist_of(id::FNX3), NIL);
  EXPECT_EQ(plist_of(id::FNY3), NIL);
  for (LispValue cleared : {id::SLV4LS, id::SLV4RS, id::KEEP, id::GIVE}) EXPECT_EQ(value_cell(cleared), NIL);
  EXPECT_EQ(graph_drawing_colour(), 2);
  EXPECT_FALSE(GraphBeingDrawn);
  EXPECT_TRUE(drawn(259, 161, 2));
}

TEST_F(GraphCommandTest, CircleIsSolvedForYAndBothHalvesAreDrawn) {
  graph("x^2+y^2=4");
  EXPECT_TRUE(Errors().empty());
  // The solutions are the positive and negative root of 4 - x^2, real between x = -2 and 2. Each
  // is a curve of its own, and both must reach y = 0 at the ends to close the circle.
  EXPECT_TRUE(drawn(244, 148));  // (0, 2)
  EXPECT_TRUE(drawn(244, 123));  // (0, -2)
  EXPECT_TRUE(drawn(228, 136));  // (-2, 0)
  EXPECT_TRUE(drawn(259, 136));  // (2, 0)
  EXPECT_EQ(history_length(), 2) << "each solution is listed";
  EXPECT_EQ(current(), "(SENTENCE EQC (SUM (PWR x 2) (PWR y 2)) 4)") << "the current expression stays";
}

TEST_F(GraphCommandTest, OneVariableIsSolvedForWhenItIsNotAlone) {
  graph("x^2=4");
  EXPECT_TRUE(Errors().empty());
  EXPECT_TRUE(column_full(259, 73, 198));
  EXPECT_TRUE(column_full(228, 73, 198));
  // x = 2 and x = -2 make two columns of 126 pixels each.
  EXPECT_EQ(count_in_frame(), 2 * (198 - 73 + 1));
}

TEST_F(GraphCommandTest, WhenTheVerticalVariableCannotBeIsolatedTheHorizontalOneIs) {
  // sin(y) + y = 2x leaves y inside a sum; x is isolated: x = (sin(y)+y)/2.
  graph("2x=sin(y)+y");
  EXPECT_TRUE(Errors().empty());
  EXPECT_GT(count_in_frame(), 100);
  EXPECT_EQ(history_length(), 1);
  // The first 15 characters end with the isolated x; the form of the other side is left open.
  EXPECT_EQ(printed(car_of(cdr_of(car_of(value_cell(id::GRAF_HISTORY))))).substr(0, 15), "(SENTENCE EQC x");
}

TEST_F(GraphCommandTest, SolverOutcomesAreReportedWhenNothingIsGraphed) {
  struct Case {
    const char* form;
    int message;
  };
  const Case cases[] = {
      {"(SENTENCE EQC y (SUM y 1))", 167},                 // no solution
      {"(SENTENCE EQC (PROD 2 y) (SUM y y))", 143},        // an identity
      {"(SENTENCE EQC (FUNC (QUOTE (SIN y))) y)", 178},    // y not isolated
      {"(SENTENCE EQC (SUM y 1) (SENTENCE LTC x 3))", 126},  // a relation inside a side
      {"(SENTENCE EQC (PWR y 2) -4)", 167},                // no real root
      {"(SENTENCE EQC (PWR y 2) 400)", 208},               // y = +-20, outside
  };
  run_line("LIMS -10 10 -10 10");
  for (const Case& c : cases) {
    Errors().clear();
    const Frame before = frame();
    graph_form(c.form);
    // Several solutions still give one message: y = 20 and y = -20 both miss the limits, and 208
    // comes once.
    EXPECT_EQ(Errors(), std::vector<int>{c.message}) << c.form;
    EXPECT_TRUE(frame() == before) << c.form;
    for (LispValue cleared : {id::SLV4LS, id::SLV4RS, id::KEEP, id::GIVE, id::GLOB_PROD}) {
      EXPECT_EQ(value_cell(cleared), NIL) << c.form;
    }
    EXPECT_EQ(value_cell(id::SLV4ERR), small_int(0)) << c.form;
  }
}

TEST_F(GraphCommandTest, TheStudentsLastSolveforSurvivesGraph) {
  make_current("x^2+y^2=4");
  run_line("SOLVEFOR y");
  // GRAPH solves the circle for y as well, so it has to put back what SOLVEFOR left in these two
  // cells.
  const std::string solutions = printed(value_cell(id::SOLUTIONS));
  const std::string steps = printed(value_cell(id::SSTEPS));
  // Two empty cells would compare equal too and prove nothing.
  ASSERT_NE(value_cell(id::SOLUTIONS), NIL);
  make_current("x^2+y^2=4");
  run_line("GRAPH");
  EXPECT_TRUE(drawn(244, 148));
  EXPECT_EQ(printed(value_cell(id::SOLUTIONS)), solutions);
  EXPECT_EQ(printed(value_cell(id::SSTEPS)), steps);
  Errors().clear();
  // The restored list must still serve SOLUTION, not merely print the same.
  EXPECT_NE(run_line("SOLUTION 2"), NIL);
  EXPECT_TRUE(Errors().empty());
  run_line("SSTEPS");
  EXPECT_TRUE(Errors().empty()) << "SSTEPS still has its steps";
}

// The break poll as in the calculator: Ctrl-Break is pending from the
// start; after `allowed` polls the student is asked and answers.
class GraphBreakTest : public GraphCommandTest {
 protected:
  // Static because poll is installed as a plain function with no object behind it. allowed and
  // answer_yes keep their values from test to test, so each test sets them before it raises
  // BreakFlag.
  static inline int polls = 0;
  static inline int allowed = 0;
  static inline bool answer_yes = false;
  static void poll() {
    if (++polls < allowed) return;
    // Lowering the flag ends the polling, so polls stays equal to allowed afterwards. A no leaves
    // by a throw to SMERROR, and the code it passes through must still clean up.
    BreakFlag = false;
    if (!answer_yes) lisp_throw(id::SMERROR, NIL);
  }
  void SetUp() override {
    GraphCommandTest::SetUp();
    polls = 0;
    // Set after the base SetUp, so nothing done there can replace it.
    callouts.poll_break = poll;
  }
};

TEST_F(GraphBreakTest, NoAbandonsTheCommandAndKeepsThePartialDrawing) {
  run_line("LIMS -10 10 -10 10");
  set_graph_drawing_colour(2);
  const LispValue solutions = held("((SENTENCE EQC y 1))");
  value_cell(id::SOLUTIONS) = solutions;
  LPOP();
  // Two polls a sample: the sampler's own and the numeric walk's.
  allowed = 2 + 2 * 60;
  answer_yes = false;
  // Raised last, so the commands above use up no polls.
  BreakFlag = true;
  graph("y=x");
  EXPECT_EQ(polls, allowed);
  EXPECT_TRUE(Errors().empty()) << "abandoned without a report";
  EXPECT_TRUE(drawn(170, 74, 2)) << "the start of the diagonal";
  EXPECT_FALSE(drawn(317, 197, 2)) << "not its end";
  EXPECT_EQ(graph_drawing_colour(), 2);
  EXPECT_FALSE(GraphBeingDrawn);
  EXPECT_EQ(plist_of(id::FNX3), NIL);
  EXPECT_EQ(plist_of(id::FNY3), NIL);
  EXPECT_EQ(printed(value_cell(id::SOLUTIONS)), "((SENTENCE EQC y 1))");
  EXPECT_EQ(history_length(), 1) << "the abandoned item stays listed";
}

TEST_F(GraphBreakTest, AbandonedSolvingPutsTheSolverStateBack) {
  run_line("LIMS -10 10 -10 10");
  value_cell(id::SOLUTIONS) = held("((SENTENCE EQC y 1))");
  LPOP();
  value_cell(id::SSTEPS) = held("((SENTENCE EQC y 1) (SENTENCE EQC (SUM y 1) 2))");
  LPOP();
  value_cell(id::SLV4ERR) = small_int(0);
  value_cell(id::GLOB_PROD) = NIL;
  // The first poll comes while the circle is being solved or plotted.
  for (int allowed_polls : {1, 3, 40}) {
    allowed = allowed_polls;
    answer_yes = false;
    BreakFlag = true;
    polls = 0;
    graph("x^2+y^2=4");
    EXPECT_EQ(polls, allowed) << allowed_polls;
    EXPECT_EQ(printed(value_cell(id::SOLUTIONS)), "((SENTENCE EQC y 1))") << allowed_polls;
    EXPECT_EQ(printed(value_cell(id::SSTEPS)), "((SENTENCE EQC y 1) (SENTENCE EQC (SUM y 1) 2))") << allowed_polls;
    EXPECT_EQ(value_cell(id::SLV4ERR), small_int(0)) << allowed_polls;
    EXPECT_EQ(value_cell(id::GLOB_PROD), NIL) << allowed_polls;
    EXPECT_EQ(plist_of(id::FNX3), NIL) << allowed_polls;
    EXPECT_FALSE(GraphBeingDrawn) << allowed_polls;
  }
}

TEST_F(GraphBreakTest, YesFinishesThePlot) {
  run_line("LIMS -10 10 -10 10");
  allowed = 60;
  answer_yes = true;
  BreakFlag = true;
  graph("y=x");
  // After a yes the flag is down and later samples are not polled, so the count stays at 60.
  EXPECT_EQ(polls, allowed);
  EXPECT_TRUE(drawn(170, 74));
  EXPECT_TRUE(drawn(317, 197));
  EXPECT_TRUE(Errors().empty());
}

// The replay of a covered F runs inside the raise's off-screen
// composition; abandoning it there must not leave drawing redirected.
TEST_F(GraphBreakTest, AbandonedReplayLeavesNoCompositionOpen) {
  // 16384 bytes is the size of CGA display memory, so a whole screen can be composed here.
  static std::array<std::uint8_t, 16384> memory{};
  attach_window_memory(memory.data());
  run_line("LIMS -10 10 -10 10");
  graph("y=x");
  // Covers F, so the LIMS below has to raise it. The throw then passes through the raise as well
  // as the plot.
  raise_window(ExpressionWindow);
  allowed = 2 + 2 * 60;
  answer_yes = false;
  BreakFlag = true;
  polls = 0;
  run_line("LIMS -10 10 -10 10");
  EXPECT_EQ(polls, allowed);
  // With the target left on the off-screen memory, later drawing would not appear on the display.
  EXPECT_EQ(drawing_target(), display_memory());
  EXPECT_TRUE(drawn(170, 74)) << "what was composed reached the display";
  EXPECT_FALSE(GraphBeingDrawn);
  // The attachment is global and would change how later tests draw.
  attach_window_memory(nullptr);
}

}  // namespace
