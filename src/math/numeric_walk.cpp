// The walk of numeric evaluation: a prefix form taken apart head by head and
// computed in doubles. The form being walked always lies in a ValueStack
// slot, so the few steps that allocate (substituting a lesson variable,
// simplifying an exponent) cannot lose it to a collection.
#include <bit>
#include <cmath>

#include "calc/lesson_variables.h"
#include "lisp/identifiers.h"
#include "lisp/machine_stack.h"
#include "lisp/stores.h"
#include "lisp/value_stack.h"
#include "math/form_building.h"
#include "math/forms.h"
#include "math/numeric.h"
#include "math/value_tables.h"
#include "platform/callouts.h"
#include "screen/keyboard.h"

namespace {

using namespace numeric_constant;

double walk(int slot);
double form_value(int slot);

// Walks `value` from a slot of its own and leaves the stack as it was.
// `value` must be reachable from the roots (an element of a walked form).
double walk_value(LispValue value) {
  int mark = StackTop;
  LPUSH(value);
  double result = walk(StackTop);
  while (StackTop > mark) LPOP();
  return result;
}

// The i-th operand (1-based) of the form in `slot`.
LispValue operand(int slot, int i) {
  LispValue rest = cdr_or_nil(slot_value(slot));
  for (int k = 1; k < i; ++k) rest = cdr_or_nil(rest);
  return car_or_self(rest);
}

double operand_value(int slot, int i) { return walk_value(operand(slot, i)); }

// Calls a native that may evaluate numerically itself (a substitution
// drawing a random number, the simplifier's SIGN, MIN and MAX), which would
// reset the state of the evaluation in progress: the state is kept around
// the call.
void call_keeping_state(void (*native)()) {
  NumericEvaluationState saved = NumericState;
  native();
  NumericState = saved;
}

// The value of an identifier: a lesson variable stands for its substituted
// form, then the constants, then the evaluation variable.
double identifier_value(int slot) {
  LispValue x = slot_value(slot);
  if (is_lesson_variable(x)) {
    int mark = StackTop;
    LPUSH(x);
    call_keeping_state(GET_SUBST);
    double result = walk(StackTop);
    while (StackTop > mark) LPOP();
    return result;
  }
  if (x == id::ch(16) || x == id::ch('#')) return Pi;
  if (x == id::ch('e')) return E;
  if (x == id::ch('i')) return report_domain_error("imaginary", 0.0);
  if (x != NIL && x == NumericState.variable) return NumericState.variable_value;
  return report_domain_error("unbound var", 0.0);
}

// Whether any lesson variable occurs in x.
bool mentions_lesson_variable(LispValue x) {
  check_machine_stack();
  while (is_pair(x)) {
    if (mentions_lesson_variable(car_of(x))) return true;
    x = cdr_of(x);
  }
  return is_identifier(x) && is_lesson_variable(x);
}

// A double truncated toward zero for use as an index; false when it does
// not fit an int.
bool truncated_index(double v, int& index) {
  if (!(std::fabs(v) < 2147483648.0)) return false;
  index = static_cast<int>(std::trunc(v));
  return true;
}

// (TAB1 r c) or (TAB2 r c): the cell of value table 1 or 2, widened.
double table_value(int slot, int table, const char* name) {
  double r = operand_value(slot, 1);
  double c = operand_value(slot, 2);
  int row = 0;
  int column = 0;
  float entry = 0.0f;
  if (!truncated_index(r, row) || !truncated_index(c, column) || !read_value_table(table, row, column, entry)) {
    return report_domain_error(name, 0.0);
  }
  return static_cast<double>(entry);
}

// A negative base under an exponent that is not integral: the exponent is
// simplified to find its denominator, which decides whether the real root
// exists (odd) or not (even); the numerator's parity gives the sign.
double negative_base_root(int exponent_slot, double base, double exponent) {
  LPUSH(slot_value(exponent_slot));
  call_keeping_state(SIMP);
  int simplified = StackTop;
  LPUSH(slot_value(simplified));
  DENOM();
  double denominator = walk(StackTop);
  LPOP();
  if (std::fmod(denominator, 2.0) == 0.0) {
    LPOP();
    return report_domain_error("pow", NumericState.denormal_marker);
  }
  LPUSH(slot_value(simplified));
  NUMER();
  double numerator = walk(StackTop);
  LPOP();
  LPOP();
  double root = checked_pow(-base, exponent);
  bool odd_numerator = std::fabs(std::fmod(numerator, 2.0)) == 1.0;
  return odd_numerator ? -root : root;
}

// (PWR b e) by the power rules, in order.
double power_value(int slot) {
  double b = operand_value(slot, 1);
  double e = operand_value(slot, 2);
  if (b == 0.0 && e == 0.0) return report_domain_error("pow", 1.0);
  if (b == 0.0 && e > 0.0) return 0.0;
  if (b == 1.0) return 1.0;
  if (b < 0.0) {
    int mark = StackTop;
    LPUSH(operand(slot, 2));
    int exponent_slot = StackTop;
    // The exponent's lesson variables are put in first, so that its
    // variables and its denominator are those of the value just computed.
    if (mentions_lesson_variable(slot_value(exponent_slot))) {
      LPUSH(slot_value(exponent_slot));
      call_keeping_state(EVAL_SUBST);
      slot_ref(exponent_slot) = LPOP();
    }
    double result;
    bool decided = true;
    if (has_variables(slot_value(exponent_slot))) {
      result = report_domain_error("pow", 1.0);
    } else if (e != std::trunc(e)) {
      result = negative_base_root(exponent_slot, b, e);
    } else {
      decided = false;
      result = 0.0;
    }
    while (StackTop > mark) LPOP();
    if (decided) return result;
  }
  if (e >= LargestLong) return NumericState.huge_marker;
  return checked_pow(b, e);
}

// The heads whose forms stand for the value of their first operand.
bool is_transparent_head(LispValue head) {
  switch (head) {
    case id::BACK:
    case id::CYAN:
    case id::MAGENTA:
    case id::WHITE:
    case id::SIMP:
    case id::PAREN:
    case id::HSPACE:
    case id::DOT:
    case id::FIXED_POINT:
    case id::INTEGER:
    case id::VARIABLE:
      return true;
    default:
      return false;
  }
}

// A form the walk has no rule for: a user function, a relation, a matrix, a
// calculus form.
double not_evaluable() {
  NumericState.cannot_evaluate = true;
  NumericState.error_flag = static_cast<int>(MathErrorType::Domain);
  return 0.0;
}

// The value of the form (head operand ...) in `slot`.
double form_value(int slot) {
  check_machine_stack();
  LispValue head = car_of(slot_value(slot));
  if (is_transparent_head(head)) return operand_value(slot, 1);
  if (is_trigonometric_name(head)) return trigonometric_value(head, operand_value(slot, 1));
  switch (head) {
    case id::UNDEFINED:
      return report_domain_error("undef", 0.0);
    case id::FUNC: {
      LispValue payload = forms::quoted_datum(slot_value(slot));
      if (!is_pair(payload)) return not_evaluable();
      int mark = StackTop;
      LPUSH(payload);
      double result = form_value(StackTop);
      while (StackTop > mark) LPOP();
      return result;
    }
    case id::NEG:
      return -operand_value(slot, 1);
    case id::SUM: {
      double a = operand_value(slot, 1);
      return a + operand_value(slot, 2);
    }
    case id::DIF: {
      double a = operand_value(slot, 1);
      return a - operand_value(slot, 2);
    }
    case id::PROD: {
      double a = operand_value(slot, 1);
      return a * operand_value(slot, 2);
    }
    case id::QUOT:
    case id::RATNUM: {
      double a = operand_value(slot, 1);
      return a / operand_value(slot, 2);
    }
    case id::MIN: {
      double a = operand_value(slot, 1);
      double b = operand_value(slot, 2);
      return a <= b ? a : b;
    }
    case id::MAX: {
      double a = operand_value(slot, 1);
      double b = operand_value(slot, 2);
      return a >= b ? a : b;
    }
    case id::SIGN: {
      double a = operand_value(slot, 1);
      return a < 0.0 ? -1.0 : a > 0.0 ? 1.0 : 0.0;
    }
    case id::ABS:
      return std::fabs(operand_value(slot, 1));
    case id::EXP:
      return checked_exp(operand_value(slot, 1));
    case id::LOG:
      return checked_log10(operand_value(slot, 1));
    case id::LN:
      return checked_log(operand_value(slot, 1));
    case id::LOGA: {
      double base = operand_value(slot, 1);
      double x = operand_value(slot, 2);
      double numerator = checked_log(x);
      return numerator / checked_log(base);
    }
    case id::PWR:
      return power_value(slot);
    case id::TAB1:
      return table_value(slot, 1, "tab1");
    case id::TAB2:
      return table_value(slot, 2, "tab2");
    default:
      return not_evaluable();
  }
}

// The value of whatever lies in `slot`.
double walk(int slot) {
  check_machine_stack();
  LispValue x = slot_value(slot);
  if (is_identifier(x)) return identifier_value(slot);
  if (is_small_int(x)) return small_int_value(x);
  if (is_big_int(x)) return integer_to_double(x);
  if (!is_pair(x)) return 0.0;
  return form_value(slot);
}

}  // namespace

// One evaluation from a clean state.
double numeric_value_at(LispValue expression, LispValue variable, double value) {
  int mark = StackTop;
  LPUSH(expression);
  int slot = StackTop;
  if (BreakFlag) callouts.poll_break();
  NumericState.huge_marker = std::bit_cast<double>(HugeMarkerBits);
  NumericState.denormal_marker = std::bit_cast<double>(DenormalMarkerBits);
  NumericState.variable = variable;
  NumericState.variable_value = value;
  NumericState.error_flag = 0;
  NumericState.recorded_error = MathErrorType::None;
  NumericState.error_function = nullptr;
  NumericState.error_return_value = 0.0;
  double result = walk(slot);
  while (StackTop > mark) LPOP();
  if (static_cast<int>(NumericState.recorded_error) >= static_cast<int>(MathErrorType::Overflow)) {
    NumericState.error_flag = static_cast<int>(NumericState.recorded_error);
  }
  return result;
}

double numeric_value(LispValue expression) { return numeric_value_at(expression, NIL, 0.0); }
