// Matrix forms as the matrix commands and the element-wise arithmetic read
// and build them: (MAT (QUOTE (r c e11 ... erc))), elements in row order.
//
// A matrix form counts as a matrix only when it is well formed: r an
// integer from 1 to 3, c one from 1 to 4, and exactly r·c elements on a
// proper list. Forms from lesson data or the LISP console may be anything;
// whatever fails the check is "not a matrix" for every command and a plain
// prefix form for the arithmetic, and nothing reads past its list.
#pragma once

#include "lisp/native.h"
#include "lisp/value.h"
#include "lisp/value_stack.h"
#include "math/forms.h"

inline constexpr int MatrixMaxRows = 3;
inline constexpr int MatrixMaxColumns = 4;

struct MatrixShape {
  int rows = 0;
  int columns = 0;
  int count() const { return rows * columns; }
  // The position in row order of element (row, column), both from 0.
  int index(int row, int column) const { return row * columns + column; }
  bool operator==(const MatrixShape&) const = default;
};

// Whether x is a well-formed matrix form; its dimensions go into `shape`.
bool read_matrix_shape(LispValue x, MatrixShape& shape);

// Element `index` (row order, from 0) of a well-formed matrix form.
LispValue matrix_element(LispValue x, int index);

// Whether any element of the well-formed matrix form x contains a form
// headed by `head`.
bool matrix_element_holds(LispValue x, LispValue head);

// Replaces the shape.count() elements on top of the ValueStack (the first
// in row order deepest) by the matrix form of that shape.
void build_matrix_from_top(const MatrixShape& shape);

// Pushes the canonical value of element `index` of the matrix form in
// ValueStack slot `matrix_slot`: the element evaluated, as the arithmetic
// wants its operands.
void push_element_value(int matrix_slot, int index);

// Leaves the frame at `base` with the matrix of `shape` whose element k (row
// order) is what push_element(k) pushes.
template <class PushElement>
void return_matrix_of(int base, const MatrixShape& shape, PushElement push_element) {
  for (int k = 0; k < shape.count(); ++k) push_element(k);
  build_matrix_from_top(shape);
  native_return(base, LPOP());
}

// Messages of the matrix commands.
namespace matrix_messages {
inline constexpr int RowMissing = 120;          // "Row does not exist."
inline constexpr int CurrentNotMatrix = 130;    // "Current expression is not a matrix."
inline constexpr int TooLarge = 135;            // "Matrix can have 3 rows and 4 columns."
inline constexpr int ElementMissing = 142;      // "Row/column does not exist."
inline constexpr int NoInverse = 150;           // "Inverse not defined."
inline constexpr int NotMatrix = 159;           // "Expression is not a matrix."
inline constexpr int NotSquare = 160;           // "Expression is not a square matrix."
inline constexpr int TransposeTooLarge = 179;   // "Transpose of this matrix is too big."
inline constexpr int IncorrectParameter = 203;  // "Incorrect parameter."
}  // namespace matrix_messages
