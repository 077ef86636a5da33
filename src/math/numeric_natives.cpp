// The LISP natives of numeric evaluation that lessons call: the numeric
// comparisons of answers, the random choices, the value-table look-ups and
// SIMPTAB.
#include <cmath>

#include "calc/lesson_variables.h"
#include "lisp/eval.h"
#include "lisp/identifiers.h"
#include "lisp/native.h"
#include "lisp/stores.h"
#include "math/form_building.h"
#include "math/forms.h"
#include "math/numeric.h"
#include "math/random_choice.h"
#include "math/value_tables.h"

namespace {

// The numeric value of the argument in `slot` as the comparisons take it:
// made a prefix form and its lesson variables put in.
double compared_value(int slot) {
  int mark = StackTop;
  LPUSH(slot_value(slot));
  PREFIX();
  GET_SUBST();
  double value = numeric_value(slot_value(StackTop));
  while (StackTop > mark) LPOP();
  return value;
}

// The numeric value of the argument in `slot` made a prefix form.
double prefix_value(int slot) {
  int mark = StackTop;
  LPUSH(slot_value(slot));
  PREFIX();
  double value = numeric_value(slot_value(StackTop));
  while (StackTop > mark) LPOP();
  return value;
}

enum class Comparison { Equal, Greater, GreaterOrEqual };

// (a b) -> YES when value(a) relates to value(b) as asked; b is evaluated
// first. `swapped` compares (b a) instead, for LTP and LEP.
void compare(Comparison comparison, bool swapped, bool negated) {
  int base = native_enter(2);
  int first = swapped ? base + 1 : base;
  int second = swapped ? base : base + 1;
  double b = compared_value(second);
  double a = compared_value(first);
  bool holds = false;
  switch (comparison) {
    case Comparison::Equal:
      holds = a == b;
      break;
    case Comparison::Greater:
      holds = a > b;
      break;
    case Comparison::GreaterOrEqual:
      holds = a >= b;
      break;
  }
  if (negated) holds = !holds;
  native_return(base, holds ? id::YES : NIL);
}

// The slot's value made a prefix form and substituted, in place.
void substitute_in_place(int slot) {
  LPUSH(slot_value(slot));
  GET_SUBST();
  slot_ref(slot) = LPOP();
}

// The number of one-character variables in the expression in `slot`.
int variable_count(int slot) {
  LPUSH(slot_value(slot));
  expr_variables();
  int count = 0;
  for (LispValue rest = LPOP(); is_pair(rest); rest = cdr_of(rest)) ++count;
  return count;
}

// Whether a sampled value is one the comparison cannot use: the evaluation
// failed, or it gave the library's overflow value or a value of class A
// (this library overflows to infinity, and a NaN never differs by more than
// any tolerance).
bool unusable_sample(double y, bool failed) {
  return failed || y == numeric_constant::LibraryOverflow || invalid_class(y) == InvalidClass::A;
}

// A double truncated toward zero and kept within the 32-bit range that
// RAND's bounds have; a NaN counts as 0.
long long truncated_bound(double v) {
  if (std::isnan(v)) return 0;
  if (v >= numeric_constant::LargestLong) return 2147483647LL;
  if (v <= -numeric_constant::LargestLong) return -2147483647LL;
  return static_cast<long long>(std::trunc(v));
}

// (r c) -> the cell of value table `table` as an evaluated number.
void table_lookup(int table) {
  int base = native_enter(2);
  LPUSH(slot_value(base));
  GET_EVAL();
  LispValue row = LPOP();
  LPUSH(slot_value(base + 1));
  GET_EVAL();
  LispValue column = LPOP();
  float entry = 0.0f;
  // An entry that is no finite number would print as a word that parses as
  // a product of letters.
  if (!is_small_int(row) || !is_small_int(column) ||
      !read_value_table(table, small_int_value(row), small_int_value(column), entry) || !std::isfinite(entry)) {
    native_return(base, NIL);
    return;
  }
  LPUSH(double_to_expr(static_cast<double>(entry)));
  EVAL();
  native_return(base, LPOP());
}

}  // namespace

void EQP() { compare(Comparison::Equal, false, false); }
void GTP() { compare(Comparison::Greater, false, false); }
void GEP() { compare(Comparison::GreaterOrEqual, false, false); }
void LTP() { compare(Comparison::Greater, true, false); }
void LEP() { compare(Comparison::GreaterOrEqual, true, false); }
void NEP() { compare(Comparison::Equal, false, true); }

// Accepts an answer written differently from the expected expression when
// the two agree at every sample point where both can be evaluated.
void EQEXPRP() {
  int base = native_enter(4);
  int e1 = base;
  int e2 = base + 1;
  int v = base + 2;
  int t = base + 3;
  double tolerance = std::pow(10.0, numeric_value(slot_value(t)));
  substitute_in_place(v);
  for (int slot : {e2, e1}) {
    LPUSH(slot_value(slot));
    PREFIX();
    slot_ref(slot) = LPOP();
    substitute_in_place(slot);
  }
  if (variable_count(e1) > 1 || variable_count(e2) > 1) {
    native_return(base, NIL);
    return;
  }
  bool any_usable = false;
  for (double sample : SamplePoints) {
    double y1 = numeric_value_at(slot_value(e1), slot_value(v), sample);
    bool failed1 = NumericState.error_flag != 0;
    double y2 = numeric_value_at(slot_value(e2), slot_value(v), sample);
    bool failed2 = NumericState.error_flag != 0;
    if (unusable_sample(y1, failed1) || unusable_sample(y2, failed2)) continue;
    if (std::fabs(y1 - y2) > tolerance) {
      native_return(base, NIL);
      return;
    }
    any_usable = true;
  }
  native_return(base, any_usable ? id::YES : NIL);
}

// A random integer between the two bounds, both included.
void RAND() {
  int base = native_enter(2);
  double a = prefix_value(base);
  double b = prefix_value(base + 1);
  long long drawn = draw_random_integer(RandMemory, truncated_bound(a), truncated_bound(b));
  native_return(base, make_integer(static_cast<long>(drawn)));
}

// A random element of the list.
void CHOOSE() {
  int base = native_enter(1);
  long long length = 0;
  for (LispValue rest = slot_value(base); is_pair(rest); rest = cdr_of(rest)) ++length;
  if (length == 0) {
    native_return(base, NIL);
    return;
  }
  long long position = draw_random_integer(ChooseMemory, 1, length);
  LispValue rest = slot_value(base);
  for (long long k = 1; k < position; ++k) rest = cdr_of(rest);
  native_return(base, car_of(rest));
}

void TAB1() { table_lookup(1); }
void TAB2() { table_lookup(2); }

// The built-in function named in a FUNC form applied to its arguments.
void SIMPTAB() {
  int base = native_enter(1);
  LispValue payload = forms::quoted_datum(slot_value(base));
  if (!has_head(slot_value(base), id::FUNC) || !is_pair(payload)) {
    native_return(base, slot_value(base));
    return;
  }
  LPUSH(payload);
  EVAL();
  native_return(base, LPOP());
}

void bind_numeric_natives() {
  function_cell(id::EQP) = EQP;
  function_cell(id::GTP) = GTP;
  function_cell(id::GEP) = GEP;
  function_cell(id::LTP) = LTP;
  function_cell(id::LEP) = LEP;
  function_cell(id::NEP) = NEP;
  function_cell(id::EQEXPRP) = EQEXPRP;
  function_cell(id::RAND) = RAND;
  function_cell(id::CHOOSE) = CHOOSE;
  function_cell(id::TAB1) = TAB1;
  function_cell(id::TAB2) = TAB2;
  function_cell(id::SIMPTAB) = SIMPTAB;
}
