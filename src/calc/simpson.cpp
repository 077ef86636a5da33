// SIMPSON: Simpson's rule on n panels, each with its midpoint, over a
// definite integral form, in radians whatever the angle mode. The partition
// points are exact (the canonical arithmetic divides the interval); only the
// integrand is evaluated in floating point.
#include "calc/algebra_support.h"
#include "calc/calculus.h"
#include "calc/calculus_support.h"
#include "lisp/eval.h"
#include "lisp/identifiers.h"
#include "lisp/native.h"
#include "lisp/stores.h"
#include "lisp/value_stack.h"
#include "math/form_building.h"
#include "math/forms.h"
#include "math/numeric.h"
#include "math/simplifier.h"
#include "platform/callouts.h"

namespace {

constexpr int MsgIncorrectArgument = 115;  // "Incorrect argument for SIMPSON."
constexpr int MsgTooManyPanels = 118;      // "Use a positive integer \x1b 100."
constexpr int MsgNotDefinite = 119;        // "Expression is not a definite integral."
constexpr int MsgNumericFails = 216;       // "Numerical evaluation fails."
constexpr long MostPanels = 100;

// Whether the integrand's variables allow the rule: none, or only the
// integral's variable.
bool integrand_variables_fit(LispValue integrand, LispValue v) {
  LPUSH(integrand);
  expr_variables();
  const LispValue variables = LPOP();
  if (variables == NIL) return true;
  return cdr_of(variables) == NIL && car_of(variables) == v;
}

// The value of the canonical point in `slot`, or false when it has none.
bool point_value(int slot, double& value) {
  LPUSH(slot_value(slot));
  PREFIX();
  value = numeric_value(slot_value(StackTop));
  LPOP();
  return !value_failed(value);
}

// The integrand's value at the canonical point in `slot`; false when the
// point or the integrand cannot be evaluated there.
bool integrand_value(int integrand, LispValue v, int slot, double& value) {
  double x = 0.0;
  if (!point_value(slot, x)) return false;
  value = numeric_value_at(slot_value(integrand), v, x);
  return !value_failed(value);
}

// The sum of the rule over the n panels; false when any point fails.
bool simpson_sum(int integrand, LispValue v, int lower, int upper, long n, double& sum) {
  // h = (upper - lower)/n, exact
  LPUSH(id::QUOT);
  calculus::push_form(id::DIF, slot_value(upper), slot_value(lower));
  LPUSH(make_integer(n));
  LIST3();
  EVAL();
  const int h = StackTop;
  LPUSH(slot_value(lower));
  EVAL();
  const int point = StackTop;
  PUSHNIL(2);
  const int next = StackTop - 1, midpoint = StackTop;
  double value = 0.0;
  bool evaluated = integrand_value(integrand, v, point, value);
  sum = value;
  for (long k = 0; evaluated && k < n; ++k) {
    if (k + 1 == n) {
      LPUSH(slot_value(upper));
      EVAL();
    } else {
      LPUSH(slot_value(point));
      LPUSH(slot_value(h));
      SUM();
    }
    slot_ref(next) = LPOP();
    LPUSH(slot_value(point));
    LPUSH(slot_value(next));
    SUM();
    LPUSH(small_int(2));
    QUOT();
    slot_ref(midpoint) = LPOP();
    evaluated = integrand_value(integrand, v, midpoint, value);
    sum += 4.0 * value;
    if (evaluated) evaluated = integrand_value(integrand, v, next, value);
    sum += (k + 1 == n ? 1.0 : 2.0) * value;
    slot_ref(point) = slot_value(next);
  }
  StackTop = h - 1;
  return evaluated;
}

// Pushes SIMPSON's value of the form and panel count in slots base and
// base + 1, NIL after an error.
void push_simpson_value(int base) {
  const int x = base, panels = base + 1, integrand = base + 2, upper = base + 3, lower = base + 4;
  const int saved_degrees = base + 5, width = base + 6;
  if (!has_head(slot_value(x), id::DEFINT)) {
    callouts.report_error(MsgNotDefinite);
    LPUSH(NIL);
    return;
  }
  long n = 0;
  if (!algebra::integer_in_range(slot_value(panels), 1, MostPanels, n)) {
    callouts.report_error(MsgTooManyPanels);
    LPUSH(NIL);
    return;
  }
  slot_ref(upper) = forms::third(slot_value(x));
  slot_ref(lower) = forms::fourth(slot_value(x));
  // The fifth element: the variable of integration.
  LispValue v = slot_value(x);
  for (int k = 0; k < 4; ++k) v = cdr_or_nil(v);
  v = car_or_self(v);
  if (!is_identifier(v)) v = NIL;
  LPUSH(forms::second(slot_value(x)));
  SIMP();
  slot_ref(integrand) = LPOP();
  if (has_variables(slot_value(upper)) || has_variables(slot_value(lower)) ||
      calculus::contains(slot_value(integrand), id::INT_FRM) || !integrand_variables_fit(slot_value(integrand), v)) {
    callouts.report_error(MsgIncorrectArgument);
    LPUSH(NIL);
    return;
  }
  double sum = 0.0;
  slot_ref(saved_degrees) = value_cell(id::DEGREES);
  value_cell(id::DEGREES) = NIL;
  bool evaluated = simpson_sum(integrand, v, lower, upper, n, sum);
  calculus::push_form(id::DIF, slot_value(upper), slot_value(lower));
  slot_ref(width) = LPOP();
  const double interval = numeric_value(slot_value(width));
  evaluated = evaluated && !value_failed(interval);
  value_cell(id::DEGREES) = slot_value(saved_degrees);
  if (!evaluated) {
    callouts.report_error(MsgNumericFails);
    LPUSH(NIL);
    return;
  }
  LPUSH(number_to_expr(interval / (6.0 * static_cast<double>(n)) * sum));
}

}  // namespace

// (x n) -> the decimal value of the definite integral x. The angle mode,
// switched to radians for the computation, and the modes that the
// simplifier forces for a while are put back when a throw passes.
void SIMPSON() {
  const int base = native_enter(2, 5);
  calculus::restoring_on_throw({id::DEGREES, id::EXPAND, id::COMPLEX}, [&] { push_simpson_value(base); });
  native_return(base, LPOP());
}
