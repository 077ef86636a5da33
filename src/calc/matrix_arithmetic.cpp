// Sums, products, quotients and negations with matrices, element by
// element. The simplifier calls these from SUM, PROD, QUOT and NEG when an
// operand is a matrix form; their operands are evaluated, so a scalar may
// be a canonical form. Each element is computed with the canonical
// arithmetic and put back through PREFIX: a matrix form holds prefix forms
// only.
#include "calc/matrices.h"
#include "calc/matrix_forms.h"
#include "lisp/eval.h"
#include "lisp/identifiers.h"
#include "lisp/native.h"
#include "lisp/value_stack.h"
#include "math/forms.h"
#include "math/simplifier.h"

namespace {

// Leaves the frame at `base` with `builder` (ADD, MUL, DIV) of the two
// values: the prefix form of an operation that is not carried out.
void return_built(int base, void (*builder)(), LispValue a, LispValue b) {
  LPUSH(a);
  LPUSH(b);
  builder();
  native_return(base, LPOP());
}

// Two matrices that element-wise work may combine: both well formed and no
// element holding a matrix.
bool plain_matrices(LispValue a, MatrixShape& a_shape, LispValue b, MatrixShape& b_shape) {
  return read_matrix_shape(a, a_shape) && read_matrix_shape(b, b_shape) && !matrix_element_holds(a, id::MAT) &&
         !matrix_element_holds(b, id::MAT);
}

// Evaluates the scalar in `slot` in place: a prefix form becomes its value,
// a canonical form stays what it denotes.
void evaluate_scalar(int slot) {
  LPUSH(slot_value(slot));
  PREFIX();
  EVAL();
  slot_ref(slot) = LPOP();
}

}  // namespace

// (a b) -> a + b
void matrix_add() {
  const int base = native_enter(2);
  MatrixShape a_shape, b_shape;
  if (!plain_matrices(slot_value(base), a_shape, slot_value(base + 1), b_shape) || !(a_shape == b_shape)) {
    return_built(base, ADD, slot_value(base), slot_value(base + 1));
    return;
  }
  return_matrix_of(base, a_shape, [base](int k) {
    push_element_value(base, k);
    push_element_value(base + 1, k);
    SUM();
    PREFIX();
  });
}

// (a b) -> a · b: element (i, k) is the sum over j of a(i, j) · b(j, k).
void matrix_multiply() {
  const int base = native_enter(2);
  MatrixShape a_shape, b_shape;
  if (!plain_matrices(slot_value(base), a_shape, slot_value(base + 1), b_shape) ||
      a_shape.columns != b_shape.rows) {
    return_built(base, MUL, slot_value(base), slot_value(base + 1));
    return;
  }
  const MatrixShape product{a_shape.rows, b_shape.columns};
  return_matrix_of(base, product, [&](int index) {
    const int i = index / product.columns, k = index % product.columns;
    for (int j = 0; j < a_shape.columns; ++j) {
      push_element_value(base, a_shape.index(i, j));
      push_element_value(base + 1, b_shape.index(j, k));
      PROD();
      if (j > 0) SUM();
    }
    PREFIX();
  });
}

// (m s) -> s · m
void matrix_scale() {
  const int base = native_enter(2);
  MatrixShape shape;
  if (!read_matrix_shape(slot_value(base), shape)) {
    return_built(base, MUL, slot_value(base + 1), slot_value(base));
    return;
  }
  evaluate_scalar(base + 1);
  return_matrix_of(base, shape, [base](int k) {
    LPUSH(slot_value(base + 1));
    push_element_value(base, k);
    PROD();
    PREFIX();
  });
}

// (m s) -> m / s
void matrix_divide() {
  const int base = native_enter(2);
  MatrixShape shape;
  if (!read_matrix_shape(slot_value(base), shape)) {
    return_built(base, DIV, slot_value(base), slot_value(base + 1));
    return;
  }
  evaluate_scalar(base + 1);
  return_matrix_of(base, shape, [base](int k) {
    push_element_value(base, k);
    LPUSH(slot_value(base + 1));
    QUOT();
    PREFIX();
  });
}

// (m) -> -m
void matrix_negate() {
  const int base = native_enter(1);
  MatrixShape shape;
  if (!read_matrix_shape(slot_value(base), shape)) {
    LPUSH(slot_value(base));
    NEGATE();
    native_return(base, LPOP());
    return;
  }
  return_matrix_of(base, shape, [base](int k) {
    push_element_value(base, k);
    NEG();
    PREFIX();
  });
}
