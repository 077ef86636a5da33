// The conversions between canonical kinds, and the constructors of term
// lists and polynomials. A conversion that cannot be done answers NIL.
#include "lisp/identifiers.h"
#include "lisp/native.h"
#include "lisp/stores.h"
#include "math/form_building.h"
#include "math/forms.h"

namespace {

// Whether x is a variable or FUNC form, which enters arithmetic as the
// polynomial of one term.
bool is_polynomial_atom(LispValue x) { return is_identifier(x) || is_func_form(x); }

// The one term of a term list that holds exactly one term, else NIL.
LispValue single_term(LispValue terms) {
  if (is_pair(terms) && cdr_of(terms) == NIL && is_pair(car_of(terms))) return car_of(terms);
  return NIL;
}

// The coefficient of a term list that is one constant term, else NIL.
LispValue constant_coefficient(LispValue terms) {
  LispValue term = single_term(terms);
  if (term == NIL || cdr_of(term) != NIL) return NIL;
  return car_of(term);
}

// Pushes the term list of a variable or FUNC form x: ((1 (x . 1))).
void push_unit_term_list(LispValue x) {
  LPUSH(small_int(1));
  LPUSH(x);
  LPUSH(small_int(1));
  CONS();
  LIST2();
  LIST1();
}

// Pushes (head . terms) for the term list on top, replacing it.
void tag_top(LispValue head) {
  LPUSH(head);
  SWAP();
  CONS();
}

// Pushes the term list ((c)) of a constant c.
void push_constant_term_list(LispValue c) {
  LPUSH(c);
  LIST1();
  LIST1();
}

// Pushes the POLY of an integer, RATNUM, variable or FUNC form.
void push_poly_of_atom(LispValue x) {
  if (is_polynomial_atom(x)) {
    push_unit_term_list(x);
  } else {
    push_constant_term_list(x);
  }
  tag_top(id::POLY);
}

// Pushes (POLY (1)), the polynomial 1.
void push_poly_one() { push_poly_of_atom(small_int(1)); }

}  // namespace

// The integer a canonical form denotes, or NIL.
LispValue to_integer(LispValue x) {
  if (is_integer(x)) return x;
  if (has_head(x, id::RATNUM)) return forms::third(x) == small_int(1) ? forms::second(x) : NIL;
  if (has_head(x, id::POLY) || has_head(x, id::IRAT)) {
    LispValue coefficient = constant_coefficient(cdr_of(x));
    return is_integer(coefficient) ? coefficient : NIL;
  }
  if (has_head(x, id::RPOL)) {
    check_machine_stack();
    if (to_integer(forms::third(x)) == small_int(1)) return to_integer(forms::second(x));
  }
  return NIL;
}

// (x) -> the integer x denotes, or NIL.
void to_integer() {
  check_machine_stack();
  slot_ref(StackTop) = to_integer(slot_value(StackTop));
}

// (x) -> (RATNUM n d) of an integer (d = 1), a RATNUM, a constant POLY or
// IRAT, or an RPOL of two integers; NIL otherwise.
void to_ratnum() {
  int base = native_enter(1);
  LispValue x = slot_value(base);
  if (is_integer(x)) {
    LPUSH(x);
    LPUSH(small_int(1));
    RATNUM();
  } else if (has_head(x, id::RATNUM)) {
    LPUSH(x);
  } else if (has_head(x, id::POLY) || has_head(x, id::IRAT)) {
    LispValue coefficient = constant_coefficient(cdr_of(x));
    if (is_integer(coefficient)) {
      LPUSH(coefficient);
      LPUSH(small_int(1));
      RATNUM();
    } else {
      LPUSH(has_head(coefficient, id::RATNUM) ? coefficient : NIL);
    }
  } else if (has_head(x, id::RPOL)) {
    LispValue numerator = to_integer(forms::second(x));
    LispValue denominator = to_integer(forms::third(x));
    if (numerator != NIL && denominator != NIL) {
      LPUSH(numerator);
      LPUSH(denominator);
      RATNUM();
    } else {
      LPUSH(NIL);
    }
  } else {
    LPUSH(NIL);
  }
  native_return(base, LPOP());
}

// (x) -> the IRAT of an integer, RATNUM, variable or FUNC form; an IRAT
// itself; NIL otherwise.
void to_irat() {
  int base = native_enter(1);
  LispValue x = slot_value(base);
  if (is_integer(x) || has_head(x, id::RATNUM)) {
    push_constant_term_list(x);
  } else if (is_polynomial_atom(x)) {
    push_unit_term_list(x);
  } else {
    native_return(base, has_head(x, id::IRAT) ? x : NIL);
    return;
  }
  tag_top(id::IRAT);
  native_return(base, LPOP());
}

// (x) -> the POLY of an integer, RATNUM, variable or FUNC form; a POLY
// itself; MAKEPOLY of an IRAT's terms; the numerator of an RPOL whose
// denominator is 1; NIL otherwise.
void to_poly() {
  int base = native_enter(1);
  LispValue x = slot_value(base);
  if (is_integer(x) || has_head(x, id::RATNUM) || is_polynomial_atom(x)) {
    push_poly_of_atom(x);
  } else if (has_head(x, id::POLY)) {
    LPUSH(x);
  } else if (has_head(x, id::IRAT)) {
    LPUSH(cdr_of(x));
    MAKEPOLY();
  } else if (has_head(x, id::RPOL) && to_integer(forms::third(x)) == small_int(1)) {
    LPUSH(forms::second(x));
  } else {
    LPUSH(NIL);
  }
  native_return(base, LPOP());
}

// (x) -> the RPOL of x: over (POLY (1)) for an integer, variable, FUNC
// form, POLY or IRAT; the POLYs of numerator and denominator for a RATNUM;
// an RPOL itself; NIL otherwise.
void to_rpol() {
  int base = native_enter(1);
  LispValue x = slot_value(base);
  if (is_integer(x) || is_polynomial_atom(x)) {
    push_poly_of_atom(x);
    push_poly_one();
  } else if (has_head(x, id::RATNUM)) {
    push_poly_of_atom(forms::second(slot_value(base)));
    push_poly_of_atom(forms::third(slot_value(base)));
  } else if (has_head(x, id::POLY) || has_head(x, id::IRAT)) {
    LPUSH(x);
    push_poly_one();
  } else {
    native_return(base, has_head(x, id::RPOL) ? x : NIL);
    return;
  }
  make_rpol();
  native_return(base, LPOP());
}

// (x) -> x when it is a SENTENCE or headed by a relation, else the
// equation (SENTENCE EQC x x).
void to_sentence() {
  int base = native_enter(1);
  LispValue x = slot_value(base);
  if (has_head(x, id::SENTENCE) || (is_pair(x) && is_relation(car_of(x)))) {
    native_return(base, x);
    return;
  }
  LPUSH(id::EQC);
  LPUSH(x);
  LPUSH(x);
  SENTENCE();
  native_return(base, LPOP());
}

// (c n x) -> (c) for n = 0, else (c (x . n)).
void make_term() {
  int base = native_enter(3);
  if (slot_value(base + 1) == small_int(0)) {
    LPUSH(slot_value(base));
    LIST1();
  } else {
    LPUSH(slot_value(base));
    LPUSH(slot_value(base + 2));
    LPUSH(slot_value(base + 1));
    CONS();
    LIST2();
  }
  native_return(base, LPOP());
}

// (coefficients x) -> the term list of the polynomial in x, highest degree
// first, without zero terms.
void MKPOLY() {
  int base = native_enter(2, 2);
  const int walk = base, variable = base + 1, head = base + 2, last = base + 3;
  long degree = 0;
  for (LispValue l = slot_value(walk); is_pair(l); l = cdr_of(l)) ++degree;
  while (is_pair(slot_value(walk))) {
    --degree;
    LispValue coefficient = car_of(slot_value(walk));
    slot_ref(walk) = cdr_of(slot_value(walk));
    if (coefficient == small_int(0)) continue;
    LPUSH(coefficient);
    LPUSH(make_integer(degree));
    LPUSH(slot_value(variable));
    make_term();
    forms::append_top(head, last);
  }
  native_return(base, slot_value(head));
}

// (terms) -> 0 for the zero polynomial, else (POLY . terms).
void MAKEPOLY() {
  int base = native_enter(1);
  LispValue terms = slot_value(base);
  if (terms == NIL || constant_coefficient(terms) == small_int(0)) {
    native_return(base, small_int(0));
    return;
  }
  LPUSH(terms);
  tag_top(id::POLY);
  native_return(base, LPOP());
}
