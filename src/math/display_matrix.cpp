// Matrices in brackets: (MAT (QUOTE (m n e11 … emn))), elements in row
// order, each column as wide as its widest element plus 8, elements right-
// aligned, rows 4 pixels apart, the brackets as high as the whole.
#include <algorithm>

#include "lisp/stores.h"
#include "math/display.h"
#include "math/display_layout.h"
#include "screen/lines.h"

namespace {

using namespace display;

// The shape of a matrix form: its dimensions and the list of its elements.
struct MatrixShape {
  int rows, columns;
  LispValue elements;
};

// Reads the dimensions of a matrix form. A form whose dimensions are not
// positive small integers, or whose element count is not rows times
// columns, is no matrix to show (it draws nothing, like an unknown form).
bool read_shape(LispValue mat, MatrixShape& shape) {
  LispValue data = quoted_payload(mat);
  LispValue rows = looked_through(element_at(data, 0));
  LispValue columns = looked_through(element_at(data, 1));
  if (!is_small_int(rows) || !is_small_int(columns)) return false;
  shape.rows = small_int_value(rows);
  shape.columns = small_int_value(columns);
  if (shape.rows < 1 || shape.columns < 1) return false;
  // Dimensions are looked through, so the data list is read again.
  shape.elements = cdr_or_nil(cdr_or_nil(quoted_payload(mat)));
  int count = 0;
  for (LispValue rest = shape.elements; is_pair(rest) && count <= ListWalkLimit; rest = cdr_of(rest)) ++count;
  return count == shape.rows * shape.columns;
}

// Element (row, column), both counted from 0.
LispValue element_of(const MatrixShape& shape, int row, int column) {
  return element_at(shape.elements, row * shape.columns + column);
}

// The width of the widest element of a column.
int column_width(const MatrixShape& shape, int column) {
  int widest = 0;
  for (int row = 0; row < shape.rows; ++row) widest = std::max(widest, width_of(element_of(shape, row, column)));
  return widest;
}

// The box of one row of elements side by side.
Box row_of(const MatrixShape& shape, int row) {
  int raise = 0, below = 0;
  for (int column = 0; column < shape.columns; ++column) {
    Box item = box_of(element_of(shape, row, column));
    raise = column == 0 ? item.raise : std::max(raise, item.raise);
    below = column == 0 ? item.height - item.raise : std::max(below, item.height - item.raise);
  }
  return {raise + below, raise};
}

// The total height: the rows and the 4-pixel gaps between them.
int matrix_height(const MatrixShape& shape) {
  int height = 4 * (shape.rows - 1);
  for (int row = 0; row < shape.rows; ++row) height += row_of(shape, row).height;
  return height;
}

}  // namespace

namespace display {

int matrix_width(LispValue mat) {
  MatrixShape shape;
  if (!read_shape(mat, shape)) return 0;
  int width = 0;
  for (int column = 0; column < shape.columns; ++column) width += column_width(shape, column) + 8;
  return width;
}

Box matrix_box(LispValue mat) {
  MatrixShape shape;
  if (!read_shape(mat, shape)) return AtomBox;
  int height = matrix_height(shape);
  return {height, (height - 10) / 2};
}

void draw_matrix(GraphicsContext& context, LispValue mat) {
  MatrixShape shape;
  if (!read_shape(mat, shape)) return;
  int x0 = context.cursor_x, y0 = context.cursor_y;
  int height = matrix_height(shape);
  int matrix_top = y0 + (height - 10) / 2;

  set_pen(context, x0 + 3, matrix_top);
  line_by(context, -2, 0);
  line_by(context, 0, 1 - height);
  line_by(context, 2, 0);

  int top = matrix_top;
  int right = x0 + 4;
  for (int row = 0; row < shape.rows; ++row) {
    Box row_box = row_of(shape, row);
    int reference_y = top - row_box.raise;
    int column_start = x0 + 4;
    for (int column = 0; column < shape.columns; ++column) {
      int width = column_width(shape, column);
      LispValue element = element_of(shape, row, column);
      move_cursor(context, column_start + width - width_of(element), reference_y);
      draw_form(context, element_of(shape, row, column));
      right = context.cursor_x;
      column_start += width + 8;
    }
    top -= row_box.height + 4;
  }

  set_pen(context, right, matrix_top);
  line_by(context, 2, 0);
  line_by(context, 0, 1 - height);
  line_by(context, -2, 0);
  move_cursor(context, right + 4, y0);
}

}  // namespace display
