// The commands that work with the current expression's number: MOD,
// TRUNCATE, VALUE and RANDOM. Each first puts in the student's stored
// variables, so that a stored x counts as its value.
#include <cmath>
#include <utility>

#include "calc/algebra.h"
#include "calc/algebra_support.h"
#include "calc/calc_screen.h"
#include "calc/calculus_support.h"
#include "lisp/builtins.h"
#include "lisp/eval.h"
#include "lisp/identifiers.h"
#include "lisp/native.h"
#include "lisp/stores.h"
#include "lisp/value_stack.h"
#include "math/forms.h"
#include "math/numeric.h"
#include "math/random_choice.h"

using namespace algebra;

char RandomModeText[8] = "XRANDOM";
long RandomSequenceCounter = 0;

namespace {

// TRUNCATE refuses values beyond this magnitude.
constexpr double LargestTruncated = 10000000.0;
// RANDOM's bounds lie from 0 up to below this.
constexpr double RandomBoundLimit = 32768.0;

// Whether x is a positive integer.
bool is_positive_integer(LispValue x) { return is_integer(x) && integer_to_double(x) > 0.0; }

// The next number RANDOM draws from: the interval timer, or the
// repeatable counter when the mode byte says so.
long next_random_number() {
  if (RandomModeText[0] == 'X') return timer_random_number();
  return RandomSequenceCounter++;
}

// The value of a bound of RANDOM, when it is a whole number in range.
bool random_bound(int slot, long& bound) {
  put_in_stored_values(slot);
  double value = numeric_value(slot_value(slot));
  if (value_failed(value) || value < 0.0 || value >= RandomBoundLimit || value != std::trunc(value)) return false;
  bound = static_cast<long>(value);
  return true;
}

}  // namespace

// (x n) -> x mod n
void MOD() {
  int base = native_enter(2);
  put_in_stored_values(base);
  put_in_stored_values(base + 1);
  LPUSH(slot_value(base + 1));
  EVAL();
  slot_ref(base + 1) = LPOP();
  if (!is_positive_integer(slot_value(base)) || !is_positive_integer(slot_value(base + 1))) {
    return_error(base, MsgModNeedsPositive);
    return;
  }
  LPUSH(slot_value(base));
  LPUSH(slot_value(base + 1));
  REMAINDER();
  native_return(base, LPOP());
}

// (x) -> the integer part of x's value
void INT() {
  int base = native_enter(1);
  put_in_stored_values(base);
  LispValue x = slot_value(base);
  // A small integer needs no evaluation; a large one is checked against
  // the limit like any other value.
  if (is_small_int(x)) {
    native_return(base, x);
    return;
  }
  if (has_variables(x)) {
    return_error(base, MsgHasVariables);
    return;
  }
  double value = numeric_value(x);
  if (value_failed(value)) {
    return_error(base, MsgNumericFails);
    return;
  }
  if (std::fabs(value) > LargestTruncated) {
    return_error(base, MsgIncorrectParameter);
    return;
  }
  native_return(base, make_integer(static_cast<long>(std::trunc(value))));
}

// (x) -> x's decimal value
void VALUE() {
  int base = native_enter(1);
  put_in_stored_values(base);
  LispValue x = slot_value(base);
  if (has_variables(x)) {
    return_error(base, MsgHasVariables);
    return;
  }
  if (calculus::contains(x, id::ch('i'))) {
    return_error(base, MsgContainsI);
    return;
  }
  double value = numeric_value(x);
  native_return(base, number_to_expr(value));
}

// (x a b) -> a random integer between a and b
void RANDOM() {
  int base = native_enter(3);
  long low = 0;
  long high = 0;
  if (!random_bound(base + 1, low) || !random_bound(base + 2, high)) {
    return_error(base, MsgBadRandomBound);
    return;
  }
  if (low > high) std::swap(low, high);
  long drawn = low + next_random_number() % (high - low + 1);
  native_return(base, make_integer(drawn));
}
