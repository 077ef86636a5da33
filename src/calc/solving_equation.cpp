// NPSOLVE1: one equation of the work list solved for the variable, and the
// analysis of where its isolation stopped: an identity, the variable
// alone, a product equal to zero split into its factors, a two-term
// quadratic through the quadratic formula, or an equation left as it is.
#include "calc/algebra.h"
#include "calc/calculus_support.h"
#include "calc/factor_walk.h"
#include "calc/quadratic_roots.h"
#include "calc/solving.h"
#include "calc/solving_internal.h"
#include "lisp/builtins.h"
#include "lisp/eval.h"
#include "lisp/equality.h"
#include "lisp/identifiers.h"
#include "lisp/native.h"
#include "lisp/value_stack.h"
#include "math/form_building.h"
#include "math/forms.h"
#include "math/simplifier.h"

using namespace solving;

namespace {

constexpr const char* QuadraticFormulaStep = "Solved using the quadratic formula.";

LispValue left_side() { return value_cell(id::SLV4LS); }
LispValue right_side() { return value_cell(id::SLV4RS); }

// A number or a decimal.
bool is_number_form(LispValue x) { return nump(x) || has_head(x, id::FIXED_POINT); }

// Whether the prefix form x simplifies to 0.
bool simplifies_to_zero(LispValue x) {
  LPUSH(x);
  SIMP();
  return LPOP() == small_int(0);
}

// The product SLV4LS equal to zero: each factor that is not a number is
// solved as an equation of its own, while GLOB_PROD holds the product.
void split_product(int variable_slot) {
  // Slots: the earlier GLOB_PROD, the factors still to solve.
  const int base = StackTop + 1;
  LPUSH(value_cell(id::GLOB_PROD));
  value_cell(id::GLOB_PROD) = left_side();
  LPUSH(left_side());
  product_factors();
  while (is_pair(slot_value(base + 1))) {
    const LispValue factor = car_of(slot_value(base + 1));
    slot_ref(base + 1) = cdr_of(slot_value(base + 1));
    if (is_number_form(factor)) continue;
    LPUSH(factor);
    LPUSH(slot_value(variable_slot));
    NPSOLVE1();
    LPOP();
  }
  value_cell(id::GLOB_PROD) = slot_value(base);
  LPOP();
  LPOP();
  if (solutions_found()) set_outcome(Solved);
}

// The exponent of v in a term (coef . powers) when it is an integer, else
// 0; `integer` says whether v's exponent, if any, is an integer.
long degree_in(LispValue term, LispValue v, bool& integer) {
  integer = true;
  for (LispValue powers = cdr_or_nil(term); is_pair(powers); powers = cdr_of(powers)) {
    const LispValue pair = car_of(powers);
    if (!is_pair(pair) || car_of(pair) != v) continue;
    if (!is_small_int(cdr_of(pair))) {
      integer = false;
      return 0;
    }
    return small_int_value(cdr_of(pair));
  }
  return 0;
}

// Pushes the coefficient of term n (from 1) of the left side's polynomial,
// the variable taken out.
void push_coefficient(int n, int variable_slot) {
  LPUSH(left_side());
  LPUSH(small_int(n));
  LPUSH(slot_value(variable_slot));
  COEFF();
}

// A left side of two terms in v, one of degree 2 and one of degree 1,
// solved with the quadratic formula; false when it has another shape.
bool solved_as_quadratic(int variable_slot) {
  // Slots: the canonical left side, then a, b and the roots.
  const int base = StackTop + 1;
  LPUSH(left_side());
  EVAL();
  const LispValue canonical = slot_value(base);
  const LispValue terms = is_poly_form(canonical) ? cdr_of(canonical) : NIL;
  if (!is_pair(terms) || !is_pair(cdr_of(terms)) || cdr_of(cdr_of(terms)) != NIL) {
    LPOP();
    return false;
  }
  const LispValue v = slot_value(variable_slot);
  bool first_integer = false, second_integer = false;
  const long first = degree_in(car_of(terms), v, first_integer);
  const long second = degree_in(car_of(cdr_of(terms)), v, second_integer);
  const bool shaped = first_integer && second_integer && ((first == 2 && second == 1) || (first == 1 && second == 2));
  if (!shaped) {
    LPOP();
    return false;
  }
  push_coefficient(first == 2 ? 1 : 2, variable_slot);
  push_coefficient(first == 2 ? 2 : 1, variable_slot);
  if (!free_of_variable(slot_value(base + 1)) || !free_of_variable(slot_value(base + 2))) {
    add_solution(left_side(), right_side());
    set_outcome(NotIsolated);
    StackTop = base - 1;
    return true;
  }
  // The roots of a·v² + b·v − r = 0.
  LPUSH(slot_value(base + 1));
  LPUSH(slot_value(base + 2));
  LPUSH(right_side());
  NEGATE();
  quadratic_roots();
  const LispValue first_root = car_or_self(slot_value(base + 3));
  const bool complex_root = value_cell(id::COMPLEX) == NIL && calculus::contains(first_root, value_cell(id::IMAGINARY));
  if (complex_root || contains_head(first_root, id::UNDEFINED)) {
    if (!solutions_found()) set_outcome(NoSolution);
  } else {
    add_solution(v, car_or_self(slot_value(base + 3)));
    add_solution(slot_value(variable_slot), forms::second(slot_value(base + 3)));
    LPUSH(make_text(QuadraticFormulaStep));
    LIST1();
    WRITE_FORM();
    push_onto(id::SSTEPS);
  }
  StackTop = base - 1;
  return true;
}

// Where the isolation of the equation stopped decides what it gives.
void final_analysis(int variable_slot) {
  const LispValue v = slot_value(variable_slot);
  if (lisp_equal(left_side(), right_side())) {
    LPUSH(right_side());
    SIMP();
    add_solution(v, element(0));
    LPOP();
    set_outcome(Identity);
    return;
  }
  if (left_side() == v) return;
  if (is_prod_form(left_side()) && simplifies_to_zero(right_side())) {
    split_product(variable_slot);
    return;
  }
  if (solved_as_quadratic(variable_slot)) return;
  if (value_cell(id::GLOB_PROD) != NIL) return;
  if (is_number_form(left_side()) && is_number_form(right_side())) {
    LPUSH(left_side());
    SIMP();
    LPUSH(right_side());
    SIMP();
    const bool equal = lisp_equal(element(1), element(0));
    LPOP();
    LPOP();
    set_outcome(equal ? Identity : NoSolution);
  } else {
    set_outcome(NotIsolated);
  }
  add_solution(left_side(), right_side());
}

}  // namespace

// (e v) -> NIL
void NPSOLVE1() {
  const int base = native_enter(2);
  const int variable_slot = base + 1;
  value_cell(id::SLV4VAR) = slot_value(variable_slot);
  const LispValue e = slot_value(base);
  if (sentp(e)) {
    split_sides(forms::third(e), forms::fourth(e));
  } else {
    value_cell(id::SLV4LS) = e;
    value_cell(id::SLV4RS) = small_int(0);
  }
  record_step();
  if (lisp_equal(left_side(), right_side())) {
    set_outcome(Identity);
  } else if (free_of_variable(left_side()) && !solutions_found()) {
    set_outcome(NoSolution);
  } else {
    LPUSH(left_side());
    FREEUP();
    LPOP();
    if (!isolation_found_identity()) final_analysis(variable_slot);
  }
  native_return(base, NIL);
}
