// The predicates, which answer YES or NIL, and the comparison functions
// EQ, EQN and EQUAL that native code everywhere uses. One-argument
// predicates rewrite the top of the stack in place; two-argument ones pop
// the second argument and rewrite the first.
#include <cstring>

#include "lisp/arithmetic.h"
#include "lisp/builtins.h"
#include "lisp/equality.h"
#include "lisp/identifiers.h"
#include "lisp/lisp_error.h"
#include "lisp/native.h"
#include "lisp/stores.h"

namespace {

inline LispValue truth(bool holds) { return holds ? id::YES : NIL; }

inline LispValue& top() { return slot_ref(StackTop); }

// Replaces the argument on top by the predicate's answer on it.
template <class Test>
inline void answer_one(Test test) {
  check_machine_stack();
  LispValue& x = top();
  x = truth(test(x));
}

// Replaces the two arguments on top by the predicate's answer on them.
template <class Test>
inline void answer_two(Test test) {
  check_machine_stack();
  LispValue b = LPOP();
  LispValue& a = top();
  a = truth(test(a, b));
}

}  // namespace

// Structural equality of two values (see equality.h).
bool lisp_equal(LispValue a, LispValue b) {
  for (;;) {
    if (a == b) return true;
    if (tag_of(a) != tag_of(b)) return false;
    if (is_big_int(a)) return big_integers_equal(a, b);
    if (!is_pair(a)) return false;
    // Only the CARs recurse; a long list is walked, not recursed on.
    check_machine_stack();
    if (!lisp_equal(car_of(a), car_of(b))) return false;
    a = cdr_of(a);
    b = cdr_of(b);
  }
}

// (x) -> whether x is not a pair.
void ATOM() {
  answer_one([](LispValue x) { return !is_pair(x); });
}

// (x) -> whether x is not a pair: ATOM.
void EMPTYP() { ATOM(); }

// (x) -> whether x is a pair.
void PAIRP() {
  answer_one([](LispValue x) { return is_pair(x); });
}

// (x) -> whether x is an identifier, NIL included.
void IDP() {
  answer_one([](LispValue x) { return is_identifier(x); });
}

// (x) -> whether x is a text.
void TEXTP() {
  answer_one([](LispValue x) { return is_text(x); });
}

// (x) -> whether x is NIL.
void NULL_() {
  answer_one([](LispValue x) { return x == NIL; });
}

// (x) -> whether x is NIL: NULL.
void NOT() { NULL_(); }

// (x) -> whether x is anything but NIL.
void NONNULL() {
  answer_one([](LispValue x) { return x != NIL; });
}

// (a b) -> whether a and b are the same word.
void EQ() {
  answer_two([](LispValue a, LispValue b) { return lisp_eq(a, b); });
}

// (a b) -> whether a and b are different words.
void NEQ() {
  answer_two([](LispValue a, LispValue b) { return !lisp_eq(a, b); });
}

// (a b) -> EQ, with big integers compared by value.
void EQN() {
  answer_two([](LispValue a, LispValue b) { return lisp_eqn(a, b); });
}

// (a b) -> structural equality.
void EQUAL() {
  answer_two([](LispValue a, LispValue b) { return lisp_equal(a, b); });
}

// (l) -> whether l is a pair whose CDR is NIL: a list of one element.
void ONELEFTP() {
  answer_one([](LispValue l) { return is_pair(l) && cdr_of(l) == NIL; });
}

// (a b) -> whether both are identifiers and a's print name sorts at or
// before b's, bytes compared as unsigned values. Otherwise the error, and
// the answer NIL.
void IDORDERP() {
  int base = native_enter(2);
  LispValue a = slot_value(base);
  LispValue b = slot_value(base + 1);
  if (!is_identifier(a) || !is_identifier(b)) {
    lisp_error("bad type for IDORDERP", b);
    native_return(base, NIL);
    return;
  }
  // strcmp compares the bytes as unsigned char.
  native_return(base, truth(std::strcmp(identifier_name(a), identifier_name(b)) <= 0));
}

// (x) -> whether x is a small, big or floating number.
void NUMBERP() {
  answer_one([](LispValue x) { return is_number(x); });
}

// (x) -> whether x is a small or big integer.
void INTEGERP() {
  answer_one([](LispValue x) { return is_integer(x); });
}

// (x) -> whether x is the small integer 0 or a floating 0.0; a big integer
// is never zero.
void ZEROP() {
  answer_one([](LispValue x) { return x == small_int(0) || (is_float(x) && float_value(x) == 0.0); });
}

// (x) -> whether the number x is negative; after the error for a
// non-number, x is left unchanged.
void MINUSP() {
  check_machine_stack();
  LispValue& x = top();
  if (is_integer(x)) {
    x = truth(integer_sign(x) < 0);
  } else if (is_float(x)) {
    x = truth(float_value(x) < 0.0);
  } else {
    lisp_error(" non-numeric argument for MINUSP", x);
  }
}

// (x) -> GREATERP of x and 0.
void PLUSP() {
  check_machine_stack();
  LPUSH(small_int(0));
  GREATERP();
}

// (x) -> whether x is EQN to 1. Big integers are never 1.
void ONEP() {
  answer_one([](LispValue x) { return x == small_int(1); });
}

// (a b) -> whether a < b once both are of their common kind. For a
// non-number the error names b, and a is left.
void LESSP() {
  int base = native_enter(2);
  LispValue a = slot_value(base);
  LispValue b = slot_value(base + 1);
  switch (common_numeric_kind(a, b)) {
    case tag::SmallInt:
      native_return(base, truth(small_int_value(a) < small_int_value(b)));
      return;
    case tag::BigInt:
      native_return(base, truth(integer_compare(a, b) < 0));
      return;
    case tag::Float:
      native_return(base, truth(number_to_double(a) < number_to_double(b)));
      return;
    default:
      lisp_error(" non-numeric argument for LESSP/GREATERP", b);
      native_return(base, a);
      return;
  }
}

// (a b) -> LESSP of b and a.
void GREATERP() {
  check_machine_stack();
  SWAP();
  LESSP();
}
