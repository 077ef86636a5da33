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
bool plain_matrices(LispValue a, MatrixView& a_view, LispValue b, MatrixView& b_view) {
  return read_matrix(a, a_view) && read_matrix(b, b_view) && !matrix_element_holds(a_view, id::MAT) &&
         !matrix_element_holds(b_view, id::MAT);
}

// Evaluates the scalar in `slot` in place: a prefix form becomes its value,
// a canonical form stays what it denotes.
void evaluate_scalar(int slot) {
  LPUSH(slot_value(slot));
  PREFIX();
  EVAL();
  slot_ref(slot) = LPOP();
}

// Leaves the frame at `base` with every element of the matrix m (first
// argument) combined with the scalar s (second) by `operation`, s first
// when `scalar_first`; a form that is no matrix gives `builder` of the two
// in that order.
void return_scaled(int base, void (*operation)(), void (*builder)(), bool scalar_first) {
  MatrixView m;
  const int matrix = base, scalar = base + 1;
  if (!read_matrix(slot_value(matrix), m)) {
    return_built(base, builder, slot_value(scalar_first ? scalar : matrix), slot_value(scalar_first ? matrix : scalar));
    return;
  }
  evaluate_scalar(scalar);
  return_matrix_of(base, m.shape, [&](int k) {
    if (scalar_first) LPUSH(slot_value(scalar));
    push_element_value(m.at(k));
    if (!scalar_first) LPUSH(slot_value(scalar));
    operation();
    PREFIX();
  });
}

}  // namespace

// (a b) -> a + b
void matrix_add() {
  const int base = native_enter(2);
  MatrixView a, b;
  if (!plain_matrices(slot_value(base), a, slot_value(base + 1), b) || !(a.shape == b.shape)) {
    return_built(base, ADD, slot_value(base), slot_value(base + 1));
    return;
  }
  return_matrix_of(base, a.shape, [&](int k) {
    push_element_value(a.at(k));
    push_element_value(b.at(k));
    SUM();
    PREFIX();
  });
}

// (a b) -> a · b: element (i, k) is the sum over j of a(i, j) · b(j, k).
void matrix_multiply() {
  const int base = native_enter(2);
  MatrixView a, b;
  if (!plain_matrices(slot_value(base), a, slot_value(base + 1), b) || a.shape.columns != b.shape.rows) {
    return_built(base, MUL, slot_value(base), slot_value(base + 1));
    return;
  }
  const MatrixShape product{a.shape.rows, b.shape.columns};
  const bool integers = small_integer_elements(a) && small_integer_elements(b);
  return_matrix_of(base, product, [&](int index) {
    const int i = index / product.columns, k = index % product.columns;
    if (integers) {
      long sum = 0;
      for (int j = 0; j < a.shape.columns; ++j) sum += element_integer(a, i, j) * element_integer(b, j, k);
      LPUSH(make_integer(sum));
      return;
    }
    for (int j = 0; j < a.shape.columns; ++j) {
      push_element_value(a.at(i, j));
      push_element_value(b.at(j, k));
      PROD();
      if (j > 0) SUM();
    }
    PREFIX();
  });
}

// (m s) -> s · m
void matrix_scale() { return_scaled(native_enter(2), PROD, MUL, true); }

// (m s) -> m / s
void matrix_divide() { return_scaled(native_enter(2), QUOT, DIV, false); }

// (m) -> -m
void matrix_negate() {
  const int base = native_enter(1);
  MatrixView m;
  if (!read_matrix(slot_value(base), m)) {
    LPUSH(slot_value(base));
    NEGATE();
    native_return(base, LPOP());
    return;
  }
  return_matrix_of(base, m.shape, [&](int k) {
    push_element_value(m.at(k));
    NEG();
    PREFIX();
  });
}
