// The predicates on forms that the simplifier, the calculator and lesson
// answer checks use, and FREEP, the solver's test for the absence of its
// variable. None of them allocates.
#include "lisp/equality.h"
#include "lisp/identifiers.h"
#include "lisp/native.h"
#include "lisp/stores.h"
#include "math/form_building.h"
#include "math/forms.h"

namespace {

// Replaces the argument on top by YES or NIL.
void answer(bool truth) {
  check_machine_stack();
  slot_ref(StackTop) = truth ? id::YES : NIL;
}

// Whether an integer is negative.
bool negative_integer(LispValue x) {
  if (is_small_int(x)) return small_int_value(x) < 0;
  return is_big_int(x) && big_descriptor(x).sign != 0;
}

// The integer of an integer or of the NEG of one (sign ignored), else NIL.
LispValue integer_magnitude_form(LispValue x) {
  if (is_neg_form(x)) x = forms::second(x);
  return is_integer(x) ? x : NIL;
}

// Whether the integer x is odd: the lowest bit of its magnitude.
bool odd_integer(LispValue x) {
  if (is_small_int(x)) return (small_int_value(x) & 1) != 0;
  return (big_digits(x)[0] & 1) != 0;
}

// Whether x is a QUOT or RATNUM form.
bool is_quotient(LispValue x) { return is_quot_form(x) || has_head(x, id::RATNUM); }

// The FREEP answer for x and the variable v: YES, NIL, or a matrix form.
LispValue free_of(LispValue x, LispValue v) {
  check_machine_stack();
  if (is_identifier(x)) return x != v ? id::YES : NIL;
  if (!is_pair(x)) return lisp_equal(x, v) ? NIL : id::YES;
  switch (car_of(x)) {
    case id::FIXED_POINT:
      return lisp_equal(x, v) ? NIL : id::YES;
    case id::RATNUM:
      return id::YES;
    case id::MAT:
      return x;
    case id::NEG:
      return free_of(forms::second(x), v) != NIL ? id::YES : NIL;
    case id::FUNC: {
      LispValue application = forms::quoted_datum(x);
      LispValue name = car_or_self(application);
      if (free_of(forms::second(application), v) == NIL) return NIL;
      bool two_arguments = name == id::LOGA || name == id::MIN || name == id::MAX;
      if (two_arguments && free_of(forms::third(application), v) == NIL) return NIL;
      return id::YES;
    }
    case id::SUM:
    case id::DIF:
    case id::PROD:
    case id::QUOT:
    case id::PWR:
    case id::INDEFINT:
      if (free_of(forms::second(x), v) == NIL) return NIL;
      return free_of(forms::third(x), v) != NIL ? id::YES : NIL;
    default:
      return NIL;
  }
}

}  // namespace

// An integer, a RATNUM, a QUOT of two such, or the NEG of one.
bool nump(LispValue x) {
  check_machine_stack();
  if (is_integer(x) || has_head(x, id::RATNUM)) return true;
  if (is_quot_form(x)) return nump(forms::second(x)) && nump(forms::third(x));
  return is_neg_form(x) && nump(forms::second(x));
}

// An integer or the NEG of one.
bool integer_q(LispValue x) { return integer_magnitude_form(x) != NIL; }

// A RATNUM or QUOT form, or the NEG of one.
bool rat_q(LispValue x) {
  if (is_neg_form(x)) x = forms::second(x);
  return is_quotient(x);
}

// A RAT_Q form whose quotient (under a NEG, if any) has an integer, or the
// NEG of one, as its numerator.
bool fraction_q(LispValue x) {
  if (!rat_q(x)) return false;
  if (is_neg_form(x)) x = forms::second(x);
  return integer_q(forms::second(x));
}

// A negative integer, a quotient with a negative numerator, or a NEG form.
bool neg_q(LispValue x) {
  check_machine_stack();
  if (is_integer(x)) return negative_integer(x);
  if (is_quotient(x)) return neg_q(forms::second(x));
  return is_neg_form(x);
}

// Neither zero nor negative.
bool positive_q(LispValue x) { return x != small_int(0) && !neg_q(x); }

// An expression without variables.
bool const_q(LispValue x) { return !has_variables(x); }

// An even integer, or the NEG of one.
bool evenp(LispValue x) {
  LispValue n = integer_magnitude_form(x);
  return n != NIL && !odd_integer(n);
}

// An odd integer, or the NEG of one.
bool oddp(LispValue x) {
  LispValue n = integer_magnitude_form(x);
  return n != NIL && odd_integer(n);
}

// An UNDEFINED form.
bool undefp(LispValue x) { return has_head(x, id::UNDEFINED); }

// A SENTENCE form.
bool sentp(LispValue x) { return has_head(x, id::SENTENCE); }

// Walks the CDRs with a loop and recurses only into the elements.
bool contains_head(LispValue x, LispValue head) {
  check_machine_stack();
  while (is_pair(x)) {
    if (car_of(x) == head || contains_head(car_of(x), head)) return true;
    x = cdr_of(x);
  }
  return false;
}

// An IRAT, a root written as a PWR, or a product ending in a radical.
bool is_radical(LispValue x) {
  check_machine_stack();
  if (has_head(x, id::IRAT)) return true;
  if (is_pwr_form(x)) {
    LispValue exponent = forms::third(x);
    return has_head(exponent, id::RATNUM) || has_head(exponent, id::RPOL) || is_quot_form(exponent);
  }
  return is_prod_form(x) && is_radical(forms::third(x));
}

// Integers combined by the arithmetic heads and NEG, nothing else.
bool built_from_integers(LispValue x) {
  check_machine_stack();
  if (is_integer(x)) return true;
  if (is_neg_form(x)) return built_from_integers(forms::second(x));
  return is_pair(x) && is_arithmetic_head(car_of(x)) && built_from_integers(forms::second(x)) &&
         built_from_integers(forms::third(x));
}

// (x) -> YES or NIL, for each predicate.
void NUMP() { answer(nump(slot_value(StackTop))); }
void INTEGER_Q() { answer(integer_q(slot_value(StackTop))); }
void RAT_Q() { answer(rat_q(slot_value(StackTop))); }
void FRACTION_Q() { answer(fraction_q(slot_value(StackTop))); }
void NEG_Q() { answer(neg_q(slot_value(StackTop))); }
void POSITIVE_Q() { answer(positive_q(slot_value(StackTop))); }
void CONST_Q() { answer(const_q(slot_value(StackTop))); }
void EVENP() { answer(evenp(slot_value(StackTop))); }
void ODDP() { answer(oddp(slot_value(StackTop))); }
void UNDEFP() { answer(undefp(slot_value(StackTop))); }
void SENTP() { answer(sentp(slot_value(StackTop))); }

// (x) -> whether x is free of the solver's variable, the value of SLV4VAR.
void FREEP() {
  check_machine_stack();
  slot_ref(StackTop) = free_of(slot_value(StackTop), value_cell(id::SLV4VAR));
}
