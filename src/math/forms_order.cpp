// The canonical order of bases, power lists and term lists, by which the
// terms of a polynomial are kept sorted (greatest first), and the display
// order of the factors of one term.
#include <cstring>

#include "lisp/arithmetic.h"
#include "lisp/eval.h"
#include "lisp/identifiers.h"
#include "lisp/native.h"
#include "lisp/stores.h"
#include "math/form_building.h"
#include "math/forms.h"

namespace {

// The imaginary unit, which the order treats apart from the other letters.
constexpr LispValue ImaginaryUnit = id::ch('i');

// -1, 0 or 1 by the sign of d.
int sign_of(long d) { return d < 0 ? -1 : (d > 0 ? 1 : 0); }

// Whether x is an exact number: an integer or a RATNUM.
bool is_number_form(LispValue x) { return is_integer(x) || has_head(x, id::RATNUM); }

// The coefficient-like letters of the term order's class 1: A to H, L, M,
// N, P, Q in both cases, "#" and the pi glyph.
bool is_coefficient_letter(LispValue x) {
  if (!is_identifier(x)) return false;
  unsigned n = identifier_number(x);
  if (n == 16 || n == '#') return true;
  if (n >= 'a' && n <= 'z') n -= 'a' - 'A';
  if (n >= 'A' && n <= 'H') return true;
  return n == 'L' || n == 'M' || n == 'N' || n == 'P' || n == 'Q';
}

// Numerator and denominator of an exact number (an integer counts as n/1).
LispValue numerator_of(LispValue x) { return is_integer(x) ? x : forms::second(x); }
LispValue denominator_of(LispValue x) { return is_integer(x) ? small_int(1) : forms::third(x); }

// -1, 0 or 1 for two exact numbers p/q and r/s (q, s > 0): the sign of
// p*s - r*q. The products are formed on the ValueStack.
int compare_numbers(LispValue a, LispValue b) {
  LispValue q = denominator_of(a), s = denominator_of(b);
  if (q == small_int(1) && s == small_int(1)) return integer_compare(a, b);
  LPUSH(numerator_of(a));
  LPUSH(s);
  integer_multiply();
  LPUSH(numerator_of(b));
  LPUSH(q);
  integer_multiply();
  int order = integer_compare(element(1), element(0));
  LPOP();
  LPOP();
  return order;
}

// A total order on any two data, for values the canonical order does not
// cover: atoms before pairs, atoms by tag and then by value, pairs by CAR
// and then by CDR.
int compare_structurally(LispValue a, LispValue b) {
  check_machine_stack();
  while (a != b) {
    if (is_pair(a) != is_pair(b)) return is_pair(a) ? 1 : -1;
    if (!is_pair(a)) {
      if (tag_of(a) != tag_of(b)) return tag_of(a) < tag_of(b) ? -1 : 1;
      if (is_integer(a)) return integer_compare(a, b);
      if (is_text(a)) return sign_of(std::strcmp(text_chars(a), text_chars(b)));
      if (is_float(a)) return float_value(a) < float_value(b) ? -1 : (float_value(a) > float_value(b) ? 1 : 0);
      return payload_of(a) < payload_of(b) ? -1 : 1;
    }
    int order = compare_structurally(car_of(a), car_of(b));
    if (order != 0) return order;
    a = cdr_of(a);
    b = cdr_of(b);
  }
  return 0;
}

// Two term lists compared term by term: the power lists first, then the
// coefficients, so that only equal polynomials compare equal. A list that
// ends first is the smaller.
int compare_term_lists(LispValue p, LispValue q) {
  for (;;) {
    if (!is_pair(p) || !is_pair(q)) return is_pair(p) ? 1 : (is_pair(q) ? -1 : 0);
    LispValue s = car_of(p), t = car_of(q);
    int order = compare_power_lists(cdr_or_nil(s), cdr_or_nil(t));
    if (order != 0) return order;
    LispValue c = car_or_self(s), d = car_or_self(t);
    order = is_number_form(c) && is_number_form(d) ? compare_numbers(c, d) : compare_structurally(c, d);
    if (order != 0) return order;
    p = cdr_of(p);
    q = cdr_of(q);
  }
}

// The canonical form of a FUNC argument for comparison: atoms stand for
// themselves, anything else is evaluated. Leaves it pushed.
void push_canonical_argument(LispValue argument) {
  LPUSH(argument);
  if (is_pair(argument)) EVAL();
}

}  // namespace

// The class of a base in the term order.
int base_class(LispValue base) {
  if (is_number_form(base) || base == ImaginaryUnit) return 0;
  if (is_coefficient_letter(base)) return 1;
  if (is_identifier(base)) return 2;
  if (is_func_form(base)) return 3;
  return 4;
}

// Two canonical expressions compared: numbers by value; otherwise as term
// lists (an atom or FUNC form as its one-term polynomial); two RPOLs by
// numerator and then denominator. Values no term list represents sort
// after those that have one, in a fixed structural order among themselves.
int compare_canonical(LispValue a, LispValue b) {
  check_machine_stack();
  if (is_number_form(a) && is_number_form(b)) return compare_numbers(a, b);
  LPUSH(a);
  LPUSH(b);
  const int first = StackTop - 1, second = StackTop;
  LPUSH(a);
  to_poly();
  LPUSH(b);
  to_poly();
  LispValue p = element(1), q = element(0);
  int order;
  if (p != NIL && q != NIL) {
    order = compare_term_lists(cdr_of(p), cdr_of(q));
  } else if (p != NIL || q != NIL) {
    order = p != NIL ? -1 : 1;
  } else if (has_head(slot_value(first), id::RPOL) && has_head(slot_value(second), id::RPOL)) {
    order = compare_canonical(forms::second(slot_value(first)), forms::second(slot_value(second)));
    if (order == 0) order = compare_canonical(forms::third(slot_value(first)), forms::third(slot_value(second)));
  } else {
    order = compare_structurally(slot_value(first), slot_value(second));
  }
  StackTop = first - 1;
  return order;
}

// The order of two bases: by class, then within the class.
int compare_bases(LispValue a, LispValue b) {
  check_machine_stack();
  int class_a = base_class(a), class_b = base_class(b);
  if (class_a == 4 || class_b == 4) return compare_canonical(a, b);
  if (class_a != class_b) return class_a < class_b ? -1 : 1;
  switch (class_a) {
    case 0:
      if (a == ImaginaryUnit || b == ImaginaryUnit) {
        if (a == b) return 0;
        return b == ImaginaryUnit ? 1 : -1;
      }
      return compare_numbers(a, b);
    case 1:
    case 2:
      return sign_of(static_cast<long>(identifier_number(a)) - static_cast<long>(identifier_number(b)));
    default: {
      LispValue name_a = car_or_self(forms::quoted_datum(a));
      LispValue name_b = car_or_self(forms::quoted_datum(b));
      if (name_a != name_b) {
        return sign_of(static_cast<long>(identifier_number(name_a)) - static_cast<long>(identifier_number(name_b)));
      }
      push_canonical_argument(forms::second(forms::quoted_datum(a)));
      push_canonical_argument(forms::second(forms::quoted_datum(b)));
      int order = compare_canonical(element(1), element(0));
      LPOP();
      LPOP();
      return order;
    }
  }
}

// The order of two power lists: the first differing base or exponent
// decides; an empty list is below any other, except that a list starting
// with a power of "i" is below the empty one.
int compare_power_lists(LispValue p, LispValue q) {
  check_machine_stack();
  for (;;) {
    if (p == q) return 0;
    bool p_empty = !is_pair(p), q_empty = !is_pair(q);
    if (!p_empty && q_empty && car_or_self(car_of(p)) == ImaginaryUnit) return -1;
    if (!q_empty && p_empty && car_or_self(car_of(q)) == ImaginaryUnit) return 1;
    if (p_empty) return -1;
    if (q_empty) return 1;
    LispValue s = car_of(p), t = car_of(q);
    int order = compare_bases(car_or_self(s), car_or_self(t));
    if (order != 0) return order;
    order = compare_bases(cdr_or_nil(s), cdr_or_nil(t));
    if (order != 0) return order;
    p = cdr_of(p);
    q = cdr_of(q);
  }
}

// The display rank of a power pair: numbers first, then coefficient-like
// letters, other identifiers, functions and the rest; with RADOUT on, square
// roots last.
int display_rank(LispValue power_pair) {
  LispValue base = car_or_self(power_pair);
  LispValue exponent = cdr_or_nil(power_pair);
  if (value_cell(id::RADOUT) != NIL &&
      (has_head(exponent, id::QUOT) || has_head(exponent, id::RATNUM)) &&
      forms::second(exponent) == small_int(1) && forms::third(exponent) == small_int(2)) {
    return 5;
  }
  if (is_number_form(base)) return 0;
  if (base == ImaginaryUnit || is_coefficient_letter(base)) return 1;
  if (is_identifier(base)) return 2;
  if (is_func_form(base)) return 3;
  return 4;
}

// (powers) -> the power pairs in display order. Each rank is collected in
// one pass, so pairs of equal rank keep their order.
void display_order() {
  int base = native_enter(1, 2);
  const int powers = base, head = base + 1, last = base + 2;
  for (int rank = 0; rank <= 5; ++rank) {
    for (LispValue l = slot_value(powers); is_pair(l); l = cdr_of(l)) {
      if (display_rank(car_of(l)) != rank) continue;
      LPUSH(car_of(l));
      forms::append_top(head, last);
    }
  }
  native_return(base, slot_value(head));
}
