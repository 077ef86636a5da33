// The window commands: the window letter, CLR, ZAP and SWAP, MOVE and SIZE
// with coordinates and with the arrow keys, WSAVE and WRESTORE, TEXT and
// LABEL, and the repaint of covered windows from what they hold.
#include "calc/calc_screen_fixture.h"
#include "graph/axes.h"
#include "math/parser_support.h"

using calc_screen_test::Errors;
using calc_screen_test::Keys;
using calc_screen_test::Mask;
using parser_support::show;

namespace {

// The four edges of a window frame, both ends included. y grows upward, so top is larger than
// bottom, the width is right - left + 1 and the height top - bottom + 1.
struct Frame {
  int left, top, right, bottom;
  bool operator==(const Frame&) const = default;
};

Frame frame_of(const Window& window) {
  return {window.frame_left, window.frame_top, window.frame_right, window.frame_bottom};
}

// Lets a failed comparison print the edges in place of raw bytes.
std::ostream& operator<<(std::ostream& out, const Frame& f) {
  return out << '(' << f.left << ", " << f.top << ", " << f.right << ", " << f.bottom << ')';
}

}  // namespace

class CalcScreenWindowsTest : public CalcScreenTest {};

TEST_F(CalcScreenWindowsTest, WindowLetterRefusals) {
  struct Case {
    void (*native)();
    const char* text;
  };
  const Case cases[] = {{CLR, "Q"}, {CLR, ""}, {CLR, "E x"}, {ZAP, "ef"}, {SWAP_WINDOW, "1"},
                        {MOVE, "W 1 2"}, {SIZE, "?"}};
  for (const Case& c : cases) {
    Errors.clear();
    // A wrong window letter is reported with 185 and answered with NIL, so the command is not
    // abandoned; wrong coordinates, by contrast, answer SMERROR.
    EXPECT_EQ(run_text(c.native, c.text), NIL) << c.text;
    EXPECT_EQ(Errors, std::vector<int>{185}) << c.text;
  }
  EXPECT_TRUE(ExpressionWindow.open);
  EXPECT_TRUE(GraphingWindow.open);
  Errors.clear();
  run_text(CLR, "e   ");
  EXPECT_TRUE(Errors.empty()) << "blanks after the letter are fine";
}

TEST_F(CalcScreenWindowsTest, MoveWithCoordinates) {
  struct Case {
    const char* text;
    int error;  // 0 when accepted
    Frame after;
  };
  // The rows build on each other, since each starts from the frame left by the one before. T is
  // 280 wide and 30 high: a top of 52 would put its bottom at 23, below the limit of 24, while 53
  // just fits. Numbers may be expressions, and fractions are cut off: 2*5+1 gives 11 and 100.7
  // gives 100.
  const Case cases[] = {
      {"E 0 199", 0, {0, 199, 319, 24}},    {"E 1 199", 125, {0, 199, 319, 24}},
      {"E 0 200", 125, {0, 199, 319, 24}},  {"T -1 100", 125, {20, 59, 299, 30}},
      {"T 0 52", 125, {20, 59, 299, 30}},   {"T 0 53", 0, {0, 53, 279, 24}},
      {"t 10,120", 0, {10, 120, 289, 91}},  {"T 5", 125, {10, 120, 289, 91}},
      {"T 1 2 3", 125, {10, 120, 289, 91}}, {"T 2*5+1 100.7", 0, {11, 100, 290, 71}},
  };
  for (const Case& c : cases) {
    Errors.clear();
    // A small t also has to reach the text window, so the test asks for E and takes T otherwise.
    Window& window = c.text[0] == 'E' ? ExpressionWindow : TextWindow;
    const LispValue result = run_text(MOVE, c.text);
    if (c.error) {
      EXPECT_EQ(result, id::SMERROR) << c.text;
      EXPECT_EQ(Errors, std::vector<int>{c.error}) << c.text;
    } else {
      EXPECT_EQ(result, NIL) << c.text;
      EXPECT_TRUE(Errors.empty()) << c.text;
      EXPECT_TRUE(window.open) << c.text;
    }
    EXPECT_EQ(frame_of(window), c.after) << c.text;
  }
}

TEST_F(CalcScreenWindowsTest, SizeWithNumbers) {
  struct Case {
    const char* text;
    int error;
    Frame after;
  };
  // The top left corner stays: from 20, 59 a size of 80 by 10 ends at 20 + 79 = 99 and 59 - 9 =
  // 50. Too small gives 194, with the limits 80 by 10 for T and 48 by 40 for F. Too large gives
  // 193: width 301 would reach x 320, and height 37 would reach y 23.
  const Case cases[] = {
      {"T 80 10", 0, {20, 59, 99, 50}},     {"T 79 10", 194, {20, 59, 99, 50}},
      {"T 80 9", 194, {20, 59, 99, 50}},    {"T 301 20", 193, {20, 59, 99, 50}},
      {"T 300 37", 193, {20, 59, 99, 50}},  {"T 300 36", 0, {20, 59, 319, 24}},
      {"F 48 40", 0, {168, 199, 215, 160}}, {"F 47 40", 194, {168, 199, 215, 160}},
  };
  for (const Case& c : cases) {
    Errors.clear();
    Window& window = c.text[0] == 'F' ? GraphingWindow : TextWindow;
    const LispValue result = run_text(SIZE, c.text);
    EXPECT_EQ(result, c.error ? id::SMERROR : NIL) << c.text;
    EXPECT_EQ(Errors, c.error ? std::vector<int>{c.error} : std::vector<int>{}) << c.text;
    EXPECT_EQ(frame_of(window), c.after) << c.text;
  }
  // The F window's new clip is the graph's frame.
  EXPECT_EQ(CalculatorGraphState.left, 169);
  EXPECT_EQ(CalculatorGraphState.bottom, 161);
  // The clip lies one pixel inside the frame on each side: 168 + 1 = 169, 160 + 1 = 161 and 48 - 2
  // = 46.
  EXPECT_EQ(CalculatorGraphState.width, 46);
}

TEST_F(CalcScreenWindowsTest, ResizedExpressionWindowIsRedrawnFromTheHistory) {
  display("a");
  display("b");
  // At full size E is 176 high, so a top at 150 would put its bottom at -25; the refusal leaves
  // the frame as it was.
  EXPECT_EQ(run_text(MOVE, "E 0 150"), id::SMERROR) << "its bottom would leave the screen";
  EXPECT_EQ(frame_of(ExpressionWindow), (Frame{0, 199, 319, 24}));
  run_text(SIZE, "E 320 100");
  const GraphicsContext& inner = ExpressionWindow.context;
  ASSERT_EQ(inner.clip_bottom, 101);
  EXPECT_TRUE(shows("b", inner.clip_left + 1, inner.clip_bottom + 10));
  EXPECT_TRUE(shows("a", inner.clip_left + 1, inner.clip_bottom + 23));
  EXPECT_EQ(places_of("b").size(), 1u) << "the old picture was put back under the new place";
}

TEST_F(CalcScreenWindowsTest, InteractiveMoveFollowsTheArrowsUntilEnter) {
  // One step is 6 pixels across or 5 up and down. Two to the right, one up and one to the left
  // move T from 20, 59 to 26, 64; the x is ignored, and Enter follows when the script runs out,
  // which makes six reads.
  Keys = {RightKey, RightKey, UpKey, 'x', LeftKey};
  const std::uint32_t before = Mask;
  run_text(MOVE, "T");
  EXPECT_EQ(frame_of(TextWindow), (Frame{26, 64, 305, 35}));
  EXPECT_TRUE(TextWindow.open);
  // The write mode and line style must be the ordinary ones after the move, or later drawing in
  // the window would come out differently.
  EXPECT_EQ(TextWindow.context.write_mode, ReplaceMode);
  EXPECT_EQ(TextWindow.context.line_style, 1);
  EXPECT_EQ(Mask, before);
  // Only Enter of the high half, and the directions the place allows.
  ASSERT_EQ(calc_screen_test::MasksAtKeyReads.size(), 6u);
  EXPECT_EQ(calc_screen_test::MasksAtKeyReads[0], 0x0002000Fu);
  // No outline is left behind: E's inside beside F and the new T is empty.
  int drawn = 0;
  // The scan covers the inside of E up to F's left edge at 168 and leaves out the new place of T.
  for (int y = 25; y <= 198; ++y) {
    for (int x = 1; x <= 167; ++x) {
      const bool in_text_window = x >= 26 && x <= 305 && y >= 35 && y <= 64;
      if (!in_text_window && pixel_at(screen(), x, y) != 0) ++drawn;
    }
  }
  EXPECT_EQ(drawn, 0);
}

TEST_F(CalcScreenWindowsTest, InteractiveMoveStopsAtTheScreenEdges) {
  run_text(MOVE, "T 0 199");
  // Up and Left do nothing in the corner even though the keys arrive; only Down takes effect, from
  // 199 to 194.
  Keys = {UpKey, LeftKey, DownKey};
  calc_screen_test::MasksAtKeyReads.clear();
  run_text(MOVE, "T");
  EXPECT_EQ(frame_of(TextWindow), (Frame{0, 194, 279, 165}));
  EXPECT_EQ(calc_screen_test::MasksAtKeyReads[0] & 0xF, 0x2u | 0x8u) << "neither Up nor Left at the corner";
}

TEST_F(CalcScreenWindowsTest, InteractiveSizeKeepsTheTopLeftCorner) {
  // Down and Up cancel out, and the one Left that remains takes 6 pixels off the right edge, 299
  // to 293, while the left and top edges stay.
  Keys = {RightKey, DownKey, LeftKey, LeftKey, UpKey};
  run_text(SIZE, "T");
  EXPECT_EQ(frame_of(TextWindow), (Frame{20, 59, 293, 30}));
  // At its smallest the window refuses to shrink further.
  run_text(SIZE, "T 80 10");
  Keys = {LeftKey, UpKey};
  // Reads of the earlier SIZE are still in the list; without this, entry 0 would show the mask for
  // the larger window.
  calc_screen_test::MasksAtKeyReads.clear();
  run_text(SIZE, "T");
  EXPECT_EQ(frame_of(TextWindow), (Frame{20, 59, 99, 50}));
  EXPECT_EQ(calc_screen_test::MasksAtKeyReads[0] & 0xF, 0x2u | 0x8u);
}

TEST_F(CalcScreenWindowsTest, ZapAndClearOfTheExpressionWindow) {
  display("a");
  display("b");
  // ZAP closes the window and also resets what it showed: the current expression becomes 0 and the
  // history is emptied, so UNDO has nothing to return. CLR E then opens it again.
  run_text(ZAP, "E");
  EXPECT_EQ(value_cell(id::DISPLAY), small_int(0));
  EXPECT_EQ(HistoryCount, 0);
  EXPECT_EQ(value_cell(id::HISTORY), NIL);
  EXPECT_TRUE(EClosed);
  EXPECT_FALSE(ExpressionWindow.open);
  EXPECT_EQ(run(UNDO, {}), NIL);

  run_text(CLR, "E");
  EXPECT_FALSE(EClosed);
  EXPECT_TRUE(ExpressionWindow.open);
}

TEST_F(CalcScreenWindowsTest, ZapOfTheGraphWindowForgetsItsGraph) {
  Mask = 0x47016100;
  // Values other than the defaults are set first, so that the reset by ZAP can be seen: axis x,
  // limits from -10 to 10 and no graph history.
  value_cell(id::GRAF_HISTORY) = id::T;
  value_cell(id::HORIZONTAL_AXIS) = id::ch('t');
  set_graph_limits(CalculatorGraphState, 0, 1, 0, 1);
  run_text(ZAP, "F");
  EXPECT_FALSE(GraphingWindow.open);
  EXPECT_TRUE(FClosed);
  EXPECT_EQ(value_cell(id::GRAF_HISTORY), NIL);
  EXPECT_EQ(horizontal_axis_variable(), id::ch('x'));
  EXPECT_EQ(CalculatorGraphState.xmin, -10.0);
  EXPECT_EQ(CalculatorGraphState.yrange, 20.0);
  // The bits 0x40000000 and 0x02000000 go off; CLR F below turns both on again.
  EXPECT_EQ(Mask, 0x05016100u) << "both graph keys off";

  // CLR F brings a fresh area back with its axes and labels.
  CalculatorGraphState.axes_on = false;
  run_text(CLR, "F");
  EXPECT_FALSE(FClosed);
  EXPECT_TRUE(CalculatorGraphState.axes_on);
  EXPECT_TRUE(GraphingWindow.open);
  EXPECT_EQ(Mask, 0x47016100u);
}

TEST_F(CalcScreenWindowsTest, SwapOfAReCreatedGraphWindowShowsItBare) {
  run_text(ZAP, "F");
  Mask = 0;
  run_text(SWAP_WINDOW, "f");
  EXPECT_TRUE(GraphingWindow.open);
  EXPECT_FALSE(FClosed);
  // Unlike CLR F, SWAP brings a closed graph window back without axes or labels and sets only the
  // bit 0x40000000. The last entry of the window list is the window in front.
  EXPECT_FALSE(CalculatorGraphState.axes_on);
  EXPECT_FALSE(CalculatorGraphState.hlabel_on);
  EXPECT_EQ(Mask, 0x40000000u);
  EXPECT_EQ(window_list_entry(window_list_count() - 1), &GraphingWindow);
}

TEST_F(CalcScreenWindowsTest, TextIsWrittenAndRewrittenInTheTextWindow) {
  run_text(TEXT, "hello\nworld");
  ASSERT_TRUE(TextWindow.open);
  EXPECT_TRUE(is_text(value_cell(id::LAST_TEXT)));
  // The text starts two pixels inside the frame, whose corner is at 20, 59, and a newline goes
  // down 10 pixels.
  EXPECT_TRUE(shows("hello", 22, 57));
  EXPECT_TRUE(shows("world", 22, 47));
  // LAST_TEXT still holds the text, which lets the moved window write it again; CLR T drops it, so
  // nothing would be written after that.
  run_text(MOVE, "T 0 100");
  EXPECT_TRUE(shows("hello", 2, 98)) << "moved, and written again";
  EXPECT_TRUE(places_of("hello").size() == 1u);

  run_text(CLR, "T");
  EXPECT_EQ(value_cell(id::LAST_TEXT), NIL);
  EXPECT_TRUE(places_of("hello").empty());
  run_text(ZAP, "T");
  EXPECT_FALSE(TextWindow.open);
}

TEST_F(CalcScreenWindowsTest, CoveredWindowIsRepaintedFromItsContents) {
  display("a");
  run_text(TEXT, "note");
  // T over E; the expression window comes back to the front with its history.
  run_text(SWAP_WINDOW, "E");
  const GraphicsContext& inner = ExpressionWindow.context;
  EXPECT_TRUE(shows("a", inner.clip_left + 1, inner.clip_bottom + 10));
  EXPECT_TRUE(places_of("note").empty());
  // Coming to the front, the text window writes its kept text again, as E did with its history.
  run_text(SWAP_WINDOW, "T");
  EXPECT_TRUE(shows("note", 22, 57));
}

TEST_F(CalcScreenWindowsTest, DefaultLayoutBeforeAnySave) {
  run_text(MOVE, "E 0 199");
  // Moves F away from its default size of 152 by 128, so that the restored frame proves something;
  // the text window is opened to show that the default layout closes it.
  run_text(SIZE, "F 100 100");
  run_text(TEXT, "x");
  const std::uint32_t before = Mask;
  run(WRESTORE, {small_int(0)});
  EXPECT_EQ(frame_of(GraphingWindow), (Frame{168, 199, 319, 72}));
  EXPECT_TRUE(ExpressionWindow.open);
  EXPECT_TRUE(GraphingWindow.open);
  EXPECT_FALSE(TextWindow.open);
  EXPECT_EQ(window_list_entry(window_list_count() - 1), &GraphingWindow) << "F over E as saved";
  EXPECT_EQ(Mask, before);
  EXPECT_EQ(CalculatorGraphState.xmax, 10.0);
  EXPECT_EQ(CalculatorGraphState.left, 169);
}

TEST_F(CalcScreenWindowsTest, RestoreBringsBackTheSavedLayout) {
  display("a");
  run_text(MOVE, "T 0 100");
  value_cell(id::VERTICAL_AXIS) = id::ch('z');
  // This label has more than 30 characters; after the save and restore just the first 30 are left,
  // ending in "little m".
  value_cell(id::HORIZONTAL_LABEL) = make_text("time in seconds and a little more besides");
  set_graph_limits(CalculatorGraphState, -1, 1, -2, 2);
  run(WSAVE, {small_int(0)});

  // From here to the restore, the saved settings are changed and the closed flags set, so that a
  // value WRESTORE failed to bring back would show up.
  run_text(MOVE, "T 20 150");
  run_text(SIZE, "F 60 60");
  value_cell(id::VERTICAL_AXIS) = id::ch('y');
  set_graph_limits(CalculatorGraphState, -5, 5, -5, 5);
  value_cell(id::GRAF_HISTORY) = id::T;
  FClosed = true;
  EClosed = true;

  run(WRESTORE, {small_int(0)});
  EXPECT_EQ(frame_of(TextWindow), (Frame{0, 100, 279, 71}));
  EXPECT_EQ(frame_of(GraphingWindow), (Frame{168, 199, 319, 72}));
  EXPECT_EQ(vertical_axis_variable(), id::ch('z'));
  EXPECT_STREQ(text_chars(value_cell(id::HORIZONTAL_LABEL)), "time in seconds and a little m");
  EXPECT_EQ(CalculatorGraphState.ymin, -2.0);
  EXPECT_EQ(value_cell(id::GRAF_HISTORY), NIL);
  EXPECT_FALSE(FClosed);
  EXPECT_FALSE(EClosed);
  EXPECT_TRUE(TextWindow.open);
  // T was moved last before the save and was therefore in front; the order comes back with the
  // frames.
  EXPECT_EQ(window_list_entry(window_list_count() - 1), &TextWindow);
  EXPECT_TRUE(places_of("a").empty()) << "the history is no longer drawn";
  // The restored E window starts empty: a is still the current expression's value, but its flag is
  // cleared, so a redraw leaves it out.
  EXPECT_EQ(ShownFlags[0], 0);
}

TEST_F(CalcScreenWindowsTest, LabelOfEitherAxis) {
  set_default_graph_limits(CalculatorGraphState);
  redraw_graphing_window();
  ASSERT_EQ(places_of("x", AxisColour).size(), 1u);
  // The first word names the axis by its variable, the blanks after it are skipped and the rest
  // becomes the label. The old label is taken off before the new one is drawn, so two texts never
  // overlap.
  run_text(LABEL, "x   time");
  EXPECT_STREQ(text_chars(value_cell(id::HORIZONTAL_LABEL)), "time");
  EXPECT_TRUE(CalculatorGraphState.hlabel_on);
  run_text(LABEL, "y height");
  EXPECT_STREQ(text_chars(value_cell(id::VERTICAL_LABEL)), "height");
  EXPECT_EQ(places_of("time", AxisColour).size(), 1u);
  EXPECT_TRUE(places_of("x", AxisColour).empty()) << "the old label was taken off";
  run_text(LABEL, "x t");
  EXPECT_TRUE(places_of("time", AxisColour).empty()) << "the old label is taken off";
  EXPECT_EQ(places_of("height", AxisColour).size(), 1u);

  // q is the variable of neither axis: 190 is reported, the answer is NIL and both labels keep
  // their text.
  EXPECT_EQ(run_text(LABEL, "q speed"), NIL);
  EXPECT_EQ(Errors, std::vector<int>{190});
  EXPECT_STREQ(text_chars(value_cell(id::HORIZONTAL_LABEL)), "t");
}

TEST_F(CalcScreenWindowsTest, MovingAReCreatedGraphWindowSwitchesItsAxesOn) {
  run_text(ZAP, "F");
  // Both switches are turned off so that MOVE must set them. It differs here from SWAP, which
  // shows a graph window brought back after ZAP without axes.
  CalculatorGraphState.axes_on = CalculatorGraphState.vlabel_on = false;
  Mask = 0;
  run_text(MOVE, "F 0 199");
  EXPECT_FALSE(FClosed);
  EXPECT_TRUE(CalculatorGraphState.axes_on);
  EXPECT_TRUE(CalculatorGraphState.vlabel_on);
  EXPECT_EQ(Mask, 0x40000000u);
  EXPECT_EQ(frame_of(GraphingWindow), (Frame{0, 199, 151, 72}));
  EXPECT_EQ(CalculatorGraphState.left, 1);
  EXPECT_TRUE(GraphingWindow.open);
  // Its axes are drawn at the new place, in the axis colour.
  EXPECT_EQ(pixel_at(screen(), 76, 100), AxisColour);
}
