// plot_slot with the data lesson code puts in the plot slots: members that
// are T or are not, intervals and counts of every kind, the saved screen put
// back first, the flag of a graph being drawn, and the refusal of members
// the numeric walk cannot evaluate, in and outside the calculator.
#include <cmath>
#include <limits>

#include "calc/lesson_variables.h"
#include "graph/graph_commands_fixture.h"
#include "math/forms_support.h"

namespace {

using forms_test::held;

class PlotSlotTest : public GraphCommandsTest {
 protected:
  void SetUp() override {
    GraphCommandsTest::SetUp();
    set_default_graph_limits(CalculatorGraphState);
    polls_seen.clear();
  }

  // Assigns the members of `slot` from data written as LISP text.
  static void fill_slot(int slot, const char* x, const char* y) {
    const LispValue members[4][2] = {
        {id::FNX0, id::FNY0}, {id::FNX1, id::FNY1}, {id::FNX2, id::FNY2}, {id::FNX3, id::FNY3}};
    assign_lesson_variable_value(members[slot][0], held(x));
    LPOP();
    assign_lesson_variable_value(members[slot][1], held(y));
    LPOP();
  }

  // Runs plot_slot inside a catch for SMERROR, as the command loop would;
  // answers whether the plot was abandoned.
  static bool plot_caught(int slot, int count, double a, double b) {
    const int depth = StackTop;
    try {
      plot_slot(GraphingWindow, slot, count, a, b);
    } catch (const FatalUnwind&) {
      // The throw to SMERROR, which no frame takes here.
      StackTop = depth;
      return true;
    }
    EXPECT_EQ(StackTop, depth);
    return false;
  }

  // Whether the plot drew within one pixel of (x, y).
  static bool near(int x, int y) { return count_in(x - 1, y + 1, x + 1, y - 1) > 0; }

  static inline std::vector<bool> polls_seen;
  static void record_drawing_flag() {
    polls_seen.push_back(GraphBeingDrawn);
    BreakFlag = false;
  }
};

// Pixels as mapped under the default limits: (2, 4) is (259, 161), (-2, 4)
// (228, 161), (4, 2) (274, 148), (4, -2) (274, 123).
TEST_F(PlotSlotTest, TheMemberThatIsTIsTheParameter) {
  struct Point {
    int x, y;
  };
  struct Case {
    const char* x;
    const char* y;
    std::vector<Point> reached;
    std::vector<Point> missed;
  };
  const Case cases[] = {
      {"T", "(PWR x 2)", {{259, 161}, {228, 161}}, {{274, 148}}},           // (t, t^2)
      {"(PWR y 2)", "T", {{274, 148}, {274, 123}}, {{259, 161}}},           // (t^2, t)
      {"T", "T", {{244, 136}, {318, 198}, {169, 73}}, {{244, 148}}},        // (t, t)
      {"T", "3", {{169, 155}, {244, 155}, {318, 155}}, {{244, 152}}},       // a constant
  };
  for (const Case& c : cases) {
    CgaMemory.fill(0);
    fill_slot(0, c.x, c.y);
    EXPECT_FALSE(plot_caught(0, 0, -10, 10));
    for (const Point& p : c.reached) EXPECT_TRUE(near(p.x, p.y)) << c.x << " " << c.y << " at " << p.x << "," << p.y;
    for (const Point& p : c.missed) EXPECT_FALSE(near(p.x, p.y)) << c.x << " " << c.y << " at " << p.x << "," << p.y;
  }
  EXPECT_TRUE(Errors().empty());
}

TEST_F(PlotSlotTest, MembersWithoutTOrThatCannotBeEvaluatedAreRefused) {
  struct Case {
    const char* x;
    const char* y;
  };
  const Case cases[] = {
      {"x", "(PWR x 2)"},                               // no member T
      {"NIL", "NIL"},                                   // an empty slot
      {"T", "(INDEFINT x x)"},                          // an integral
      {"T", "(MAT (QUOTE ((1 2))))"},                   // a matrix
      {"T", "(SENTENCE LTC x 3)"},                      // a relation
  };
  for (bool in_calculator : {false, true}) {
    InCalculator = in_calculator;
    for (const Case& c : cases) {
      Errors().clear();
      CgaMemory.fill(0);
      fill_slot(0, c.x, c.y);
      EXPECT_EQ(plot_caught(0, 0, -10, 10), in_calculator) << c.x << " " << c.y;
      EXPECT_EQ(Errors(), std::vector<int>{139}) << c.x << " " << c.y;
      EXPECT_EQ(count_in_frame(), 0) << c.x << " " << c.y;
      EXPECT_FALSE(GraphBeingDrawn);
    }
  }
}

TEST_F(PlotSlotTest, BadIntervalsAndSlotsDrawNothing) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    int slot;
    double a, b;
  };
  const Case cases[] = {{0, 2, 2}, {0, nan, 10}, {0, -10, nan}, {0, -inf, 10}, {0, 0, inf}, {4, -10, 10}, {-1, -10, 10}};
  fill_slot(0, "T", "(PWR x 2)");
  for (const Case& c : cases) {
    plot_caught(c.slot, 0, c.a, c.b);
    EXPECT_EQ(count_in_frame(), 0) << c.slot << " " << c.a << ".." << c.b;
  }
  // A dependent range of 0 (lesson data may set any limits).
  set_graph_limits(CalculatorGraphState, -10, 10, 5, 5);
  plot_caught(0, 0, -10, 10);
  EXPECT_EQ(count_in_frame(), 0);
  EXPECT_TRUE(Errors().empty());
}

TEST_F(PlotSlotTest, CountsBelowOneMeanTheDefaultAndTheIntervalIsSorted) {
  fill_slot(0, "T", "(PWR x 3)");
  CgaMemory.fill(0);
  plot_caught(0, 0, -10, 10);
  const Frame by_default = frame();
  for (int count : {-5, -32768}) {
    CgaMemory.fill(0);
    plot_caught(0, count, -10, 10);
    EXPECT_TRUE(frame() == by_default) << count;
  }
  CgaMemory.fill(0);
  plot_caught(0, 101, 10, -10);
  EXPECT_TRUE(frame() == by_default);
  // The largest count a lesson can give is plotted like any other.
  CgaMemory.fill(0);
  plot_caught(0, 32767, -10, 10);
  EXPECT_TRUE(near(259, 197));  // (2, 8)
  EXPECT_GT(count_in_frame(), 100);
}

TEST_F(PlotSlotTest, ASavedScreenComesBackFirst) {
  static std::array<std::uint8_t, 16384> memory{};
  attach_window_memory(memory.data());
  CgaMemory.fill(0);
  CgaMemory[100] = 0xFF;  // something a lesson had on the screen
  save_screen();
  CgaMemory[100] = 0x00;  // and drew over after saving it
  EXPECT_TRUE(saved_screen_pending());
  fill_slot(0, "T", "(PWR x 2)");
  plot_caught(0, 0, -10, 10);
  EXPECT_FALSE(saved_screen_pending());
  EXPECT_EQ(CgaMemory[100], 0xFF);
  EXPECT_TRUE(drawn(259, 161));
  attach_window_memory(nullptr);
}

TEST_F(PlotSlotTest, TheDrawingFlagIsSetForTheWholePlotOnly) {
  callouts.poll_break = record_drawing_flag;
  fill_slot(0, "T", "(PWR x 2)");
  BreakFlag = true;
  plot_caught(0, 0, -10, 10);
  ASSERT_FALSE(polls_seen.empty());
  EXPECT_TRUE(polls_seen.front());
  EXPECT_FALSE(GraphBeingDrawn);
}

TEST_F(PlotSlotTest, WindowContextComesBackOnEveryWayOut) {
  GraphicsContext& context = GraphingWindow.context;
  set_clip(context, 0, 199, 319, 0);
  set_line_style(context, 3);
  set_foreground(context, 2);
  const GraphicsContext before = context;
  fill_slot(0, "T", "(PWR x 2)");
  plot_caught(0, 0, -10, 10);
  EXPECT_EQ(std::memcmp(&context, &before, sizeof before), 0);
  EXPECT_TRUE(drawn(259, 161, 2));
  InCalculator = true;
  fill_slot(0, "T", "(INDEFINT x x)");
  EXPECT_TRUE(plot_caught(0, 0, -10, 10));
  EXPECT_EQ(std::memcmp(&context, &before, sizeof before), 0);
}

TEST_F(PlotSlotTest, OutsideTheCalculatorACtrlBreakEndsThePlot) {
  InCalculator = false;
  callouts.poll_break = [] {};  // a Ctrl-Break only sets the flag here
  fill_slot(0, "T", "(PWR x 2)");
  BreakFlag = true;
  EXPECT_FALSE(plot_caught(0, 0, -10, 10));
  EXPECT_FALSE(BreakFlag);
  EXPECT_EQ(count_in_frame(), 0);
  EXPECT_FALSE(GraphBeingDrawn);
}

}  // namespace
