// PROD: the product of two canonical forms. With EXPAND off a product stays
// a prefix product; otherwise polynomials are multiplied out, products of
// radicals have their perfect powers taken out, and quotients of
// polynomials multiply numerators and denominators.
#include "lisp/arithmetic.h"
#include "lisp/eval.h"
#include "lisp/identifiers.h"
#include "lisp/native.h"
#include "lisp/stores.h"
#include "math/form_building.h"
#include "math/forms.h"
#include "math/simplifier.h"
#include "math/simplify_internal.h"

namespace {

using simplify::return_call;

// With EXPAND off: the prefix product of the two operands, unless either
// is a relation or a quotient, which are still multiplied. Answers whether
// the frame was left.
bool returned_unexpanded(int base) {
  simplify::push_prefix(slot_value(base));
  simplify::push_prefix(slot_value(base + 1));
  LispValue a = element(1), b = element(0);
  if (sentp(a) || sentp(b) || is_quot_form(a) || is_quot_form(b)) {
    LPOP();
    LPOP();
    return false;
  }
  MUL();
  native_return(base, LPOP());
  return true;
}

// The product of two RPOL payloads (num1 den1) and (num2 den2): the
// numerators and the denominators multiplied; when the denominator comes
// to an integer, the quotient of the two prefix forms is simplified again.
void return_rational_function_product(int base, int a, int b) {
  LPUSH(car_of(slot_value(a)));
  LPUSH(car_of(slot_value(b)));
  PROD();
  LPUSH(forms::second(slot_value(a)));
  LPUSH(forms::second(slot_value(b)));
  PROD();
  if (to_integer(slot_value(StackTop)) != NIL) {
    const int denominator = StackTop;
    PREFIX();
    LPUSH(slot_value(denominator - 1));
    PREFIX();
    SWAP();
    DIV();
    EVAL();
    native_return(base, LPOP());
    return;
  }
  make_rpol();
  native_return(base, LPOP());
}

// The product of two operands that are not both canonical: a matrix by a
// scalar element by element, two matrices by the matrix product, anything
// else the prefix product.
void return_prefix_product(int base) {
  LispValue a = slot_value(base), b = slot_value(base + 1);
  bool a_matrix = is_mat_form(a), b_matrix = is_mat_form(b);
  if (a_matrix && b_matrix && matrix_arithmetic.multiply) {
    return_call(base, matrix_arithmetic.multiply, a, b);
  } else if (a_matrix && !b_matrix && matrix_arithmetic.scale) {
    return_call(base, matrix_arithmetic.scale, a, b);
  } else if (b_matrix && !a_matrix && matrix_arithmetic.scale) {
    return_call(base, matrix_arithmetic.scale, b, a);
  } else {
    return_call(base, MUL, a, b);
  }
}

}  // namespace

// (a b) -> a * b
void PROD() {
  int base = native_enter(2);
  const int a = base, b = base + 1;
  arithmetic_poll_break();
  if (forms::returned_undefined_operand(base)) return;
  if (slot_value(a) == small_int(1)) {
    native_return(base, slot_value(b));
    return;
  }
  if (slot_value(b) == small_int(1)) {
    native_return(base, slot_value(a));
    return;
  }
  if (slot_value(a) == small_int(0) || slot_value(b) == small_int(0)) {
    native_return(base, small_int(0));
    return;
  }
  if (!simplify::setting_on(id::EXPAND) && returned_unexpanded(base)) return;
  LispValue kind = coerce_pair(a, b);
  switch (kind) {
    case id::INTEGER:
      return_call(base, integer_multiply, slot_value(a), slot_value(b));
      return;
    case id::RATNUM:
      return_call(base, simplify::rational_product, slot_value(a), slot_value(b));
      return;
    case id::POLY:
      return_call(base, simplify::polynomial_product, slot_value(a), slot_value(b));
      return;
    case id::IRAT:
      LPUSH(slot_value(a));
      LPUSH(slot_value(b));
      simplify::polynomial_product();
      if (has_head(slot_value(StackTop), id::POLY)) simplify::normalise_radicals();
      native_return(base, LPOP());
      return;
    case id::RPOL:
      return_rational_function_product(base, a, b);
      return;
    case id::SENTENCE:
      simplify::return_sentence_result(base, sentence_product);
      return;
    case id::UNDEFINED:
      native_return(base, slot_value(a));
      return;
    default:
      return_prefix_product(base);
      return;
  }
}
