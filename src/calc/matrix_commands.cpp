// The commands that create and fill a matrix (MATRIX, ROW, ELEMENT,
// GETELEMENT) and the row operations (EXROW, MULROW, ADDROW). Each builds a
// new matrix form; the row operations simplify the elements they compute.
#include <cmath>

#include "calc/algebra_support.h"
#include "calc/dispatch.h"
#include "calc/matrices.h"
#include "calc/matrix_forms.h"
#include "lisp/eval.h"
#include "lisp/identifiers.h"
#include "lisp/native.h"
#include "lisp/stores.h"
#include "lisp/value_stack.h"
#include "math/forms.h"
#include "math/lexer.h"
#include "math/numeric.h"
#include "math/simplifier.h"

using namespace matrix_messages;
using algebra::integer_in_range;
using algebra::put_in_stored_values;
using algebra::return_error;

namespace {

// A typed index from 1 to `most`, turned into one counted from 0; false
// for anything else.
bool typed_index(int slot, int most, int& index) {
  long value = 0;
  if (!integer_in_range(slot_value(slot), 1, most, value)) return false;
  index = static_cast<int>(value) - 1;
  return true;
}

// Puts the stored values into the parameters in slots first .. first+count-1.
void put_in_parameters(int first, int count) {
  for (int i = 0; i < count; ++i) put_in_stored_values(first + i);
}

// Reads the current matrix, the first argument of the frame at `base`, and
// the typed row and column in the next two slots; reports 159 or 142 and
// leaves the frame with NIL when they do not fit.
bool matrix_and_element(int base, MatrixView& m, int& row, int& column) {
  if (!matrix_argument(base, m)) return false;
  if (typed_index(base + 1, m.shape.rows, row) && typed_index(base + 2, m.shape.columns, column)) return true;
  return_error(base, ElementMissing);
  return false;
}

// Reads the current matrix and the typed row numbers in the slots
// `first` and `second` (the same slot for one row); reports 159 or 120 and
// leaves the frame at `base` with NIL when they do not fit.
bool matrix_and_rows(int base, MatrixView& m, int first, int second, int& i, int& j) {
  if (!matrix_argument(base, m)) return false;
  if (typed_index(first, m.shape.rows, i) && typed_index(second, m.shape.rows, j)) return true;
  return_error(base, RowMissing);
  return false;
}

// Pushes the prefix form of k · a (+ b), with k the canonical value in
// `factor_slot`; without an addend (NIL) just k · a.
void push_row_combination(int factor_slot, LispValue a, LispValue b) {
  LPUSH(slot_value(factor_slot));
  push_element_value(a);
  PROD();
  if (b != NIL) {
    push_element_value(b);
    SUM();
  }
  PREFIX();
}

// Evaluates the value in `slot` in place.
void evaluate_in_place(int slot) {
  LPUSH(slot_value(slot));
  EVAL();
  slot_ref(slot) = LPOP();
}

}  // namespace

// (x r c) -> the r × c matrix of zeros
void MATRIX() {
  const int base = native_enter(3);
  put_in_parameters(base + 1, 2);
  long rows = 0, columns = 0;
  if (!integer_in_range(slot_value(base + 1), 1, MatrixMaxRows, rows) ||
      !integer_in_range(slot_value(base + 2), 1, MatrixMaxColumns, columns)) {
    return_error(base, TooLarge);
    return;
  }
  const MatrixShape shape{static_cast<int>(rows), static_cast<int>(columns)};
  return_matrix_of(base, shape, [](int) { LPUSH(small_int(0)); });
}

// (text) -> the current matrix with row i replaced. The row number is
// evaluated numerically and truncated; exactly one expression per column
// must follow it.
void ROW() {
  const int base = native_enter(1, 1);
  const int matrix = base + 1;
  slot_ref(matrix) = value_cell(id::DISPLAY);
  MatrixView m;
  if (!read_matrix(slot_value(matrix), m)) {
    return_error(base, CurrentNotMatrix);
    return;
  }
  lexer_start(base, 0);
  ParamMode = true;
  if (!read_next_parameter()) {
    return_error(base, RowMissing);
    return;
  }
  put_in_stored_values(StackTop);
  const double number = numeric_value(slot_value(StackTop));
  LPOP();
  // Truncation leaves 1 .. r exactly for the values from 1 up to below r + 1.
  if (value_failed(number) || !(number >= 1.0 && number < m.shape.rows + 1.0)) {
    return_error(base, RowMissing);
    return;
  }
  const int row = static_cast<int>(std::trunc(number)) - 1;
  const int first = StackTop + 1;
  int count = 0;
  while (read_next_parameter()) {
    // Only as many as fit are kept; the count still sees every one.
    if (count < m.shape.columns) {
      put_in_stored_values(StackTop);
    } else {
      LPOP();
    }
    ++count;
  }
  if (count != m.shape.columns) {
    return_error(base, IncorrectParameter);
    return;
  }
  return_matrix_of(base, m.shape, [&](int k) {
    const bool replaced = k / m.shape.columns == row;
    LPUSH(replaced ? slot_value(first + k % m.shape.columns) : m.at(k));
  });
}

// (x i j v) -> x with element (i, j) set to v
void ELEM() {
  const int base = native_enter(4);
  put_in_parameters(base + 1, 3);
  MatrixView m;
  int row = 0, column = 0;
  if (!matrix_and_element(base, m, row, column)) return;
  const int changed = m.shape.index(row, column);
  return_matrix_of(base, m.shape, [&](int k) { LPUSH(k == changed ? slot_value(base + 3) : m.at(k)); });
}

// (x i j) -> element (i, j) of x
void SELECT() {
  const int base = native_enter(3);
  put_in_parameters(base + 1, 2);
  MatrixView m;
  int row = 0, column = 0;
  if (!matrix_and_element(base, m, row, column)) return;
  native_return(base, m.at(row, column));
}

// (x i j) -> x with rows i and j exchanged
void EXROW() {
  const int base = native_enter(3);
  put_in_parameters(base + 1, 2);
  MatrixView m;
  int i = 0, j = 0;
  if (!matrix_and_rows(base, m, base + 1, base + 2, i, j)) return;
  return_matrix_of(base, m.shape, [&](int k) {
    const int row = k / m.shape.columns, column = k % m.shape.columns;
    LPUSH(m.at(row == i ? j : row == j ? i : row, column));
  });
}

// (x i k) -> x with row i multiplied by k
void MULROW() {
  const int base = native_enter(3);
  put_in_parameters(base + 1, 2);
  MatrixView m;
  int i = 0;
  if (!matrix_and_rows(base, m, base + 1, base + 1, i, i)) return;
  evaluate_in_place(base + 2);
  return_matrix_of(base, m.shape, [&](int k) {
    if (k / m.shape.columns == i) {
      push_row_combination(base + 2, m.at(k), NIL);
    } else {
      LPUSH(m.at(k));
    }
  });
}

// (x k i j) -> x with row j replaced by k · row i + row j
void ADDROW() {
  const int base = native_enter(4);
  put_in_parameters(base + 1, 3);
  MatrixView m;
  int i = 0, j = 0;
  if (!matrix_and_rows(base, m, base + 2, base + 3, i, j)) return;
  evaluate_in_place(base + 1);
  return_matrix_of(base, m.shape, [&](int k) {
    if (k / m.shape.columns == j) {
      push_row_combination(base + 1, m.at(i, k % m.shape.columns), m.at(k));
    } else {
      LPUSH(m.at(k));
    }
  });
}
