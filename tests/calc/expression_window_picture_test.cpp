// The E window's kept picture: whenever the calculator holds E's picture
// as what a repaint from the history draws, drawing that repaint afresh
// must give the same pixels. Random runs of what changes E (new
// expressions small, tall and wide, UNDO, SHOW OFF and ON, CLR E, other
// windows raised above it or opened over it, stray drawing in its area)
// from fixed seeds, with the check after every step.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>

#include "calc/calc_screen_fixture.h"
#include "calc/calc_screen_internal.h"

namespace {

using Frame = std::array<std::uint8_t, FrameBufferSize>;

class KeptExpressionPicture : public CalcScreenTest {
 protected:
  // When E's picture is held as a repaint's, a repaint drawn now into a
  // copy of the screen has the same pixels in E's outer rectangle.
  void expect_kept_picture_is_a_repaint(int step, const std::string& what) {
    if (!calc_screen::expression_picture_stands()) return;
    ++kept_steps;
    Frame repainted;
    std::memcpy(repainted.data(), CgaMemory.data(), FrameBufferSize);
    set_drawing_target(repainted.data());
    draw_frame(ExpressionWindow);
    calc_screen::redraw_expression_entries();
    reset_drawing_target();
    const Window& e = ExpressionWindow;
    EXPECT_TRUE(same_frame_rectangle(repainted.data(), CgaMemory.data(), e.frame_left, e.frame_top, e.frame_right,
                                     e.frame_bottom))
        << "step " << step << " (" << what << ")";
  }

  int kept_steps = 0;
};

const char* const Expressions[] = {
    "x",           "y+1",         "2x+3x",          "a/b",           "1/(1+1/(1+1/z))", "((x+1)/(x-1))^2",
    "sqrt(x)+1",   "x^(y^(z^2))", "sin(x)^2+cos(x)", "(a/b+c)/(d/(e/f+g)+h)",
    "x+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1",  // wider than the window
    "1/(1/(1/(1/(1/(1/(1/(1/(1/(1/(1/(1/x+1)+1)+1)+1)+1)+1)+1)+1)+1)+1)+1)",  // taller than the window
};

TEST_F(KeptExpressionPicture, AKeptPictureIsWhatARepaintDraws) {
  open_window(CommandLineWindow);
  std::mt19937 random(0xE5C0DE5u);
  auto between = [&random](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
  for (int step = 0; step < 600; ++step) {
    std::string what;
    const int choice = between(0, 19);
    if (choice < 10) {
      what = Expressions[between(0, static_cast<int>(std::size(Expressions)) - 1)];
      display(what);
    } else if (choice < 12) {
      what = "UNDO";
      const LispValue back = run(UNDO, {});
      if (back != NIL) run(make_current_expression, {back});
    } else if (choice == 12) {
      what = "SHOW toggled";
      value_cell(id::SHOW) = value_cell(id::SHOW) == NIL ? id::YES : NIL;
    } else if (choice == 13) {
      what = "CLR E";
      run_text(CLR, "E");
    } else if (choice < 16) {
      // The line editor's window goes on top; the next expression brings
      // E back to the front.
      what = "command line raised";
      raise_window(CommandLineWindow);
    } else if (choice == 16) {
      what = "F raised over E";
      calc_screen::show_window(GraphingWindow);
    } else if (choice == 17) {
      what = "message box opened and closed";
      open_window(MessageBox);
      close_window(MessageBox);
    } else if (choice == 18) {
      what = "message box left open";
      open_window(MessageBox);
    } else {
      what = "stray drawing in E";
      fill_rectangle(between(0, 300), between(30, 190), between(0, 319), between(30, 190), between(0, 3));
    }
    if (choice != 18 && MessageBox.open) close_window(MessageBox);
    expect_kept_picture_is_a_repaint(step, what);
  }
  // The runs did keep pictures, so the check above was made.
  EXPECT_GT(kept_steps, 50);
}

}  // namespace
