// Matrix forms as the matrix commands and the element-wise arithmetic read
// and build them: (MAT (QUOTE (r c e11 ... erc))), elements in row order.
//
// A matrix form counts as a matrix only when it is well formed: r an
// integer from 1 to 3, c one from 1 to 4, and exactly r·c elements on a
// proper list. Forms from lesson data or the LISP console may be anything;
// whatever fails the check is "not a matrix" for every command and a plain
// prefix form for the arithmetic, and nothing reads past its list.
#pragma once

#include <array>
#include <cstddef>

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

// A well-formed matrix form read once: its shape and its elements in row
// order. The elements are the words of the form's own list, so they stay
// valid while the form stays reachable (in a ValueStack slot) and unchanged.
struct MatrixView {
  MatrixShape shape;
  std::array<LispValue, MatrixMaxRows * MatrixMaxColumns> elements{};
  LispValue at(int row, int column) const { return elements[static_cast<std::size_t>(shape.index(row, column))]; }
  LispValue at(int index) const { return elements[static_cast<std::size_t>(index)]; }
};

// Whether x is a well-formed matrix form; its shape and elements go into
// `view`.
bool read_matrix(LispValue x, MatrixView& view);

// Whether x is a well-formed matrix form.
inline bool is_matrix(LispValue x) {
  MatrixView view;
  return read_matrix(x, view);
}

// Whether every element is a small integer, so that sums and products of
// a few of them can be worked out in machine arithmetic: a product of
// three and a sum of six such products still fit a long.
bool small_integer_elements(const MatrixView& view);
// The value of a small-integer element.
inline long element_integer(const MatrixView& view, int row, int column) { return small_int_value(view.at(row, column)); }

// Whether any element of the matrix contains a form headed by `head`.
bool matrix_element_holds(const MatrixView& view, LispValue head);

// Replaces the shape.count() elements on top of the ValueStack (the first
// in row order deepest) by the matrix form of that shape.
void build_matrix_from_top(const MatrixShape& shape);

// Reads the matrix that is the first argument of the command's frame at
// `base`; when it is none, reports 159 "Expression is not a matrix." and
// leaves the frame with NIL.
bool matrix_argument(int base, MatrixView& view);

// Pushes the canonical value of a matrix element, as the arithmetic wants
// its operands: the element evaluated (a small integer is its own value).
void push_element_value(LispValue element);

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
