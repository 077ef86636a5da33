// Fuzzing the graph commands with fixed seeds and a bounded number of
// inputs: random lines of the thirteen commands with random parameters,
// random equations graphed with small counts, and plot_slot with random
// members, intervals and counts. Nothing may crash or hang, the ValueStack
// must balance, and every refusal must leave the limits, GRAF_HISTORY and
// the picture exactly as they were.
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "calc/lesson_variables.h"
#include "graph/graph_commands_fixture.h"

namespace {

struct CommandWord {
  const char* word;
  int parameters;  // how many it takes
};
const CommandWord CommandWords[] = {
    {"LIMS", 4},  {"SCALE", 1}, {"ZOOM", 1},    {"AXES", 2}, {"COLOR", 1}, {"CIRCLE", 3}, {"ELLIPSE", 4},
    {"HYPER", 4}, {"POINT", 2}, {"LINE", 4}, {"SEGMENT", 4}, {"FILL", 3},  {"GRAPH", 1},
};
const char* const Parameters[] = {
    "0",    "1",       "-1",      "2",    "3",      "2.5",    "-7",     "10",     "1E-12",  "1E300", "1E-400",
    "1000001", "99999999999", "1/0", "0^0", "q",  "i",      "#",      "e",      "x",      "t",     "x,y",
    "t,t",  ")",       ",",       "junk!", "2+3",  "sin(1)", "&4",     "-1000000", "0.0000000001", "1/3",
};

// One random word of the grammar of typed equations, small enough that
// plotting stays quick.
std::string random_term(std::mt19937& random, int depth) {
  std::uniform_int_distribution<int> pick(0, depth > 0 ? 11 : 4);
  switch (pick(random)) {
    case 0: return "x";
    case 1: return "y";
    case 2: return std::to_string(std::uniform_int_distribution<int>(0, 9)(random));
    case 3: return "a";
    case 4: return "2.5";
    case 5: return random_term(random, depth - 1) + "+" + random_term(random, depth - 1);
    case 6: return random_term(random, depth - 1) + "-" + random_term(random, depth - 1);
    case 7: return random_term(random, depth - 1) + "*" + random_term(random, depth - 1);
    case 8: return "(" + random_term(random, depth - 1) + ")/(" + random_term(random, depth - 1) + ")";
    case 9: return "(" + random_term(random, depth - 1) + ")^2";
    case 10: return "sin(" + random_term(random, depth - 1) + ")";
    default: return "&(" + random_term(random, depth - 1) + ")";
  }
}

std::string random_equation(std::mt19937& random) {
  const char* const relations[] = {"=", "=", "=", "<"};
  const std::string relation = relations[std::uniform_int_distribution<int>(0, 3)(random)];
  if (std::uniform_int_distribution<int>(0, 2)(random) == 0) return "y" + relation + random_term(random, 2);
  return random_term(random, 2) + relation + random_term(random, 2);
}

class GraphFuzzTest : public GraphCommandsTest {
 protected:
  void SetUp() override {
    GraphCommandsTest::SetUp();
    // Nothing is drawn in E, so that F is never covered and a command that
    // stops before it draws leaves the picture alone.
    value_cell(id::SHOW) = NIL;
    run_line("SCALE 10");
    callouts.poll_break = spend_budget;
  }

  void TearDown() override {
    BreakFlag = false;
    GraphCommandsTest::TearDown();
  }

  // The time bound: with Ctrl-Break pending, every sample, evaluation and
  // long computation polls; past the budget of a line the student answers
  // No, and the command is abandoned as the break action abandons it. A
  // curve far outside the window refines to full depth (millions of
  // evaluations), so that random equations need this bound.
  static constexpr int PollBudget = 3000;
  static inline int polls = 0;
  static void spend_budget() {
    if (++polls < PollBudget) return;
    BreakFlag = false;
    lisp_throw(id::SMERROR, NIL);
  }

  // Runs the line with the budget in force.
  static void run_bounded(const std::string& line) {
    polls = 0;
    BreakFlag = true;
    run_line(line);
    BreakFlag = false;
  }

  // Runs the line and checks the refusal rule. A command other than GRAPH
  // that reports anything (besides 157, the display's refusal of a conic
  // equation holding an undefined value, which it shows in the pop-up
  // window) leaves the limits, GRAF_HISTORY and the picture as they were.
  // GRAPH reports only when it drew nothing, so the limits and the picture
  // stay; GRAF_HISTORY may have gained the equations it tried.
  static void run_checked(const std::string& line) {
    // The command loop takes the pop-up window away before each line.
    if (PopupWindow.open) close_window(PopupWindow);
    Errors().clear();
    commands_test::MessageTexts.clear();
    const Observed before = observe();
    run_bounded(line);
    const bool reported = !Errors().empty() || !commands_test::MessageTexts.empty();
    const bool display_refusal = !Errors().empty() && Errors().front() == 157;
    if (reported && !display_refusal) {
      Observed after = observe();
      if (line.rfind("GRAPH", 0) == 0) after.history = before.history;
      EXPECT_TRUE(after == before) << line << (after.picture == before.picture ? "" : " picture")
                                   << (after.history == before.history ? "" : " history");
    }
    EXPECT_LE(Errors().size() + commands_test::MessageTexts.size(), 1u) << "one report per command: " << line;
    EXPECT_FALSE(GraphBeingDrawn) << line;
    EXPECT_EQ(plist_of(id::FNX3), NIL) << line;
  }
};

TEST_F(GraphFuzzTest, RandomCommandLines) {
  std::mt19937 random(7);
  for (int n = 0; n < 5000; ++n) {
    const CommandWord& command = CommandWords[std::uniform_int_distribution<int>(0, 12)(random)];
    std::string line = command.word;
    // Mostly the right number of parameters, sometimes any.
    const bool any_count = std::uniform_int_distribution<int>(0, 3)(random) == 0;
    const int count = any_count ? std::uniform_int_distribution<int>(0, 5)(random) : command.parameters;
    for (int k = 0; k < count; ++k) line += std::string(" ") + Parameters[std::uniform_int_distribution<int>(0, 31)(random)];
    if (line.rfind("GRAPH", 0) == 0 && std::uniform_int_distribution<int>(0, 1)(random)) make_current(random_equation(random));
    run_checked(line);
    // Keep the limits near the defaults now and then, so that graphs show.
    if (n % 50 == 0) run_bounded("SCALE 10");
  }
}

TEST_F(GraphFuzzTest, RandomEquationsWithSmallCounts) {
  std::mt19937 random(11);
  for (int n = 0; n < 1500; ++n) {
    make_current(random_equation(random));
    run_checked("GRAPH " + std::to_string(std::uniform_int_distribution<int>(2, 12)(random)));
    if (n % 20 == 0) {
      value_cell(id::GRAF_HISTORY) = NIL;
      run_bounded("CLR F");
    }
  }
}

TEST_F(GraphFuzzTest, PlotSlotWithRandomLessonData) {
  std::mt19937 random(13);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const double ends[] = {-10, 10, 0, 3, -4, 7.5, nan, inf, -inf, 1e-300, 5, 5};
  const int counts[] = {0, -5, 1, 2, 7, 30, -32768};
  for (bool in_calculator : {false, true}) {
    InCalculator = in_calculator;
    for (int n = 0; n < 1000; ++n) {
      const int slot = std::uniform_int_distribution<int>(0, 3)(random);
      const LispValue members[4][2] = {
          {id::FNX0, id::FNY0}, {id::FNX1, id::FNY1}, {id::FNX2, id::FNY2}, {id::FNX3, id::FNY3}};
      for (LispValue member : members[slot]) {
        if (std::uniform_int_distribution<int>(0, 2)(random) == 0) {
          assign_lesson_variable_value(member, id::T);
        } else {
          expression(random_term(random, 2));
          assign_lesson_variable_value(member, element(0));
          LPOP();
        }
      }
      const double a = ends[std::uniform_int_distribution<int>(0, 11)(random)];
      const double b = ends[std::uniform_int_distribution<int>(0, 11)(random)];
      const int count = counts[std::uniform_int_distribution<int>(0, 6)(random)];
      const int depth = StackTop;
      try {
        plot_slot(GraphingWindow, slot, count, a, b);
      } catch (const FatalUnwind&) {
        // The throw to SMERROR of a refused slot in the calculator.
        EXPECT_TRUE(in_calculator);
      }
      StackTop = depth;
      EXPECT_FALSE(GraphBeingDrawn);
    }
  }
}

}  // namespace
