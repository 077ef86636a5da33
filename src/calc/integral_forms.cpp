// The integral forms: INTEGRATE and DEFINT build them around the current
// expression, and the natives bound to their heads compute them when they
// are simplified. Each head native receives evaluated arguments and brings
// them back to prefix form first. A result that is itself an integral form
// (INT_FRM, or DEFINT left as it was) is returned as data: evaluating it
// again would only try the same integral again.
#include "calc/calc_screen.h"
#include "calc/calculus.h"
#include "calc/calculus_support.h"
#include "calc/factoring.h"
#include "calc/integral_parts.h"
#include "lisp/builtins.h"
#include "lisp/identifiers.h"
#include "lisp/machine_flags.h"
#include "lisp/native.h"
#include "lisp/stores.h"
#include "lisp/value_stack.h"
#include "math/form_building.h"
#include "math/forms.h"
#include "math/simplifier.h"
#include "platform/callouts.h"

namespace {

constexpr int MsgMatrixIntegral = 123;  // "Cannot integrate a matrix."
constexpr int MsgRadiansNotice = 212;   // "Evaluation will be in radians."

// Brings the arguments in the `count` slots from `first` to prefix form.
void arguments_to_prefix(int first, int count) {
  for (int i = 0; i < count; ++i) {
    LPUSH(slot_value(first + i));
    PREFIX();
    slot_ref(first + i) = LPOP();
  }
}

// Whether the constant of integration can be added to an antiderivative:
// a relation or a matrix cannot.
bool addable_constant(LispValue c) { return !sentp(c) && !is_mat_form(c) && c != NIL && !is_text(c); }

// Pushes the list (head a b c d) of the four slots from `first`.
void push_four_form(LispValue head, int first) {
  LPUSH(head);
  for (int i = 0; i < 4; ++i) LPUSH(slot_value(first + i));
  forms::list_of_top(5);
}

// Pushes x with every v replaced by `value`.
void push_substituted(int value, int v, int x) {
  LPUSH(slot_value(value));
  LPUSH(slot_value(v));
  LPUSH(slot_value(x));
  SUBST();
}

}  // namespace

// (x v) -> (INDEFINT x v)
void INTEGRATE() {
  const int base = native_enter(2);
  calculus::push_form(id::INDEFINT, slot_value(base), slot_value(base + 1));
  native_return(base, LPOP());
}

// (x lower upper v) -> (DEFINT x upper lower v)
void MKDEFINT() {
  const int base = native_enter(4);
  if (is_mat_form(slot_value(base))) {
    callouts.report_error(MsgMatrixIntegral);
    native_return(base, NIL);
    return;
  }
  arguments_to_prefix(base, 4);
  LPUSH(id::DEFINT);
  LPUSH(slot_value(base));
  LPUSH(slot_value(base + 2));
  LPUSH(slot_value(base + 1));
  LPUSH(slot_value(base + 3));
  forms::list_of_top(5);
  if (value_cell(id::DEGREES) != NIL) report_notice(MsgRadiansNotice);
  native_return(base, LPOP());
}

// (e v) -> the antiderivative, with the constant of integration
void INDEFINT() {
  const int base = native_enter(2, 2);
  const int e = base, v = base + 1, saved_variable = base + 2, saved_free = base + 3;
  arguments_to_prefix(base, 2);
  if (!calculus::is_variable_letter(slot_value(v))) {
    calculus::push_form(id::INT_FRM, slot_value(e), slot_value(v));
    native_return(base, LPOP());
    return;
  }
  slot_ref(saved_variable) = value_cell(id::INTVAR);
  slot_ref(saved_free) = value_cell(id::SLV4VAR);
  calculus::restoring_on_throw({id::INTVAR, id::SLV4VAR, id::EXPAND, id::COMPLEX}, [&] {
    value_cell(id::INTVAR) = slot_value(v);
    value_cell(id::SLV4VAR) = slot_value(v);
    integration::push_integral(slot_value(e));
    const LispValue found = slot_value(StackTop);
    if (has_head(found, id::INT_FRM)) return;
    SIMP();
    if (is_quot_form(slot_value(StackTop))) {
      FACTOR();
      CANCEL();
      SIMP();
    }
  });
  value_cell(id::INTVAR) = slot_value(saved_variable);
  value_cell(id::SLV4VAR) = slot_value(saved_free);
  const LispValue constant = value_cell(id::INTCONST);
  if (constant == small_int(0) || has_head(slot_value(StackTop), id::INT_FRM)) {
    native_return(base, LPOP());
    return;
  }
  if (!addable_constant(constant)) {
    // No antiderivative can take such a constant: the integral stays.
    LPOP();
    calculus::push_form(id::INDEFINT, slot_value(e), slot_value(v));
    native_return(base, LPOP());
    return;
  }
  LPUSH(value_cell(id::INTCONST));
  ADD();
  native_return(base, LPOP());
}

// (e v) -> the integral tried again
void INT_FRM() {
  const int base = native_enter(2);
  LPUSH(slot_value(base));
  LPUSH(slot_value(base + 1));
  INDEFINT();
  native_return(base, LPOP());
}

// (e upper lower v) -> F(upper) - F(lower), or the form itself
void DEFINT() {
  const int base = native_enter(4, 2);
  const int e = base, upper = base + 1, lower = base + 2, v = base + 3;
  const int saved_constant = base + 4, antiderivative = base + 5;
  arguments_to_prefix(base, 4);
  slot_ref(saved_constant) = value_cell(id::INTCONST);
  calculus::restoring_on_throw({id::INTCONST, id::EXPAND, id::COMPLEX}, [&] {
    value_cell(id::INTCONST) = small_int(0);
    calculus::push_form(id::INDEFINT, slot_value(e), slot_value(v));
    SIMP();
    slot_ref(antiderivative) = LPOP();
    const LispValue f = slot_value(antiderivative);
    if (undefp(slot_value(upper)) || undefp(slot_value(lower))) {
      LPUSH(slot_value(undefp(slot_value(upper)) ? upper : lower));
      SIMP();
    } else if (undefp(f)) {
      LPUSH(f);
    } else if (f != NIL && !calculus::contains(f, id::INT_FRM)) {
      // The bracket (DEFINT2 F upper lower v) is drawn in the calculator's
      // E window before its value replaces it.
      for (int slot : {antiderivative, upper, lower, v}) LPUSH(slot_value(slot));
      if (InCalculator) {
        push_four_form(id::DEFINT2, StackTop - 3);
        draw_new_expression();
        LPOP();
      }
      DEFINT2();
      SIMP();
    } else {
      push_four_form(id::DEFINT, e);
    }
  });
  value_cell(id::INTCONST) = slot_value(saved_constant);
  native_return(base, LPOP());
}

// (F upper lower v) -> F(upper) - F(lower), unsimplified
void DEFINT2() {
  const int base = native_enter(4);
  const int f = base, upper = base + 1, lower = base + 2, v = base + 3;
  arguments_to_prefix(base, 4);
  push_substituted(upper, v, f);
  push_substituted(lower, v, f);
  SUB();
  native_return(base, LPOP());
}
