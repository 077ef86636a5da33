// Term lists: their sum (the merge of two sorted lists), the product of two
// terms with the merging of their power pairs, and the product of two
// polynomials. Term lists are kept sorted greatest first by the term order
// of the forms; a product of a sorted list by one term need not be sorted
// under that order, so products are sorted before they are merged.
#include <array>

#include "lisp/arithmetic.h"
#include "lisp/equality.h"
#include "lisp/eval.h"
#include "lisp/identifiers.h"
#include "lisp/native.h"
#include "lisp/stores.h"
#include "math/form_building.h"
#include "math/forms.h"
#include "math/simplifier.h"
#include "math/simplify_internal.h"

namespace {

using simplify::is_exact_number;

// The most power pairs of one term that are put back in order after bases
// were combined; a longer list keeps the order it was built in.
constexpr int MaxSortedPowers = 128;

// (a b) -> a op b of two numbers, by the narrowest arithmetic that takes
// both: machine-stack integer arithmetic, exact rational arithmetic, else
// the canonical arithmetic of forms.
void combine_numbers(void (*of_integers)(), void (*of_exact_numbers)(), void (*of_forms)()) {
  LispValue a = element(1), b = element(0);
  if (is_integer(a) && is_integer(b)) {
    of_integers();
  } else if (is_exact_number(a) && is_exact_number(b)) {
    of_exact_numbers();
  } else {
    of_forms();
  }
}

// (a b) -> a + b of two coefficients.
void coefficient_sum() { combine_numbers(integer_add, simplify::rational_sum, SUM); }

// (a b) -> a * b of two coefficients.
void coefficient_product() { combine_numbers(integer_multiply, simplify::rational_product, PROD); }

// (a b) -> a + b of two exponents, an exact number whenever it is one.
void exponent_sum() {
  combine_numbers(integer_add, simplify::rational_sum, [] {
    SUM();
    simplify::demote_exact_top();
  });
}

// Whether x is a RATNUM form.
bool is_ratnum(LispValue x) { return has_head(x, id::RATNUM); }

// (powers) -> the power pairs sorted by their bases, ascending. The pairs
// stay reachable through the argument while bases are compared.
void sort_power_pairs() {
  int base = native_enter(1);
  std::array<LispValue, MaxSortedPowers> pairs;
  int count = 0;
  for (LispValue l = slot_value(base); is_pair(l); l = cdr_of(l)) {
    if (count == MaxSortedPowers) return;
    pairs[count++] = car_of(l);
  }
  for (int i = 1; i < count; ++i) {
    LispValue pair = pairs[i];
    int j = i;
    while (j > 0 && compare_bases(car_or_self(pairs[j - 1]), car_or_self(pair)) > 0) {
      pairs[j] = pairs[j - 1];
      --j;
    }
    pairs[j] = pair;
  }
  LPUSH(NIL);
  for (int i = count - 1; i >= 0; --i) {
    LPUSH(pairs[i]);
    SWAP();
    CONS();
  }
  native_return(base, LPOP());
}

// (terms) -> the same terms sorted greatest first, equal power lists
// combined and zero terms dropped. Each descending run is copied and merged
// into the result, so a sorted list costs one pass.
void sort_terms() {
  int base = native_enter(1, 4);
  const int walk = base, result = base + 1, run_head = base + 2, run_last = base + 3, previous = base + 4;
  while (is_pair(slot_value(walk))) {
    slot_ref(run_head) = NIL;
    slot_ref(previous) = NIL;
    while (is_pair(slot_value(walk))) {
      LispValue term = car_of(slot_value(walk));
      if (slot_value(previous) != NIL &&
          compare_power_lists(cdr_or_nil(car_of(slot_value(previous))), cdr_or_nil(term)) <= 0) {
        break;
      }
      LPUSH(term);
      forms::append_top(run_head, run_last);
      slot_ref(previous) = slot_value(walk);
      slot_ref(walk) = cdr_of(slot_value(walk));
    }
    LPUSH(slot_value(result));
    LPUSH(slot_value(run_head));
    simplify::merge_terms();
    slot_ref(result) = LPOP();
  }
  native_return(base, slot_value(result));
}

// Whether a term list is sorted strictly greatest first.
bool strictly_sorted(LispValue terms) {
  while (is_pair(terms) && is_pair(cdr_of(terms))) {
    if (compare_power_lists(cdr_or_nil(car_of(terms)), cdr_or_nil(car_of(cdr_of(terms)))) <= 0) return false;
    terms = cdr_of(terms);
  }
  return true;
}

// Whether a term's coefficient is 0.
bool zero_term(LispValue term) { return car_or_self(term) == small_int(0); }

}  // namespace

namespace simplify {

// Whether a term list is the zero polynomial, NIL or ((0)).
bool is_zero_terms(LispValue terms) {
  if (terms == NIL) return true;
  return is_pair(terms) && cdr_of(terms) == NIL && is_pair(car_of(terms)) && cdr_of(car_of(terms)) == NIL &&
         car_of(car_of(terms)) == small_int(0);
}

// (a b) -> a + b
void merge_terms() {
  int base = native_enter(2, 2);
  const int first = base, second = base + 1, head = base + 2, last = base + 3;
  if (is_zero_terms(slot_value(first))) {
    native_return(base, is_zero_terms(slot_value(second)) ? NIL : slot_value(second));
    return;
  }
  if (is_zero_terms(slot_value(second))) {
    native_return(base, slot_value(first));
    return;
  }
  while (is_pair(slot_value(first)) && is_pair(slot_value(second))) {
    int order = compare_power_lists(cdr_or_nil(car_of(slot_value(first))), cdr_or_nil(car_of(slot_value(second))));
    if (order == 0) {
      LPUSH(car_or_self(car_of(slot_value(first))));
      LPUSH(car_or_self(car_of(slot_value(second))));
      coefficient_sum();
      if (slot_value(StackTop) == small_int(0)) {
        LPOP();
      } else {
        LPUSH(cdr_or_nil(car_of(slot_value(first))));
        CONS();
        forms::append_top(head, last);
      }
      slot_ref(first) = cdr_of(slot_value(first));
      slot_ref(second) = cdr_of(slot_value(second));
    } else {
      const int taken = order > 0 ? first : second;
      LPUSH(car_of(slot_value(taken)));
      forms::append_top(head, last);
      slot_ref(taken) = cdr_of(slot_value(taken));
    }
  }
  LispValue rest = is_pair(slot_value(first)) ? slot_value(first) : slot_value(second);
  if (slot_value(head) == NIL) {
    native_return(base, rest);
    return;
  }
  cdr_of(slot_value(last)) = rest;
  native_return(base, slot_value(head));
}

// (s t) -> s * t. Pairs of equal bases add their exponents (a pair whose
// exponent comes to 0 is dropped, and a number to an integer power goes
// into the coefficient); pairs of different bases with equal RATNUM
// exponents become one pair over the product of the bases.
void term_product() {
  int base = native_enter(2, 5);
  const int s = base, t = base + 1, coefficient = base + 2, p = base + 3, q = base + 4, head = base + 5,
            last = base + 6;
  bool imaginary_power = false;
  bool combined = false;
  LPUSH(car_or_self(slot_value(s)));
  LPUSH(car_or_self(slot_value(t)));
  coefficient_product();
  slot_ref(coefficient) = LPOP();
  if (slot_value(coefficient) == small_int(0)) {
    LPUSH(small_int(0));
    LIST1();
    native_return(base, LPOP());
    return;
  }
  slot_ref(p) = cdr_or_nil(slot_value(s));
  slot_ref(q) = cdr_or_nil(slot_value(t));
  while (is_pair(slot_value(p)) && is_pair(slot_value(q))) {
    int order = compare_bases(car_or_self(car_of(slot_value(p))), car_or_self(car_of(slot_value(q))));
    LispValue pa = car_of(slot_value(p)), pb = car_of(slot_value(q));
    if (order == 0) {
      LPUSH(cdr_or_nil(pa));
      LPUSH(cdr_or_nil(pb));
      exponent_sum();
      LispValue power_base = car_or_self(car_of(slot_value(p)));
      LispValue exponent = slot_value(StackTop);
      if (power_base == value_cell(id::IMAGINARY) && is_integer(exponent)) imaginary_power = true;
      if (exponent == small_int(0)) {
        LPOP();
      } else if (is_exact_number(power_base) && is_integer(exponent)) {
        LPUSH(power_base);
        SWAP();
        simplify::rational_power();
        LPUSH(slot_value(coefficient));
        SWAP();
        coefficient_product();
        slot_ref(coefficient) = LPOP();
      } else {
        simplify::append_power_of_first_base(p, head, last);
      }
      slot_ref(p) = cdr_of(slot_value(p));
      slot_ref(q) = cdr_of(slot_value(q));
    } else if (is_ratnum(cdr_or_nil(pa)) && lisp_equal(cdr_or_nil(pa), cdr_or_nil(pb))) {
      LPUSH(car_or_self(pa));
      LPUSH(car_or_self(pb));
      PROD();
      slot_ref(StackTop) = simplify::base_form(slot_value(StackTop));
      LPUSH(cdr_or_nil(car_of(slot_value(p))));
      CONS();
      forms::append_top(head, last);
      combined = true;
      slot_ref(p) = cdr_of(slot_value(p));
      slot_ref(q) = cdr_of(slot_value(q));
    } else {
      const int taken = order < 0 ? p : q;
      LPUSH(car_of(slot_value(taken)));
      forms::append_top(head, last);
      slot_ref(taken) = cdr_of(slot_value(taken));
    }
  }
  LispValue rest = is_pair(slot_value(p)) ? slot_value(p) : slot_value(q);
  if (slot_value(head) == NIL) {
    slot_ref(head) = rest;
  } else {
    cdr_of(slot_value(last)) = rest;
  }
  if (combined) {
    LPUSH(slot_value(head));
    sort_power_pairs();
    slot_ref(head) = LPOP();
  }
  if (slot_value(coefficient) == small_int(0)) slot_ref(head) = NIL;
  // Set last, after every nested product has had its own say.
  if (imaginary_power) value_cell(id::COEFI) = small_int(-1);
  LPUSH(slot_value(coefficient));
  LPUSH(slot_value(head));
  CONS();
  native_return(base, LPOP());
}

// (terms t) -> t times every term, sorted.
void scale_terms() {
  int base = native_enter(2, 3);
  const int walk = base, t = base + 1, head = base + 2, last = base + 3, imaginary = base + 4;
  while (is_pair(slot_value(walk))) {
    LPUSH(slot_value(t));
    LPUSH(car_of(slot_value(walk)));
    term_product();
    if (value_cell(id::COEFI) == small_int(-1)) slot_ref(imaginary) = id::YES;
    if (zero_term(slot_value(StackTop))) {
      LPOP();
    } else {
      forms::append_top(head, last);
    }
    slot_ref(walk) = cdr_of(slot_value(walk));
  }
  if (!strictly_sorted(slot_value(head))) {
    LPUSH(slot_value(head));
    sort_terms();
    slot_ref(head) = LPOP();
  }
  if (slot_value(imaginary) != NIL) value_cell(id::COEFI) = small_int(-1);
  native_return(base, slot_value(head));
}

// (a b) -> the canonical product of two term lists.
void polynomial_product() {
  int base = native_enter(2, 2);
  const int first = base, second = base + 1, accumulator = base + 2, imaginary = base + 3;
  value_cell(id::COEFI) = small_int(0);
  LPUSH(slot_value(first));
  LENGTH();
  LPUSH(slot_value(second));
  LENGTH();
  bool swap = integer_compare(element(1), element(0)) > 0;
  LPOP();
  LPOP();
  if (swap) {
    LispValue a = slot_value(first);
    slot_ref(first) = slot_value(second);
    slot_ref(second) = a;
  }
  while (is_pair(slot_value(first))) {
    arithmetic_poll_break();
    if (!zero_term(car_of(slot_value(first)))) {
      value_cell(id::COEFI) = small_int(0);
      LPUSH(slot_value(second));
      LPUSH(car_of(slot_value(first)));
      scale_terms();
      if (value_cell(id::COEFI) == small_int(-1)) slot_ref(imaginary) = id::YES;
      LPUSH(slot_value(accumulator));
      SWAP();
      merge_terms();
      slot_ref(accumulator) = LPOP();
    }
    slot_ref(first) = cdr_of(slot_value(first));
  }
  bool reevaluate = slot_value(imaginary) != NIL;
  value_cell(id::COEFI) = small_int(reevaluate ? -1 : 0);
  LPUSH(slot_value(accumulator));
  MAKEPOLY();
  if (reevaluate) {
    PREFIX();
    EVAL();
  }
  native_return(base, LPOP());
}

}  // namespace simplify
