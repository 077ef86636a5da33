// The greatest common factor of the terms of a sum: each term read as a
// list of factors, the factors that every list holds (as multisets,
// compared with EQUAL), and the sum of what is left of each term. GCF$ACTOR
// takes it out and nothing more.
#include "calc/algebra.h"
#include "calc/calculus_support.h"
#include "calc/factoring.h"
#include "calc/factoring_parts.h"
#include "lisp/arithmetic.h"
#include "lisp/builtins.h"
#include "lisp/identifiers.h"
#include "lisp/native.h"
#include "lisp/stores.h"
#include "lisp/value_stack.h"
#include "math/form_building.h"
#include "math/forms.h"
#include "math/simplifier.h"

namespace {

// Appends f, or its reciprocal when `reciprocal`, to the list in slots
// head and last. The reciprocal of -1 is -1 and a matrix is never handed to
// RECIP, whose error it would raise.
void append_factor(LispValue f, bool reciprocal, int head, int last) {
  LPUSH(f);
  if (reciprocal && f != small_int(-1)) {
    if (is_mat_form(f)) {
      LPUSH(id::QUOT);
      LPUSH(small_int(1));
      LPUSH(slot_value(StackTop - 2));
      LIST3();
      NIP(1);
    } else {
      RECIP();
    }
  }
  forms::append_top(head, last);
}

// Appends the factors of x, reciprocals inside a denominator.
void append_term_factors(LispValue x, bool reciprocal, int head, int last) {
  check_machine_stack();
  LPUSH(x);
  const int held = StackTop;
  long copies = 0;
  if (is_prod_form(x)) {
    append_term_factors(forms::second(x), reciprocal, head, last);
    append_term_factors(forms::third(slot_value(held)), reciprocal, head, last);
  } else if (is_neg_form(x)) {
    append_factor(small_int(-1), reciprocal, head, last);
    append_term_factors(forms::second(slot_value(held)), reciprocal, head, last);
  } else if (is_quot_form(x) || has_head(x, id::RATNUM)) {
    append_term_factors(forms::second(x), reciprocal, head, last);
    append_term_factors(forms::third(slot_value(held)), !reciprocal, head, last);
  } else if (is_integer(x)) {
    if (integer_sign(x) < 0) append_factor(small_int(-1), reciprocal, head, last);
    LPUSH(slot_value(held));
    if (integer_sign(slot_value(held)) < 0) integer_negate();
    prime_factors();
    for (LispValue l = slot_value(StackTop); is_pair(l); l = cdr_of(l)) {
      LPUSH(l);
      append_factor(car_of(l), reciprocal, head, last);
      l = LPOP();
    }
    LPOP();
  } else if (is_pwr_form(x) && calculus::whole_number(forms::third(x), copies) && copies > 0) {
    for (long k = 0; k < copies; ++k) append_factor(forms::second(slot_value(held)), reciprocal, head, last);
  } else {
    append_factor(x, reciprocal, head, last);
  }
  LPOP();
}

// Appends the terms of x along its SUM and DIF chain, negated with NEGATE
// where an odd number of subtractions lies above them.
void append_sum_terms(LispValue x, bool negated, int head, int last) {
  check_machine_stack();
  LPUSH(x);
  const int held = StackTop;
  if (is_sum_form(x) || is_dif_form(x)) {
    append_sum_terms(forms::second(x), negated, head, last);
    const bool subtracted = is_dif_form(slot_value(held));
    append_sum_terms(forms::third(slot_value(held)), negated != subtracted, head, last);
  } else {
    LPUSH(x);
    if (negated) NEGATE();
    forms::append_top(head, last);
  }
  LPOP();
}

// Replaces the list on top by the list without its elements equal to 1.
void drop_ones() {
  PUSHNIL(2);
  const int walk = StackTop - 2, head = StackTop - 1, last = StackTop;
  while (is_pair(slot_value(walk))) {
    LispValue f = car_of(slot_value(walk));
    slot_ref(walk) = cdr_of(slot_value(walk));
    if (f == small_int(1)) continue;
    LPUSH(f);
    forms::append_top(head, last);
  }
  slot_ref(walk) = slot_value(head);
  LPOP();
  LPOP();
}

}  // namespace

namespace factoring {

// (x) -> the factors of the term x
void term_factors() {
  const int base = native_enter(1, 2);
  append_term_factors(slot_value(base), false, base + 1, base + 2);
  native_return(base, slot_value(base + 1));
}

// (x) -> the terms of x
void sum_terms() {
  const int base = native_enter(1, 2);
  append_sum_terms(slot_value(base), false, base + 1, base + 2);
  native_return(base, slot_value(base + 1));
}

// (x) -> (common . rest), or NIL
void common_factor() {
  // Slots: x, the factor lists of the terms, the common factors, a walk,
  // the sum of the rests.
  const int base = native_enter(1, 4);
  const int lists = base + 1, common = base + 2, walk = base + 3, rest = base + 4;
  LPUSH(slot_value(base));
  sum_terms();
  slot_ref(walk) = LPOP();
  PUSHNIL(2);
  const int head = StackTop - 1, last = StackTop;
  while (is_pair(slot_value(walk))) {
    LPUSH(car_of(slot_value(walk)));
    slot_ref(walk) = cdr_of(slot_value(walk));
    term_factors();
    forms::append_top(head, last);
  }
  slot_ref(lists) = slot_value(head);
  LPOP();
  LPOP();

  slot_ref(common) = car_or_self(slot_value(lists));
  for (LispValue l = cdr_or_nil(slot_value(lists)); is_pair(l); l = cdr_of(l)) {
    LPUSH(l);
    LPUSH(slot_value(common));
    LPUSH(car_of(l));
    INTERSECT();
    slot_ref(common) = LPOP();
    l = LPOP();
  }
  LPUSH(slot_value(common));
  drop_ones();
  slot_ref(common) = LPOP();
  if (slot_value(common) == NIL) {
    native_return(base, NIL);
    return;
  }

  // The sum of the terms with the common factors taken out.
  slot_ref(walk) = slot_value(lists);
  while (is_pair(slot_value(walk))) {
    LPUSH(car_of(slot_value(walk)));
    slot_ref(walk) = cdr_of(slot_value(walk));
    LPUSH(slot_value(common));
    LISTDIF();
    BUILDPROD();
    if (slot_value(rest) == NIL) {
      slot_ref(rest) = LPOP();
    } else {
      LPUSH(slot_value(rest));
      SWAP();
      ADD();
      slot_ref(rest) = LPOP();
    }
  }
  LPUSH(slot_value(common));
  BUILDPROD();
  SIMP();
  LPUSH(slot_value(rest));
  SIMP();
  CONS();
  native_return(base, LPOP());
}

}  // namespace factoring

namespace {

// Pushes the value in slot `base` with its common factor taken out.
void push_common_factor_taken_out(int base) {
  const LispValue x = slot_value(base);
  if (is_quot_form(x)) {
    LPUSH(forms::second(x));
    MFACTOR();
    LPUSH(forms::third(slot_value(base)));
    MFACTOR();
    DIV();
  } else if (is_sum_form(x) || is_dif_form(x)) {
    LPUSH(x);
    factoring::common_factor();
    if (slot_value(StackTop) == NIL) {
      slot_ref(StackTop) = slot_value(base);
    } else {
      const LispValue parts = slot_value(StackTop);
      LPUSH(car_of(parts));
      LPUSH(cdr_of(parts));
      MUL();
      NIP(1);
    }
  } else {
    LPUSH(x);
  }
}

}  // namespace

// (x) -> x with its greatest common factor taken out
void MFACTOR() {
  const int base = native_enter(1);
  calculus::restoring_on_throw({id::EXPAND, id::COMPLEX}, [&] { push_common_factor_taken_out(base); });
  value_cell(id::FACTORED) = slot_value(StackTop);
  native_return(base, LPOP());
}
