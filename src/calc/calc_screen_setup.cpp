// The calculator screen's entries in the upward-call record and the state a
// lesson member start gives back.
#include "calc/calc_screen.h"
#include "calc/calc_screen_internal.h"
#include "graph/graph_state.h"
#include "platform/callouts.h"

namespace {

// The calculator's windows are repainted from what they hold: E from the
// history, F from its graph state, T from LAST_TEXT.
bool repaint_calculator_window(void* window) {
  Window* target = static_cast<Window*>(window);
  if (target != &ExpressionWindow && target != &GraphingWindow && target != &TextWindow) return false;
  if (target->framed) draw_frame(*target);
  calc_screen::draw_window_contents(*target);
  return true;
}

}  // namespace

// The history itself survives a lesson member start.
void reset_calc_screen_state() {
  EClosed = false;
  FClosed = false;
  ShownFlags.fill(0);
}

// Called once by the calculator's installation of its callouts.
void install_calc_screen_callouts() {
  callouts.repaint_window = repaint_calculator_window;
  callouts.clear_history_count = clear_history_count;
}
