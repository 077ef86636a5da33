// The solving routine and its commands: the checks of the expression and
// the variable, the driver that works through the list of equations to
// solve, SOLVEFOR with its report, SOLUTION and SSTEPS.
#include "calc/algebra_support.h"
#include "calc/calculus_support.h"
#include "calc/dispatch.h"
#include "calc/solving.h"
#include "calc/solving_internal.h"
#include "lisp/builtins.h"
#include "lisp/identifiers.h"
#include "lisp/native.h"
#include "lisp/value_stack.h"
#include "math/form_building.h"
#include "math/forms.h"
#include "platform/callouts.h"

using namespace solving;

namespace {

// Whether SIMP of the form in `slot` holds an UNDEFINED form. An equation
// whose sides cannot simplify to one is not simplified for the check.
bool simplifies_to_undefined(int slot) {
  const LispValue x = slot_value(slot);
  const bool equation = sentp(x) && forms::second(x) == id::EQC;
  if (equation ? !calculus::may_simplify_to_undefined(forms::third(x)) &&
                     !calculus::may_simplify_to_undefined(forms::fourth(x))
               : !calculus::may_simplify_to_undefined(x)) {
    return false;
  }
  LPUSH(x);
  SIMP();
  return contains_head(LPOP(), id::UNDEFINED);
}

// The outcome of the checks on x and v, in their order: the variable, its
// occurrence anywhere in x (both sides of a relation included), an
// undefined value, then the forms that cannot be solved.
Outcome checked_problem(int x_slot, int v_slot) {
  const LispValue v = slot_value(v_slot);
  if (!is_identifier(v) || v == NIL || is_constant_identifier(v)) return NotAVariable;
  if (!calculus::contains(slot_value(x_slot), v)) return VariableMissing;
  if (simplifies_to_undefined(x_slot)) return UndefinedForm;
  const LispValue x = slot_value(x_slot);
  if (sentp(x)) {
    if (forms::second(x) != id::EQC) return CannotSolve;
    if (contains_head(forms::third(x), id::SENTENCE) || contains_head(forms::fourth(x), id::SENTENCE)) {
      return CannotSolve;
    }
  } else if (contains_head(x, id::SENTENCE)) {
    return CannotSolve;
  }
  // Forms the solver cannot work through.
  if (calculus::contains_any(x, {id::WRITE_FORM, id::INT_FRM, id::DEFINT, id::INDEFINT, id::MAT})) return CannotSolve;
  return Solved;
}

// Leaves the equation to solve in `equation_slot` after the checks passed:
// x itself for a relation, x = 0 for an expression. Sets SLV4ERR; false
// when a check failed.
bool prepared_equation(int x_slot, int v_slot, int equation_slot) {
  const Outcome outcome = checked_problem(x_slot, v_slot);
  set_outcome(outcome);
  if (outcome != Solved) return false;
  if (sentp(slot_value(x_slot))) {
    slot_ref(equation_slot) = slot_value(x_slot);
  } else {
    push_equation(slot_value(x_slot), small_int(0));
    slot_ref(equation_slot) = LPOP();
  }
  return true;
}

// Puts the saved EXPAND setting back and forgets the sides and terms.
void end_solving(LispValue expand) {
  value_cell(id::EXPAND) = expand;
  for (LispValue cleared : {id::SLV4LS, id::SLV4RS, id::KEEP, id::GIVE}) value_cell(cleared) = NIL;
}

// The driver: with EXPAND on, solves the equation and every equation that
// its work puts on SLV4LIST. EXPAND comes back on every way out, a throw
// included.
void run_solver(int equation_slot, int v_slot) {
  const LispValue expand = value_cell(id::EXPAND);
  calculus::restoring_on_throw({id::EXPAND}, [&] {
    value_cell(id::EXPAND) = id::YES;
    for (LispValue cleared : {id::SOLUTIONS, id::SSTEPS, id::GLOB_PROD, id::SLV4LIST}) value_cell(cleared) = NIL;
    LPUSH(slot_value(equation_slot));
    LIST1();
    value_cell(id::SLV4LIST) = LPOP();
    while (is_pair(value_cell(id::SLV4LIST))) {
      LPUSH(car_of(value_cell(id::SLV4LIST)));
      value_cell(id::SLV4LIST) = cdr_of(value_cell(id::SLV4LIST));
      LPUSH(slot_value(v_slot));
      NPSOLVE1();
      LPOP();
    }
  });
  end_solving(expand);
}

// Displays every solution, newest first, so that the first one found ends
// as the current expression.
void display_solutions() {
  LPUSH(value_cell(id::SOLUTIONS));
  const int walk = StackTop;
  while (is_pair(slot_value(walk))) {
    LPUSH(car_of(slot_value(walk)));
    slot_ref(walk) = cdr_of(slot_value(walk));
    DISPLAY();
    LPOP();
  }
  LPOP();
}

// The report of SOLVEFOR by the outcome; x in `x_slot` is the current
// expression the command received.
void report_outcome(int x_slot) {
  const LispValue code = value_cell(id::SLV4ERR);
  switch (is_small_int(code) ? small_int_value(code) : Solved) {
    case Solved:
      if (solutions_found()) {
        display_solutions();
      } else {
        callouts.report_error(MsgCannotGoOn);
      }
      break;
    case UndefinedForm:
      // DISPLAY refuses the undefined value with its own message.
      LPUSH(slot_value(x_slot));
      SIMP();
      DISPLAY();
      LPOP();
      break;
    case NotAVariable: callouts.report_error(MsgIncorrectParameter); break;
    case VariableMissing: callouts.report_error(MsgVariableMissing); break;
    case CannotSolve: callouts.report_error(MsgCannotSolve); break;
    case NoSolution: callouts.report_error(MsgNoSolution); break;
    case Identity: callouts.report_error(MsgInfinitelyMany); break;
    case NotIsolated:
      display_solutions();
      callouts.report_error(MsgCannotGoOn);
      break;
  }
}

}  // namespace

// (x v) -> the equation solved, or NIL
void solve_for() {
  const int base = native_enter(2, 1);
  const int equation = base + 2;
  if (prepared_equation(base, base + 1, equation)) run_solver(equation, base + 1);
  native_return(base, slot_value(equation));
}

// (x v) -> NIL
void SOLVEFOR() {
  const int base = native_enter(2, 1);
  const int equation = base + 2;
  if (prepared_equation(base, base + 1, equation)) {
    if (!sentp(slot_value(base))) {
      LPUSH(slot_value(equation));
      DISPLAY();
      LPOP();
    }
    run_solver(equation, base + 1);
  }
  report_outcome(base);
  native_return(base, NIL);
}

// (x n) -> the n-th solution
void SOL() {
  const int base = native_enter(2);
  const LispValue n = slot_value(base + 1);
  if (!is_integer(n) || !(integer_to_double(n) > 0.0)) {
    callouts.report_error(MsgUsePositiveInteger);
    native_return(base, NIL);
    return;
  }
  long index = 0;
  LispValue solutions = value_cell(id::SOLUTIONS);
  if (algebra::integer_in_range(n, 1, algebra::LargestCount, index)) {
    for (; index > 1 && is_pair(solutions); --index) solutions = cdr_of(solutions);
  } else {
    solutions = NIL;
  }
  if (!is_pair(solutions)) {
    callouts.report_error(MsgNoSolution);
    native_return(base, NIL);
    return;
  }
  native_return(base, car_of(solutions));
}

// (x) -> x
void SSTEPS() {
  const int base = native_enter(1, 1);
  if (value_cell(id::SSTEPS) == NIL) {
    callouts.report_error(MsgNotUsed);
    native_return(base, NIL);
    return;
  }
  LPUSH(value_cell(id::SSTEPS));
  REVERSE();
  frame_slot(base, 1) = LPOP();
  while (is_pair(slot_value(base + 1))) {
    LPUSH(car_of(slot_value(base + 1)));
    frame_slot(base, 1) = cdr_of(slot_value(base + 1));
    DISPLAY();
    LPOP();
  }
  native_return(base, slot_value(base));
}
