// plot_slot: reading a plot slot's members, checking them, and setting the
// sampler up over the parameter interval with thresholds scaled to the
// area's proportions.
#include "graph/plotting.h"

#include "calc/lesson_variables.h"
#include "graph/graph_state.h"
#include "graph/sampler.h"
#include "lisp/catch.h"
#include "lisp/identifiers.h"
#include "lisp/machine_flags.h"
#include "lisp/stores.h"
#include "lisp/value_stack.h"
#include "math/forms.h"
#include "math/numeric.h"
#include "platform/callouts.h"
#include "screen/frame_buffer.h"

bool GraphBeingDrawn = false;
bool GraphPointDrawn = false;

namespace {

constexpr int MsgDoesNotApply = 139;  // "Command does not apply to expression."

// The members of each slot: FNXk and FNYk.
struct SlotMembers {
  LispValue x, y;
};
constexpr SlotMembers SlotIdentifiers[PlotSlotCount] = {
    {id::FNX0, id::FNY0},
    {id::FNX1, id::FNY1},
    {id::FNX2, id::FNY2},
    {id::FNX3, id::FNY3},
};

// The plotted member as the sampler's callback sees it: the ValueStack
// slot that holds it and the variable the parameter stands for.
struct PlottedMember {
  int slot;
  LispValue variable;
};

// The member's first variable, NIL for a constant.
LispValue first_variable(LispValue member) {
  LPUSH(member);
  expr_variables();
  return car_or_self(LPOP());
}

// The numeric walk of the member at t; a failed evaluation is undefined.
double member_value(void* data, double t) {
  const PlottedMember& member = *static_cast<const PlottedMember*>(data);
  const double value = numeric_value_at(slot_value(member.slot), member.variable, t);
  return value_failed(value) ? UndefinedSample : value;
}

// Error 139: in the calculator the command is abandoned; lesson code has
// no command to abandon and simply gets nothing drawn.
void refuse_members() {
  callouts.report_error(MsgDoesNotApply);
  if (InCalculator) lisp_throw(id::SMERROR, NIL);
}

// Whether the numeric walk has a rule for every part of both members.
bool members_evaluate(int x_slot, int y_slot) {
  NumericState.cannot_evaluate = false;
  for (int slot : {x_slot, y_slot}) {
    const LispValue variable = first_variable(slot_value(slot));
    numeric_value_at(slot_value(slot), variable, 0.0);
  }
  return !NumericState.cannot_evaluate;
}

// The work of plot_slot with the members in ValueStack slots `x_slot` and
// `y_slot`: drawn clipped to the frame of the area in force.
void plot_members(Window& window, int x_slot, int y_slot, int count, double a, double b) {
  if (!members_evaluate(x_slot, y_slot)) {
    refuse_members();
    return;
  }
  const bool x_is_parameter = slot_value(x_slot) == id::T;
  if (!x_is_parameter && slot_value(y_slot) != id::T) {
    refuse_members();
    return;
  }
  PlottedMember member{x_is_parameter ? y_slot : x_slot, NIL};
  member.variable = first_variable(slot_value(member.slot));
  const GraphState& state = *CurrentGraphState;
  GraphicsContext& context = window.context;
  set_clip(context, state.left, state.top, state.right, state.bottom);
  set_line_width(context, 1);
  set_line_style(context, 1);
  if (plot_function(context, PlottedFunction{member_value, &member, x_is_parameter}, count, a, b)) {
    GraphPointDrawn = true;
  }
}

}  // namespace

// The members stay on the ValueStack for the whole plot: every evaluation
// may allocate.
void plot_slot(Window& window, int slot, int count, double a, double b) {
  if (saved_screen_pending()) restore_screen();
  if (slot < 0 || slot >= PlotSlotCount) return;
  const bool was_drawing = GraphBeingDrawn;
  const GraphicsContext saved_context = window.context;
  const int mark = StackTop;
  GraphBeingDrawn = true;
  try {
    LPUSH(SlotIdentifiers[slot].x);
    GET_SUBST();
    LPUSH(SlotIdentifiers[slot].y);
    GET_SUBST();
    plot_members(window, StackTop - 1, StackTop, count, a, b);
  } catch (...) {
    GraphBeingDrawn = was_drawing;
    window.context = saved_context;
    finish_off_screen_composition();
    throw;
  }
  GraphBeingDrawn = was_drawing;
  window.context = saved_context;
  while (StackTop > mark) LPOP();
}
