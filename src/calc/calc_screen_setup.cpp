// The calculator screen's entries in the upward-call record and the state a
// lesson member start gives back.
#include "calc/calc_screen.h"
#include "calc/calc_screen_internal.h"
#include "graph/graph_state.h"
#include "math/display.h"
#include "platform/callouts.h"

namespace {

// E's frame and the history; when the picture that draws is kept from the
// last time and nothing it depends on has changed, it is put back instead.
// A picture drawn from nothing but its forms is kept for the next time.
void repaint_expression_window() {
  if (calc_screen::put_back_expression_picture()) return;
  const std::uint32_t outside_steps = display_outside_steps();
  if (ExpressionWindow.framed) draw_frame(ExpressionWindow);
  const calc_screen::EntryRows rows = calc_screen::redraw_expression_entries();
  if (display_outside_steps() == outside_steps) {
    calc_screen::capture_expression_picture(rows);
    calc_screen::confirm_expression_picture();
  } else {
    calc_screen::forget_expression_picture();
  }
}

// The calculator's windows are repainted from what they hold: E from the
// history, F from its graph state, T from LAST_TEXT.
bool repaint_calculator_window(void* window) {
  Window* target = static_cast<Window*>(window);
  if (target != &ExpressionWindow && target != &GraphingWindow && target != &TextWindow) return false;
  if (target == &ExpressionWindow) {
    repaint_expression_window();
    return true;
  }
  if (target->framed) draw_frame(*target);
  calc_screen::draw_window_contents(*target);
  return true;
}

}  // namespace

// The history itself survives a lesson member start.
void reset_calc_screen_state() {
  calc_screen::forget_expression_picture();
  EClosed = false;
  FClosed = false;
  ShownFlags.fill(0);
}

// Called once by the calculator's installation of its callouts.
void install_calc_screen_callouts() {
  callouts.repaint_window = repaint_calculator_window;
  callouts.clear_history_count = clear_history_count;
}
