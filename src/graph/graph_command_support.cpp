// Parameters and the F window for the graph commands.
#include "graph/graph_command_support.h"

#include "calc/algebra_support.h"
#include "calc/calc_screen.h"
#include "graph/graph_state.h"
#include "lisp/value_stack.h"
#include "math/forms.h"
#include "math/numeric.h"
#include "platform/callouts.h"
#include "screen/frame_buffer.h"
#include "screen/windows.h"

namespace graph_command {

// Heeds the ERROR mode, as every calculator report does.
void report(int number) { callouts.report_error(number); }

// Refused as the decimal value of an expression is refused.
bool numeric_parameter(int slot, double& value) {
  algebra::put_in_stored_values(slot);
  value = numeric_value(slot_value(slot));
  if (const int refusal = numeric_refusal(value); refusal != 0) {
    report(refusal);
    return false;
  }
  return true;
}

bool numeric_parameters(int first, int count, double* values) {
  for (int i = 0; i < count; ++i) {
    if (!numeric_parameter(first + i, values[i])) return false;
  }
  return true;
}

void simplify_parameter(int slot) {
  LPUSH(slot_value(slot));
  REPLACE();
  SIMP();
  slot_ref(slot) = LPOP();
}

// A covered window is raised, which repaints it; a closed one is opened
// and filled, composed off-screen. One that nothing covers is left as it
// is, with whatever was drawn straight into it.
bool bring_graph_window_forward() {
  switch_axes_on_after_fclosed();
  if (!GraphingWindow.open) {
    begin_off_screen_composition();
    open_window(GraphingWindow);
    redraw_graphing_window();
    show_off_screen_composition();
    return true;
  }
  if (!window_covered(GraphingWindow)) return false;
  raise_window(GraphingWindow);
  return true;
}

}  // namespace graph_command
