// GRAPH: the current equation graphed in the F window, directly when one
// side is an axis variable alone, otherwise through the solver, each
// solution in turn.
#include <cstdint>
#include <initializer_list>

#include "calc/calc_screen.h"
#include "calc/solving.h"
#include "graph/axes.h"
#include "graph/graph_command_support.h"
#include "graph/graph_commands.h"
#include "graph/graph_list.h"
#include "graph/graph_state.h"
#include "graph/plotting.h"
#include "lisp/builtins.h"
#include "lisp/catch.h"
#include "lisp/equality.h"
#include "lisp/identifiers.h"
#include "lisp/native.h"
#include "lisp/stores.h"
#include "lisp/value_stack.h"
#include "math/forms.h"
#include "math/lexer.h"
#include "math/parser.h"

using namespace graph_command;

namespace {

constexpr int MsgInfinitelyMany = 143;     // "Infinitely many solutions."
constexpr int MsgMustBeEquation = 154;     // "Must be an equation for graph."
constexpr int MsgOneOrTwoVariables = 184;  // "Use equation with 1 or 2 variables."
constexpr int MsgAboveOne = 186;           // "Use a positive integer > 1."
constexpr int MsgBelow4096 = 188;          // "Use a positive integer < 4096."
constexpr int MsgVariableOffAxes = 195;    // "Variable does not match axes."
constexpr int MsgVariablesOffAxes = 196;   // "Variables do not match axes."
constexpr int MsgNothingGraphed = 208;     // "Nothing was graphed."

// The solver's outcome codes 2 to 7 as messages; 0 and 1 graph what it
// found.
constexpr int SolverOutcomeMessages[] = {0, 0, 203, 189, 126, 167, 143, 178};

// The frame of GRAPHIT: the text, then its locals.
struct GraphFrame {
  int text;
  int equation;          // the current expression
  int variables;         // its variables
  int saved_solutions;   // SOLUTIONS and SSTEPS from before the solving
  int saved_steps;
  int solutions;         // what the solver found, being graphed
};

// The sample count the text asks for (0 without a parameter), or the
// message that refuses it: the one parameter is read in parameter mode,
// then stored variables are put in and it is simplified.
int read_sample_count(int text_slot, int& count) {
  count = 0;
  const bool param_mode = ParamMode;
  ParamMode = true;
  lexer_start(text_slot, 0);
  lexer_skip_blanks();
  if (lexer_char() == 0) {
    ParamMode = param_mode;
    return 0;
  }
  next_token();
  parse_full_expression();
  check_expression_end();
  bool more = current_token == ',';
  if (current_token == BlankToken) {
    lexer_skip_blanks();
    more = lexer_char() != 0;
  }
  ParamMode = param_mode;
  if (more) {
    LPOP();
    return MsgCannotUnderstand;
  }
  REPLACE();
  SIMP();
  const LispValue n = LPOP();
  if (is_big_int(n)) return MsgBelow4096;
  if (!is_small_int(n) || small_int_value(n) < 2) return MsgAboveOne;
  count = small_int_value(n);
  return 0;
}

// The sides of the equation (SENTENCE EQC lhs rhs).
LispValue left_side(LispValue equation) { return car_or_self(cdr_or_nil(cdr_or_nil(equation))); }
LispValue right_side(LispValue equation) { return car_or_self(cdr_or_nil(cdr_or_nil(cdr_or_nil(equation)))); }

bool is_equation(LispValue x) { return has_head(x, id::SENTENCE) && car_or_self(cdr_or_nil(x)) == id::EQC; }

// Whether `side` is the variable v alone and v does not occur in `other`.
bool stands_alone(LispValue side, LispValue other, LispValue v) { return side == v && !contains_identifier(other, v); }

// Graphs the equation in `slot` with its sides exchanged.
void graph_exchanged(int slot, int count) {
  LPUSH(id::EQC);
  LPUSH(right_side(slot_value(slot)));
  LPUSH(left_side(slot_value(slot)));
  SENTENCE();
  graph_equation(element(0), count);
  LPOP();
}

// Graphs the equation as it stands when its left side is an axis variable
// alone, exchanged when its right side is; answers false when neither side
// is one of `candidates` alone.
bool graph_directly(int slot, int count, std::initializer_list<LispValue> candidates) {
  const LispValue equation = slot_value(slot);
  for (LispValue v : candidates) {
    if (stands_alone(left_side(equation), right_side(equation), v)) {
      graph_equation(equation, count);
      return true;
    }
  }
  for (LispValue v : candidates) {
    if (stands_alone(right_side(equation), left_side(equation), v)) {
      graph_exchanged(slot, count);
      return true;
    }
  }
  return false;
}

// The solving identifiers as the solver expects to find them.
void clear_solver_state() {
  value_cell(id::SOLUTIONS) = NIL;
  value_cell(id::SLV4ERR) = small_int(0);
  value_cell(id::GLOB_PROD) = NIL;
  value_cell(id::SSTEPS) = NIL;
}

// After the solving: cleared again, and the results of the student's last
// SOLVEFOR back, so that SOLUTION and SSTEPS still answer for it.
void restore_solver_state(const GraphFrame& frame) {
  clear_solver_state();
  value_cell(id::SOLUTIONS) = slot_value(frame.saved_solutions);
  value_cell(id::SSTEPS) = slot_value(frame.saved_steps);
}

// Runs the calculator's solver on the equation in `slot` for `variable`:
// its outcome code in SLV4ERR, its solutions in SOLUTIONS; it shows nothing.
void run_solver(int slot, LispValue variable) {
  LPUSH(slot_value(slot));
  LPUSH(variable);
  solve_for();
  LPOP();
}

// Solves the equation for `variable` and graphs each solution; answers the
// message of a failed solving, or `pending` when it found solutions.
int solve_and_graph(const GraphFrame& frame, LispValue variable, int count, int pending) {
  slot_ref(frame.saved_solutions) = value_cell(id::SOLUTIONS);
  slot_ref(frame.saved_steps) = value_cell(id::SSTEPS);
  clear_solver_state();
  try {
    run_solver(frame.equation, variable);
  } catch (...) {
    restore_solver_state(frame);
    throw;
  }
  const LispValue outcome = value_cell(id::SLV4ERR);
  slot_ref(frame.solutions) = value_cell(id::SOLUTIONS);
  restore_solver_state(frame);
  const int code = is_small_int(outcome) ? small_int_value(outcome) : 0;
  if (code >= 2 && code <= 7) return SolverOutcomeMessages[code];
  while (is_pair(slot_value(frame.solutions))) {
    LPUSH(car_of(slot_value(frame.solutions)));
    slot_ref(frame.solutions) = cdr_of(slot_value(frame.solutions));
    graph_equation(element(0), count);
    LPOP();
  }
  return pending;
}

// GRAPH's work from its parameter to the last plot: answers the message to
// report when nothing gets graphed.
int graph_current_equation(const GraphFrame& frame) {
  int count = 0;
  if (const int refusal = read_sample_count(frame.text, count); refusal != 0) return refusal;

  slot_ref(frame.equation) = value_cell(id::DISPLAY);
  const LispValue equation = slot_value(frame.equation);
  if (!is_equation(equation)) return MsgMustBeEquation;
  if (lisp_equal(left_side(equation), right_side(equation))) return MsgInfinitelyMany;

  ensure_graph_limits(GraphingWindow);
  bring_graph_window_forward();
  // Bringing a covered F forward replays the older graphs; only this
  // command's own equation counts as graphed.
  GraphPointDrawn = false;

  LPUSH(slot_value(frame.equation));
  expr_variables();
  slot_ref(frame.variables) = LPOP();
  const LispValue variables = slot_value(frame.variables);
  const LispValue horizontal = horizontal_axis_variable();
  const LispValue vertical = vertical_axis_variable();
  int pending = MsgNothingGraphed;

  if (is_pair(variables) && cdr_of(variables) == NIL) {
    const LispValue v = car_of(variables);
    if (v != horizontal && v != vertical) return MsgVariableOffAxes;
    if (!graph_directly(frame.equation, count, {v})) pending = solve_and_graph(frame, v, count, pending);
    return pending;
  }
  if (is_pair(variables) && is_pair(cdr_of(variables)) && cdr_of(cdr_of(variables)) == NIL) {
    const LispValue a = car_of(variables);
    const LispValue b = car_of(cdr_of(variables));
    const bool on_axes = (a == horizontal && b == vertical) || (a == vertical && b == horizontal);
    if (!on_axes) return MsgVariablesOffAxes;
    if (graph_directly(frame.equation, count, {vertical, horizontal})) return pending;
    pending = solve_and_graph(frame, vertical, count, pending);
    if (!GraphPointDrawn) pending = solve_and_graph(frame, horizontal, count, pending);
    return pending;
  }
  return MsgOneOrTwoVariables;
}

// The clearing at the end of every GRAPH: slot 3 and the solver's working
// identifiers.
void clear_after_graphing() {
  plist_of(id::FNX3) = NIL;
  plist_of(id::FNY3) = NIL;
  value_cell(id::SLV4LS) = NIL;
  value_cell(id::SLV4RS) = NIL;
  value_cell(id::KEEP) = NIL;
  value_cell(id::GIVE) = NIL;
}

}  // namespace

// One report per command: an abandoned plot has reported already.
void GRAPHIT() {
  const int base = native_enter(1, 5);
  const GraphFrame frame{base, base + 1, base + 2, base + 3, base + 4, base + 5};
  GraphPointDrawn = false;
  int message = 0;
  try {
    message = graph_current_equation(frame);
  } catch (...) {
    clear_after_graphing();
    throw;
  }
  if (!GraphPointDrawn && message != 0) report(message);
  clear_after_graphing();
  native_return(base, NIL);
}
