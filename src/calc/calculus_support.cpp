// The small helpers that factoring, differentiation and integration share.
#include "calc/calculus_support.h"

#include <climits>

#include "lisp/builtins.h"
#include "lisp/machine_stack.h"
#include "lisp/identifiers.h"
#include "math/form_building.h"
#include "math/forms.h"

namespace calculus {

// Walks the CDRs with a loop and recurses on the CARs.
bool contains_any(LispValue x, std::initializer_list<LispValue> identifiers) {
  // Nesting through the CARs costs machine stack, so each level checks it first; a long flat list
  // stays in the loop and adds no depth.
  check_machine_stack();
  for (;;) {
    if (!is_pair(x)) {
      // The atom that ends a list is compared like one found in a CAR.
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

// The functions whose simplification never gives an UNDEFINED form when
// their argument has none.
constexpr LispValue DefinedEverywhere[] = {id::SIN,    id::COS,    id::TAN,    id::COT,    id::SEC, id::CSC,
                                           id::ARCSIN, id::ARCCOS, id::ARCTAN, id::ARCCOT, id::EXP, id::ABS};

// True means only that an UNDEFINED form cannot be ruled out, so unfamiliar shapes answer true.
bool may_simplify_to_undefined(LispValue x) {
  check_machine_stack();
  if (!is_pair(x)) return !is_integer(x) && !is_identifier(x);
  const LispValue head = car_of(x);
  if (head == id::FUNC) {
    const LispValue application = forms::quoted_datum(x);
    bool everywhere = false;
    for (LispValue name : DefinedEverywhere) everywhere = everywhere || car_or_self(application) == name;
    // A listed function passes only with a single argument, which is then tested itself.
    return !everywhere || cdr_or_nil(cdr_or_nil(application)) != NIL ||
           may_simplify_to_undefined(forms::second(application));
  }
  if (head == id::PWR) {
    long n = 0;
    // Only a whole exponent of 1 or more leaves the question to the base; x to the -1 answers
    // true, since x may become 0.
    return !whole_number(forms::third(x), n) || n < 1 || may_simplify_to_undefined(forms::second(x));
  }
  // QUOT is among the heads refused here, so even (QUOT 1 3) answers true.
  if (head != id::SUM && head != id::DIF && head != id::PROD && head != id::NEG) return true;
  for (LispValue operands = cdr_of(x); is_pair(operands); operands = cdr_of(operands)) {
    if (may_simplify_to_undefined(car_of(operands))) return true;
  }
  return false;
}

void push_func(LispValue name, LispValue argument) {
  LPUSH(name);
  LPUSH(argument);
  make_func();
}

// Nothing is reduced: 3 and 1 push the integer 3, but 2 and 4 push (QUOT 2 4).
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

// Exponent 0 gives 1 whatever b is, and a negative k stays in a PWR form.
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

// On false, value is left as it was.
bool whole_number(LispValue v, long& value) {
  if (is_small_int(v)) {
    value = small_int_value(v);
    return true;
  }
  if (!is_big_int(v)) return false;
  const double d = integer_to_double(v);
  // The test on the double comes before the conversion to long; halving the upper limit keeps
  // rounding near LONG_MAX from admitting too large a number, at the price of refusing some that
  // would fit.
  if (d < static_cast<double>(LONG_MIN) || d > static_cast<double>(LONG_MAX) / 2) return false;
  value = big2long(v);
  return true;
}

}  // namespace calculus
