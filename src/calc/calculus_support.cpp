// The small helpers that factoring, differentiation and integration share.
#include "calc/calculus_support.h"

#include <climits>

#include "lisp/builtins.h"
#include "lisp/machine_stack.h"
#include "math/forms.h"

namespace calculus {

// Walks the CDRs with a loop and recurses on the CARs.
bool contains_any(LispValue x, std::initializer_list<LispValue> identifiers) {
  check_machine_stack();
  for (;;) {
    if (!is_pair(x)) {
      if (!is_identifier(x)) return false;
      for (LispValue identifier : identifiers) {
        if (x == identifier) return true;
      }
      return false;
    }
    if (contains_any(car_of(x), identifiers)) return true;
    x = cdr_of(x);
  }
}

void push_func(LispValue name, LispValue argument) {
  LPUSH(name);
  LPUSH(argument);
  make_func();
}

void push_fraction(long n, long d) {
  if (d == 1) {
    LPUSH(make_integer(n));
    return;
  }
  LPUSH(id::QUOT);
  LPUSH(make_integer(n));
  LPUSH(make_integer(d));
  LIST3();
}

void push_form(LispValue head, LispValue a, LispValue b) {
  LPUSH(head);
  LPUSH(a);
  LPUSH(b);
  LIST3();
}

void push_power(LispValue b, long k) {
  if (k == 0) {
    LPUSH(small_int(1));
  } else if (k == 1) {
    LPUSH(b);
  } else {
    LPUSH(id::PWR);
    LPUSH(b);
    LPUSH(make_integer(k));
    LIST3();
  }
}

bool whole_number(LispValue v, long& value) {
  if (is_small_int(v)) {
    value = small_int_value(v);
    return true;
  }
  if (!is_big_int(v)) return false;
  const double d = integer_to_double(v);
  if (d < static_cast<double>(LONG_MIN) || d > static_cast<double>(LONG_MAX) / 2) return false;
  value = big2long(v);
  return true;
}

}  // namespace calculus
