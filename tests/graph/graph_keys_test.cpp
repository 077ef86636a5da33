// The graph hot keys: the dot grid on the F window and on the lesson's area,
// its refusals, and the graph tool's cross-hair, moves, edges, read-outs and
// what it puts back when it is left.
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "graph/graph_commands_fixture.h"
#include "graph/graph_keys.h"
#include "platform/clock.h"
#include "platform/frontend.h"
#include "platform/key_feed.h"
#include "platform/key_script.h"
#include "screen/sound.h"

namespace {

using Pixel = std::pair<int, int>;

struct Limits {
  double xmin, xmax, ymin, ymax;
};

// The pixels whose colour differs between two frames.
std::set<Pixel> changed_pixels(const GraphCommandsTest::Frame& before, const GraphCommandsTest::Frame& after) {
  std::set<Pixel> changed;
  for (int y = 0; y < ScreenHeight; ++y) {
    for (int x = 0; x < ScreenWidth; ++x) {
      if (pixel_at(before.data(), x, y) != pixel_at(after.data(), x, y)) changed.insert({x, y});
    }
  }
  return changed;
}

class GraphKeysTest : public GraphCommandsTest {
 protected:
  void SetUp() override {
    reset_platform();
    GraphCommandsTest::SetUp();
    ErrorBeepEnabled = true;
    const TimerCycles before = clock_now();
    error_beep();
    beep_cycles = clock_now() - before;
  }

  void TearDown() override {
    ctrl_break_handler = nullptr;
    reset_platform();
    GraphCommandsTest::TearDown();
  }

  // How many beeps `action` made, by the clock time they took.
  template <class Action>
  int beeps_during(Action action) {
    const TimerCycles before = clock_now();
    action();
    return static_cast<int>((clock_now() - before) / beep_cycles);
  }

  // The multiples (i * spacing, j * spacing) of the area in force within
  // its limits, as pixels.
  static std::set<Pixel> grid_points(double spacing, int reach) {
    std::set<Pixel> points;
    for (int i = -reach; i <= reach; ++i) {
      for (int j = -reach; j <= reach; ++j) points.insert({world_to_pixel_x(i * spacing), world_to_pixel_y(j * spacing)});
    }
    return points;
  }

  // Types `script` for the graph tool; its last key must leave the tool.
  static void type_keys(const std::string& script) {
    std::vector<KeyEvent> events;
    KeyScriptError error;
    ASSERT_TRUE(parse_key_script(script, events, error)) << error.message;
    play_key_script(events);
  }

  // The bottom line at the moment of the script's Ctrl-Break, which then
  // leaves the tool.
  static inline Frame at_break{};
  static void keep_frame_at_break() { at_break = frame(); }

  static std::string readout_at(int column, int row) {
    char text[GraphToolReadoutSize];
    graph_tool_readout(column, row, text);
    return text;
  }

  TimerCycles beep_cycles = 1;
};

TEST_F(GraphKeysTest, GridFlipsTheMultiplesOfTheTickSpacing) {
  graph("y=x^2");
  const Frame before = frame();
  EXPECT_EQ(beeps_during(graph_grid_key), 0);
  const Frame after = frame();
  // Ticks every 5 units: (5i, 5j) for |i|, |j| <= 2, the limits included.
  EXPECT_EQ(changed_pixels(before, after), grid_points(5, 2));
  for (const Pixel& p : grid_points(5, 2)) {
    EXPECT_EQ(pixel_at(after.data(), p.first, p.second), pixel_at(before.data(), p.first, p.second) ^ 1);
  }
  graph_grid_key();
  EXPECT_TRUE(frame() == before);
  EXPECT_EQ(GraphingWindow.context.foreground, 3);
  EXPECT_EQ(GraphingWindow.context.write_mode, ReplaceMode);
}

TEST_F(GraphKeysTest, GridInstallsTheLimitsAndBringsFForward) {
  ASSERT_TRUE(graph_limits_unset(CalculatorGraphState));
  raise_window(ExpressionWindow);
  graph_grid_key();
  EXPECT_FALSE(graph_limits_unset(CalculatorGraphState));
  EXPECT_TRUE(window_list_entry(window_list_count() - 1) == &GraphingWindow);
  EXPECT_EQ(pixel(169, 73), 1) << "(-10, -10), on the frame's corner";
}

TEST_F(GraphKeysTest, KeysAreRefusedUnlessFShowsOrWhileAGraphIsDrawn) {
  run_line("SCALE 10");
  GraphBeingDrawn = true;
  Frame before = frame();
  EXPECT_EQ(beeps_during(graph_grid_key), 1);
  EXPECT_EQ(beeps_during(graph_tool_key), 1);
  EXPECT_TRUE(frame() == before);
  GraphBeingDrawn = false;

  run_line("ZAP F");
  before = frame();
  EXPECT_EQ(beeps_during(graph_grid_key), 1);
  EXPECT_EQ(beeps_during(graph_tool_key), 1);
  EXPECT_TRUE(frame() == before);
  EXPECT_FALSE(GraphingWindow.open);
}

TEST_F(GraphKeysTest, OutsideTheCalculatorTheGridIsTheLessonsAndTheToolBeeps) {
  InCalculator = false;
  select_lesson_graph_state();
  set_graph_frame(LessonGraphState, 20, 150, 119, 51);
  set_default_graph_limits(LessonGraphState);
  // Ticks over 98 pixels for a range of 20: every 5 units.
  const Frame before = frame();
  const Window window_before = MainWindow;
  graph_grid_key();
  EXPECT_EQ(changed_pixels(before, frame()), grid_points(5, 2));
  EXPECT_EQ(std::memcmp(&MainWindow.context, &window_before.context, sizeof(GraphicsContext)), 0);
  EXPECT_EQ(beeps_during(graph_tool_key), 1);
  GraphBeingDrawn = true;
  EXPECT_EQ(beeps_during(graph_grid_key), 1);
}

TEST_F(GraphKeysTest, ReadoutHasTheDecimalsOnePixelNeeds) {
  struct Case {
    Limits limits;
    int column, row;
    const char* text;
  };
  const Case cases[] = {
      {{-10, 10, -10, 10}, 244, 136, "(0.0, 0.0)"},
      {{-10, 10, -10, 10}, 245, 136, "(0.1, 0.0)"},
      {{-10, 10, -10, 10}, 255, 136, "(1.5, 0.0)"},
      {{-10, 10, -10, 10}, 255, 137, "(1.5, 0.2)"},
      {{-1000, 1000, -100, 100}, 244, 136, "(0., 0.)"},      // 13.5 and 1.6 units a pixel
      {{-1, 1, -0.1, 0.1}, 244, 136, "(0.00, 0.000)"},
      {{0, 1e-9, 0, 1e-9}, 170, 74, "(0.000000000, 0.000000000)"},  // at most 9 decimals
  };
  for (const Case& c : cases) {
    set_graph_limits(CalculatorGraphState, c.limits.xmin, c.limits.xmax, c.limits.ymin, c.limits.ymax);
    EXPECT_EQ(readout_at(c.column, c.row), c.text) << c.column << "," << c.row;
  }
  // Cut to 40 characters (lesson data may set limits of any size).
  set_graph_limits(CalculatorGraphState, -1e300, 1e300, -1e300, 1e300);
  const std::string long_text = readout_at(317, 197);
  EXPECT_EQ(long_text.size(), 40u);
  EXPECT_EQ(long_text.substr(0, 2), "(9");
}

TEST_F(GraphKeysTest, ToolMovesTheCrossHairAndStopsAtTheEdges) {
  struct Case {
    const char* keys;
    // The read-out after the keys: the Ctrl-Break that ends the script
    // strikes as the key before it (Home) is read.
    const char* readout;
  };
  // The inner area reaches from column 170 to 317 and row 74 to 197; the
  // cross-hair starts at the origin's pixel (244, 136). A pixel reads as
  // the middle of the world stretch that maps to it; left of and below the
  // origin values round toward the low edge, so the pixel next to the
  // origin there reads -0.0.
  const Case cases[] = {
      {"{Right}{Home}", "(0.1, 0.0)"},
      {"{Right}{Ctrl+Right}{Up}{Home}", "(1.5, 0.2)"},
      {"{Left}{Down}{Home}", "(-0.0, -0.0)"},
      {"{Ctrl+Left}{PgUp}{PgDn}{PgDn}{Home}", "(-1.2, -1.5)"},
      // 80 pixels asked for, 73 to the edge: the last column (9.80..9.93).
      {"{Ctrl+Right}{Ctrl+Right}{Ctrl+Right}{Ctrl+Right}{Ctrl+Right}{Ctrl+Right}{Ctrl+Right}{Ctrl+Right}{Home}",
       "(9.9, 0.0)"},
      {"{PgDn}{PgDn}{PgDn}{PgDn}{PgDn}{PgDn}{PgDn}{Home}", "(0.0, -9.8)"},
      {"{Right}{Up}{Home}{Home}", "(0.0, 0.0)"},
  };
  for (const Case& c : cases) {
    set_default_graph_limits(CalculatorGraphState);
    type_keys(std::string(c.keys) + "{Ctrl+Break}");
    ctrl_break_handler = keep_frame_at_break;
    at_break.fill(0);
    EXPECT_EQ(graph_tool_key(), 0);
    EXPECT_EQ(find_text(at_break.data(), c.readout, 3).size(), 1u) << c.keys;
    EXPECT_FALSE(BreakFlag);
  }
}

TEST_F(GraphKeysTest, LeavingPutsFTheMaskAndTheStripBack) {
  graph("y=x^2");
  commands_test::Mask = 0x47016100;
  const Frame before = frame();
  const GraphicsContext context_before = GraphingWindow.context;
  for (const char* leave : {"{Esc}", "{Enter}", "{Up}{Up}{Ctrl+Break}", "q{Esc}"}) {
    commands_test::GuideClears = 0;
    type_keys(std::string("{Right}{Right}") + leave);
    ctrl_break_handler = keep_frame_at_break;
    EXPECT_EQ(graph_tool_key(), 0) << leave;
    EXPECT_TRUE(frame() == before) << leave;
    EXPECT_EQ(std::memcmp(&GraphingWindow.context, &context_before, sizeof context_before), 0) << leave;
    EXPECT_EQ(commands_test::Mask, 0x47016100u) << leave;
    EXPECT_EQ(commands_test::GuideClears, 1) << "the strip was cleared for the read-out: " << leave;
  }
}

TEST_F(GraphKeysTest, CrossHairIsDrawnInExclusiveOrAroundItsCentre) {
  graph("y=x^2");
  const Frame before = frame();
  type_keys("{Home}{Ctrl+Break}");
  ctrl_break_handler = keep_frame_at_break;
  graph_tool_key();
  std::set<Pixel> arms;
  for (int k = 1; k <= 4; ++k) {
    for (Pixel p : {Pixel{244 - k, 136}, Pixel{244 + k, 136}, Pixel{244, 136 - k}, Pixel{244, 136 + k}}) arms.insert(p);
  }
  std::set<Pixel> changed;
  for (const Pixel& p : changed_pixels(before, at_break)) {
    if (p.second > 11) changed.insert(p);  // leave the bottom line out
  }
  EXPECT_EQ(changed, arms);
}

}  // namespace
