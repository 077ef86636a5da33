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

// Pushes the value of a(r1, c1) · a(r2, c2) − a(r3, c3) · a(r4, c4).
void push_cross_difference(const MatrixView& m, int r1, int c1, int r2, int c2, int r3, int c3, int r4, int c4) {
  push_element_value(m.at(r1, c1));
  push_element_value(m.at(r2, c2));
  PROD();
  push_element_value(m.at(r3, c3));
  push_element_value(m.at(r4, c4));
  PROD();
  DIF();
}

// Pushes the value of the sum of the three products along the diagonals
// of Sarrus' rule: rows 0, 1, 2 (or 2, 1, 0 for the anti-diagonals) at
// the columns s, s + 1, s + 2 taken mod 3, for s = 0, 1, 2.
void push_diagonal_sum(const MatrixView& m, bool anti) {
  for (int s = 0; s < 3; ++s) {
    for (int j = 0; j < 3; ++j) {
      push_element_value(m.at(anti ? 2 - j : j, (s + j) % 3));
      if (j > 0) PROD();
    }
    if (s > 0) SUM();
  }
}

// The determinant of a square matrix of small integers.
long integer_determinant(const MatrixView& m) {
  auto a = [&](int i, int j) { return element_integer(m, i, j); };
  if (m.shape.rows == 1) return a(0, 0);
  if (m.shape.rows == 2) return a(0, 0) * a(1, 1) - a(1, 0) * a(0, 1);
  long total = 0;
  for (int s = 0; s < 3; ++s) {
    total += a(0, s) * a(1, (s + 1) % 3) * a(2, (s + 2) % 3);
    total -= a(2, s) * a(1, (s + 1) % 3) * a(0, (s + 2) % 3);
  }
  return total;
}

// Pushes the canonical value of the determinant of the square matrix.
void push_determinant_value(const MatrixView& m) {
  if (small_integer_elements(m)) {
    LPUSH(make_integer(integer_determinant(m)));
  } else if (m.shape.rows == 1) {
    push_element_value(m.at(0));
  } else if (m.shape.rows == 2) {
    push_cross_difference(m, 0, 0, 1, 1, 1, 0, 0, 1);
  } else {
    push_diagonal_sum(m, false);
    push_diagonal_sum(m, true);
    DIF();
  }
}

// Whether the matrix has an element holding a matrix or a relation, which
// the determinant cannot multiply out.
bool holds_matrix_or_relation(const MatrixView& m) {
  return matrix_element_holds(m, id::MAT) || matrix_element_holds(m, id::SENTENCE);
}

// Pushes the value of the cofactor of element (i, j) of a 3 × 3 matrix by
// the cyclic rule, rows and columns counted from 0.
void push_cofactor(const MatrixView& m, int i, int j) {
  push_cross_difference(m, (i + 1) % 3, (j + 1) % 3, (i + 2) % 3, (j + 2) % 3, (i + 1) % 3, (j + 2) % 3,
                        (i + 2) % 3, (j + 1) % 3);
}

}  // namespace

// (x) -> the determinant of x
void DET() {
  const int base = native_enter(1);
  MatrixView m;
  if (!matrix_argument(base, m)) return;
  if (m.shape.rows != m.shape.columns) {
    return_error(base, NotSquare);
    return;
  }
  if (holds_matrix_or_relation(m)) {
    return_error(base, IncorrectParameter);
    return;
  }
  push_determinant_value(m);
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
  MatrixView m;
  if (!matrix_argument(base, m)) return;
  if (m.shape.rows != m.shape.columns || holds_matrix_or_relation(m)) {
    return_error(base, NoInverse);
    return;
  }
  push_determinant_value(m);
  slot_ref(determinant) = LPOP();
  if (slot_value(determinant) == small_int(0)) {
    return_error(base, NoInverse);
    return;
  }
  LPUSH(small_int(1));
  LPUSH(slot_value(determinant));
  QUOT();
  slot_ref(reciprocal) = LPOP();
  const int n = m.shape.rows;
  return_matrix_of(base, m.shape, [&](int k) {
    const int i = k / n, j = k % n;
    if (n == 1) {
      LPUSH(slot_value(reciprocal));
    } else if (n == 2) {
      // a22, -a12, -a21, a11 over d: the diagonal swapped, the rest negated
      if (i == j) {
        push_element_value(m.at(1 - i, 1 - j));
      } else {
        push_element_value(m.at(k));
        NEG();
      }
      LPUSH(slot_value(determinant));
      QUOT();
    } else {
      push_cofactor(m, j, i);
      LPUSH(slot_value(reciprocal));
      PROD();
    }
    PREFIX();
  });
}

// (x) -> the transpose of x
void TRANSPOSE() {
  const int base = native_enter(1);
  MatrixView m;
  if (!matrix_argument(base, m)) return;
  if (m.shape.columns > MatrixMaxRows) {
    return_error(base, TransposeTooLarge);
    return;
  }
  const MatrixShape transposed{m.shape.columns, m.shape.rows};
  return_matrix_of(base, transposed, [&](int k) { LPUSH(m.at(k % m.shape.rows, k / m.shape.rows)); });
}

// (x) -> the sum of x's diagonal
void MATRIX_TRACE() {
  const int base = native_enter(1);
  MatrixView m;
  if (!matrix_argument(base, m)) return;
  if (matrix_element_holds(m, id::MAT)) {
    return_error(base, IncorrectParameter);
    return;
  }
  if (m.shape.rows != m.shape.columns) {
    return_error(base, NotSquare);
    return;
  }
  for (int i = 0; i < m.shape.rows; ++i) {
    push_element_value(m.at(i, i));
    if (i > 0) SUM();
  }
  PREFIX();
  native_return(base, LPOP());
}
