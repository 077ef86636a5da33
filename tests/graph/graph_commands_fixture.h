// The calculator running with its E and F windows open at their default
// places (F on top, its limits not set yet), the engine's natives bound,
// and recording stand-ins for the message box and the key guides: for the
// tests of GRAPH, the graph commands and the graph keys. Lines run through
// the dispatcher as the command loop runs them.
#pragma once

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "calc/commands_fixture.h"
#include "graph/axes.h"
#include "graph/graph_list.h"
#include "graph/graph_state.h"
#include "graph/pixel_mapping.h"
#include "graph/plotting.h"
#include "screen/frame_buffer.h"
#include "support/frame_probe.h"

// The inner drawing area of F at its default place: x -10..10 over columns
// 170..317 and y -10..10 over rows 74..197 once the defaults are in force;
// the frame (where drawing is clipped) is 169..318 by 73..198.
inline constexpr int FrameLeft = 169, FrameTop = 198, FrameRight = 318, FrameBottom = 73;

class GraphCommandsTest : public CommandsTest {
 public:
  using Frame = std::array<std::uint8_t, 16384>;

 protected:
  void SetUp() override {
    CommandsTest::SetUp();
    select_calculator_graph_state();
    open_window(ExpressionWindow);
    open_window(GraphingWindow);
    GraphBeingDrawn = false;
    GraphPointDrawn = false;
    Errors().clear();
    callouts.show_message = record_number;
  }

  void TearDown() override {
    GraphBeingDrawn = false;
    CommandsTest::TearDown();
  }

  // Every message number shown, in order.
  static std::vector<int>& Errors() { return commands_test::Messages; }
  static void record_number(int number) { commands_test::Messages.push_back(number); }

  // Makes the typed expression current without drawing it.
  static void make_current(const std::string& typed) {
    expression(typed);
    value_cell(id::DISPLAY) = LPOP();
  }

  // The typed expression made current, then the line run.
  static void graph(const std::string& equation, const std::string& line = "GRAPH") {
    make_current(equation);
    run_line(line);
  }

  static int pixel(int x, int y) { return pixel_at(CgaMemory.data(), x, y); }
  static bool drawn(int x, int y, int colour = 3) { return pixel(x, y) == colour; }

  // How many pixels of colour `colour` the rectangle holds.
  static int count_in(int left, int top, int right, int bottom, int colour = 3) {
    int count = 0;
    for (int y = bottom; y <= top; ++y) {
      for (int x = left; x <= right; ++x) count += pixel(x, y) == colour;
    }
    return count;
  }
  // The same over the whole frame of F.
  static int count_in_frame(int colour = 3) { return count_in(FrameLeft, FrameTop, FrameRight, FrameBottom, colour); }

  static Frame frame() {
    Frame copy{};
    std::copy(CgaMemory.begin(), CgaMemory.begin() + copy.size(), copy.begin());
    return copy;
  }

  // How many pixels outside F's frame differ from `before`.
  static int changed_outside_frame(const Frame& before) {
    int count = 0;
    for (int y = 0; y < ScreenHeight; ++y) {
      for (int x = 0; x < ScreenWidth; ++x) {
        const bool inside = x >= FrameLeft && x <= FrameRight && y >= FrameBottom && y <= FrameTop;
        if (!inside && pixel_at(before.data(), x, y) != pixel(x, y)) ++count;
      }
    }
    return count;
  }

  // The state a refusal must leave alone.
  struct Observed {
    GraphState state;
    std::string history;
    Frame picture;
    int colour;
    bool operator==(const Observed& other) const {
      const GraphState& a = state;
      const GraphState& b = other.state;
      const bool same_state = a.xmin == b.xmin && a.xmax == b.xmax && a.ymin == b.ymin && a.ymax == b.ymax &&
                              a.xrange == b.xrange && a.yrange == b.yrange && a.axes_on == b.axes_on &&
                              a.hlabel_on == b.hlabel_on && a.vlabel_on == b.vlabel_on;
      return same_state && history == other.history && picture == other.picture && colour == other.colour;
    }
  };
  static Observed observe() {
    return {CalculatorGraphState, printed(value_cell(id::GRAF_HISTORY)), frame(), graph_drawing_colour()};
  }

  // The number of items GRAF_HISTORY holds.
  static int history_length() {
    int n = 0;
    for (LispValue rest = value_cell(id::GRAF_HISTORY); is_pair(rest); rest = cdr_of(rest)) ++n;
    return n;
  }
};
