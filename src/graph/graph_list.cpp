// Recording, drawing and replaying the graphed equations.
#include "graph/graph_list.h"

#include "calc/calc_screen.h"
#include "calc/lesson_variables.h"
#include "graph/graph_state.h"
#include "graph/plotting.h"
#include "lisp/builtins.h"
#include "lisp/identifiers.h"
#include "lisp/stores.h"
#include "lisp/value_stack.h"
#include "math/forms.h"

namespace {

// The sides of an equation form, NIL for anything else.
LispValue equation_side(LispValue equation, int which) {
  if (!has_head(equation, id::SENTENCE) || car_or_self(cdr_or_nil(equation)) != id::EQC) return NIL;
  LispValue sides = cdr_or_nil(cdr_or_nil(equation));
  return which == 0 ? car_or_self(sides) : car_or_self(cdr_or_nil(sides));
}

// Whether x is an equation with two sides.
bool is_graphable_equation(LispValue x) {
  return has_head(x, id::SENTENCE) && car_or_self(cdr_or_nil(x)) == id::EQC &&
         is_pair(cdr_or_nil(cdr_or_nil(cdr_or_nil(x))));
}

// Slot 3 belongs to one plot only.
void empty_graph_slot() {
  plist_of(id::FNX3) = NIL;
  plist_of(id::FNY3) = NIL;
}

// The small integer in x, or `otherwise`.
int small_int_or(LispValue x, int otherwise) { return is_small_int(x) ? small_int_value(x) : otherwise; }

}  // namespace

// The item is built on the ValueStack, then consed on; the list is cut at
// its last kept pair.
void record_graph_item(LispValue expression, int count) {
  LPUSH(expression);
  LPUSH(small_int(graph_drawing_colour()));
  SWAP();
  LPUSH(small_int(count));
  LIST3();
  LPUSH(value_cell(id::GRAF_HISTORY));
  CONS();
  value_cell(id::GRAF_HISTORY) = LPOP();
  LispValue kept = value_cell(id::GRAF_HISTORY);
  for (int i = 1; i < GraphListLimit && is_pair(kept); ++i) kept = cdr_of(kept);
  if (is_pair(kept)) cdr_of(kept) = NIL;
}

// The sides are fetched again from the pushed equation after each
// assignment, which allocates.
void draw_graph_equation(Window& window, LispValue equation, int count) {
  if (!is_graphable_equation(equation)) return;
  const int mark = StackTop;
  LPUSH(equation);
  const int slot = StackTop;
  try {
    const GraphState& state = *CurrentGraphState;
    if (equation_side(slot_value(slot), 0) == vertical_axis_variable()) {
      assign_lesson_variable_value(id::FNX3, id::T);
      assign_lesson_variable_value(id::FNY3, equation_side(slot_value(slot), 1));
      plot_slot(window, GraphSlot, count, state.xmin, state.xmax);
    } else {
      assign_lesson_variable_value(id::FNX3, equation_side(slot_value(slot), 1));
      assign_lesson_variable_value(id::FNY3, id::T);
      plot_slot(window, GraphSlot, count, state.ymin, state.ymax);
    }
  } catch (...) {
    empty_graph_slot();
    throw;
  }
  empty_graph_slot();
  while (StackTop > mark) LPOP();
}

void graph_equation(LispValue equation, int count) {
  LPUSH(equation);
  record_graph_item(element(0), count);
  draw_graph_equation(GraphingWindow, element(0), count);
  LPOP();
}

// The list is reversed into a new one, which the walk holds on the
// ValueStack; an item that is not (colour equation count) is passed over.
void replay_graphs(Window& window) {
  const int colour = window.context.foreground;
  const int mark = StackTop;
  LPUSH(value_cell(id::GRAF_HISTORY));
  REVERSE();
  const int walk = StackTop;
  try {
    while (is_pair(slot_value(walk))) {
      LPUSH(car_of(slot_value(walk)));
      slot_ref(walk) = cdr_of(slot_value(walk));
      const LispValue item = element(0);
      set_foreground(window.context, small_int_or(car_or_self(item), colour));
      const int count = small_int_or(car_or_self(cdr_or_nil(cdr_or_nil(item))), 0);
      draw_graph_equation(window, car_or_self(cdr_or_nil(item)), count);
      LPOP();
    }
  } catch (...) {
    set_foreground(window.context, colour);
    throw;
  }
  set_foreground(window.context, colour);
  while (StackTop > mark) LPOP();
}
