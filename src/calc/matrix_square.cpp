// DETERMINANT, INVERSE, TRANSPOSE and TRACE. The determinant and inverse
// are worked out by their formulas for 1 × 1, 2 × 2 and 3 × 3 matrices
// with the canonical arithmetic; every element they compute is simplified.
#include "calc/algebra_support.h"
#include "calc/matrices.h"
#include "calc/matrix_forms.h"
#include "lisp/identifiers.h"
#include "lisp/native.h"
#include "lisp/stores.h"
#include "lisp/value_stack.h"
#include "math/forms.h"
#include "math/simplifier.h"

using namespace matrix_messages;
using algebra::return_error;

namespace {

// Pushes the value of the product a(r1, c1) · a(r2, c2), rows and columns
// counted from 0, of the square matrix of order n in slot `matrix`.
void push_pair_product(int matrix, int n, int r1, int c1, int r2, int c2) {
  push_element_value(matrix, r1 * n + c1);
  push_element_value(matrix, r2 * n + c2);
  PROD();
}

// Pushes the value of a(r1, c1) · a(r2, c2) − a(r3, c3) · a(r4, c4).
void push_cross_difference(int matrix, int n, int r1, int c1, int r2, int c2, int r3, int c3, int r4, int c4) {
  push_pair_product(matrix, n, r1, c1, r2, c2);
  push_pair_product(matrix, n, r3, c3, r4, c4);
  DIF();
}

// Pushes the value of the product of the three elements on one diagonal of
// Sarrus' rule: rows 0, 1, 2 (or 2, 1, 0 for an anti-diagonal) at the
// columns s, s + 1, s + 2 taken mod 3.
void push_diagonal_product(int matrix, int s, bool anti) {
  for (int j = 0; j < 3; ++j) {
    const int row = anti ? 2 - j : j;
    push_element_value(matrix, row * 3 + (s + j) % 3);
    if (j > 0) PROD();
  }
}

// Pushes the value of the sum of the three diagonal or anti-diagonal
// products.
void push_diagonal_sum(int matrix, bool anti) {
  for (int s = 0; s < 3; ++s) {
    push_diagonal_product(matrix, s, anti);
    if (s > 0) SUM();
  }
}

// Pushes the canonical value of the determinant of the square matrix of
// order n in slot `matrix`.
void push_determinant_value(int matrix, int n) {
  if (n == 1) {
    push_element_value(matrix, 0);
  } else if (n == 2) {
    push_cross_difference(matrix, 2, 0, 0, 1, 1, 1, 0, 0, 1);
  } else {
    push_diagonal_sum(matrix, false);
    push_diagonal_sum(matrix, true);
    DIF();
  }
}

// Whether the matrix has an element holding a matrix or a relation, which
// the determinant cannot multiply out.
bool holds_matrix_or_relation(LispValue x) {
  return matrix_element_holds(x, id::MAT) || matrix_element_holds(x, id::SENTENCE);
}

// Pushes the value of the cofactor of element (i, j) of a 3 × 3 matrix by
// the cyclic rule, rows and columns counted from 0.
void push_cofactor(int matrix, int i, int j) {
  push_cross_difference(matrix, 3, (i + 1) % 3, (j + 1) % 3, (i + 2) % 3, (j + 2) % 3, (i + 1) % 3, (j + 2) % 3,
                        (i + 2) % 3, (j + 1) % 3);
}

}  // namespace

// (x) -> the determinant of x
void DET() {
  const int base = native_enter(1);
  MatrixShape shape;
  if (!read_matrix_shape(slot_value(base), shape)) {
    return_error(base, NotMatrix);
    return;
  }
  if (shape.rows != shape.columns) {
    return_error(base, NotSquare);
    return;
  }
  if (holds_matrix_or_relation(slot_value(base))) {
    return_error(base, IncorrectParameter);
    return;
  }
  push_determinant_value(base, shape.rows);
  PREFIX();
  native_return(base, LPOP());
}

// (x) -> the inverse of x: the reciprocal of a 1 × 1 element; for 2 × 2
// the swapped diagonal and the negated other elements over d; for 3 × 3
// the transposed matrix of the cofactors times 1/d.
void INVERSE() {
  // Slots: x, then its determinant and the determinant's reciprocal.
  const int base = native_enter(1, 2);
  const int determinant = base + 1, reciprocal = base + 2;
  MatrixShape shape;
  if (!read_matrix_shape(slot_value(base), shape)) {
    return_error(base, NotMatrix);
    return;
  }
  if (shape.rows != shape.columns || holds_matrix_or_relation(slot_value(base))) {
    return_error(base, NoInverse);
    return;
  }
  push_determinant_value(base, shape.rows);
  slot_ref(determinant) = LPOP();
  if (slot_value(determinant) == small_int(0)) {
    return_error(base, NoInverse);
    return;
  }
  LPUSH(small_int(1));
  LPUSH(slot_value(determinant));
  QUOT();
  slot_ref(reciprocal) = LPOP();
  const int n = shape.rows;
  return_matrix_of(base, shape, [&](int k) {
    const int i = k / n, j = k % n;
    if (n == 1) {
      LPUSH(slot_value(reciprocal));
    } else if (n == 2) {
      // a22, -a12, -a21, a11 over d: the diagonal swapped, the rest negated
      if (i == j) {
        push_element_value(base, shape.index(1 - i, 1 - j));
      } else {
        push_element_value(base, k);
        NEG();
      }
      LPUSH(slot_value(determinant));
      QUOT();
    } else {
      push_cofactor(base, j, i);
      LPUSH(slot_value(reciprocal));
      PROD();
    }
    PREFIX();
  });
}

// (x) -> the transpose of x
void TRANSPOSE() {
  const int base = native_enter(1);
  MatrixShape shape;
  if (!read_matrix_shape(slot_value(base), shape)) {
    return_error(base, NotMatrix);
    return;
  }
  if (shape.columns > MatrixMaxRows) {
    return_error(base, TransposeTooLarge);
    return;
  }
  const MatrixShape transposed{shape.columns, shape.rows};
  return_matrix_of(base, transposed, [&](int k) {
    const int j = k / shape.rows, i = k % shape.rows;
    LPUSH(matrix_element(slot_value(base), shape.index(i, j)));
  });
}

// (x) -> the sum of x's diagonal
void MATRIX_TRACE() {
  const int base = native_enter(1);
  MatrixShape shape;
  if (!read_matrix_shape(slot_value(base), shape)) {
    return_error(base, NotMatrix);
    return;
  }
  if (matrix_element_holds(slot_value(base), id::MAT)) {
    return_error(base, IncorrectParameter);
    return;
  }
  if (shape.rows != shape.columns) {
    return_error(base, NotSquare);
    return;
  }
  for (int i = 0; i < shape.rows; ++i) {
    push_element_value(base, shape.index(i, i));
    if (i > 0) SUM();
  }
  PREFIX();
  native_return(base, LPOP());
}
