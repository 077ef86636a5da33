// The value tables: storing into them, their header and cells on screen,
// printing them with the number format, and MEMB_COL and MEMB_ROW.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>

#include "calc/lesson_variables.h"
#include "lessons/interpreter_state.h"
#include "lessons/lesson_drawing.h"
#include "lessons/opcode_routines.h"
#include "lessons/operands.h"
#include "lessons/table_natives.h"
#include "lisp/identifiers.h"
#include "lisp/native.h"
#include "lisp/value_stack.h"
#include "math/display.h"
#include "math/numeric.h"
#include "math/value_tables.h"
#include "screen/lines.h"
#include "screen/text_writer.h"

namespace {

// Cells are one text row high; a column's cells start this far below the
// reference row of its heading.
constexpr int CellHeight = 10;
constexpr int CellsBelowHeading = 12;
// A heading's box is this much wider than the heading, which stands 2
// pixels right of the box's left rule.
constexpr int HeadingBoxExtra = 3;
constexpr int HeadingInset = 2;
// The frame reaches 2 pixels above the headings' row; the rule under the
// headings runs one row above the cells.
constexpr int FrameAbove = 2;
constexpr int HeadingRule = CellsBelowHeading - 1;
// Texts of printed values are cut to this many characters.
constexpr int PrintedValueLimit = 40;

// A double as the single-precision value a table holds: beyond the range
// of float it is the largest float of its sign.
float table_value(double value) {
  if (std::isfinite(value) && std::fabs(value) > FLT_MAX) return value > 0 ? FLT_MAX : -FLT_MAX;
  return static_cast<float>(value);
}

// Where a cell is on screen, as the header laid the columns out; false for
// a column or row the header did not draw.
struct Cell {
  int left, top, width;
};
bool cell_at(int column, int row, Cell& cell) {
  const TableLayout& table = Interpreter.table;
  if (column < 1 || column > table.column_count || row < 1 || row > table.row_count) return false;
  const TableColumn& c = table.columns[static_cast<std::size_t>(column - 1)];
  cell = {c.x, c.top - CellHeight * (row - 1), c.width};
  return true;
}

// The inside of a cell, between its rules, in the window's paper.
void erase_cell(const GraphicsContext& context, int column, int row) {
  Cell cell;
  if (!cell_at(column, row, cell)) return;
  fill_rectangle_with(context, {cell.left + 1, cell.top, cell.left + cell.width - 2, cell.top - CellHeight + 1},
                      context.background, false);
}

// Writes table `table`'s value at (row, column) in the screen's cell of
// the same row and column, formatted with the number format.
void print_value(GraphicsContext& context, int table, int row, int column) {
  float value;
  Cell cell;
  if (!read_value_table(table, row, column, value) || !cell_at(column, row, cell)) return;
  char text[PrintedValueLimit + 1];
  std::snprintf(text, sizeof text, Interpreter.number_format.text, static_cast<double>(value));
  move_cursor(context, cell.left + HeadingInset, cell.top);
  write_string(context, text);
}

// (t, line, n, n values) stored from cell 1 along the line; `down` stores
// down a column. Values past the table's end are read and dropped.
void store_values(bool down) {
  const int table = read_integer_operand();
  const int line = read_integer_operand();
  const int count = read_integer_operand();
  for (int k = 1; k <= count; ++k) {
    const float value = table_value(read_real_operand());
    if (down) {
      write_value_table(table, k, line, value);
    } else {
      write_value_table(table, line, k, value);
    }
  }
}

// The evaluated value of the argument in `slot` as a small integer.
bool small_integer_argument(int slot, int& value) {
  LPUSH(slot_value(slot));
  GET_EVAL();
  const LispValue evaluated = LPOP();
  if (!is_small_int(evaluated)) return false;
  value = small_int_value(evaluated);
  return true;
}

// (value table line count): whether one of the first `count` entries of
// the line, from the last back, holds the value. The value is compared as
// the table stores it, in single precision.
void line_membership(bool column) {
  const int base = native_enter(4);
  int table = 0, line = 0, count = 0;
  bool found = false;
  const bool addressed = small_integer_argument(base + 1, table) && small_integer_argument(base + 2, line) &&
                         small_integer_argument(base + 3, count);
  const int length = column ? ValueTableRows : ValueTableColumns;
  float entry;
  if (addressed && read_value_table(table, column ? 1 : line, column ? line : 1, entry)) {
    const float wanted = table_value(numeric_value(slot_value(base)));
    for (int k = std::min(count, length); k >= 1 && !found; --k) {
      read_value_table(table, column ? k : line, column ? line : k, entry);
      found = entry == wanted;
    }
  }
  native_return(base, found ? id::YES : NIL);
}

}  // namespace

// ---- storing ---------------------------------------------------------------------------

void op_store_column(Window&) { store_values(true); }

void op_store_row(Window&) { store_values(false); }

void op_store_cell(Window&) {
  const int table = read_integer_operand();
  const int row = read_integer_operand();
  const int column = read_integer_operand();
  write_value_table(table, row, column, table_value(read_real_operand()));
}

// ---- on screen ---------------------------------------------------------------------------

// (n, h1, h2, h3): the headings side by side from the cursor, each in a box
// 3 pixels wider than itself, in a ruled frame for n rows; the third only
// when it is not NIL and has a width.
void op_table_header(Window& window) {
  const int rows = std::clamp(read_integer_operand(), 0, ValueTableRows);
  const int first = read_forms(TableColumnLimit);
  GraphicsContext& context = window.context;
  const int x = context.cursor_x, y = context.cursor_y;
  const LispValue third = slot_value(first + 2);
  const int columns = third != NIL && expr_width(third) > 0 ? TableColumnLimit : TableColumnLimit - 1;
  TableLayout& table = Interpreter.table;
  int left = x;
  for (int c = 0; c < columns; ++c) {
    const int width = expr_width(slot_value(first + c)) + HeadingBoxExtra;
    table.columns[static_cast<std::size_t>(c)] = {left, y - CellsBelowHeading, width};
    move_cursor(context, left + HeadingInset, y);
    draw_expr(context, slot_value(first + c));
    left += width;
  }
  drop_forms(first);
  table.column_count = columns;
  table.row_count = rows;

  const int right = left - 1;
  const int top = y + FrameAbove;
  const int bottom = y - CellsBelowHeading - CellHeight * rows;
  draw_outline(context, {x, top, right, bottom});
  draw_line(context, x, y - HeadingRule, right, y - HeadingRule);
  for (int c = 1; c < columns; ++c) {
    const int rule = table.columns[static_cast<std::size_t>(c)].x;
    draw_line(context, rule, top, rule, bottom);
  }
  move_cursor(context, x, y);
}

void op_erase_column(Window& window) {
  const int column = read_integer_operand();
  for (int row = 1; row <= Interpreter.table.row_count; ++row) erase_cell(window.context, column, row);
}

void op_erase_row(Window& window) {
  const int row = read_integer_operand();
  for (int column = 1; column <= Interpreter.table.column_count; ++column) erase_cell(window.context, column, row);
}

void op_erase_cell(Window& window) {
  const int column = read_integer_operand();
  erase_cell(window.context, column, read_integer_operand());
}

void op_to_cell(Window& window) {
  const int column = read_integer_operand();
  const int row = read_integer_operand();
  Cell cell;
  if (cell_at(column, row, cell)) move_cursor(window.context, cell.left + HeadingInset, cell.top);
}

// The student's input box over a cell: one cell high, its width less one.
void op_input_at_cell(Window&) {
  const int column = read_integer_operand();
  const int row = read_integer_operand();
  Cell cell;
  if (!cell_at(column, row, cell)) return;
  const int left = cell.left + 1;
  set_pen(StudentInputBox, left, cell.top);
  move_cursor(StudentInputBox, left, cell.top);
  set_clip(StudentInputBox, left, cell.top, left + cell.width - 2, cell.top - CellHeight + 1);
}

// (table, column): the column's value in each row the header drew.
void op_print_column(Window& window) {
  const int table = read_integer_operand();
  const int column = read_integer_operand();
  for (int row = 1; row <= Interpreter.table.row_count; ++row) print_value(window.context, table, row, column);
}

// (table, row): the row's value in each column the header drew.
void op_print_row(Window& window) {
  const int table = read_integer_operand();
  const int row = read_integer_operand();
  for (int column = 1; column <= Interpreter.table.column_count; ++column) {
    print_value(window.context, table, row, column);
  }
}

// ---- the number format -------------------------------------------------------------------

void op_number_width(Window&) { set_number_format(read_integer_operand(), Interpreter.number_format.decimals); }

void op_number_decimals(Window&) { set_number_format(Interpreter.number_format.width, read_integer_operand()); }

// ---- the LISP functions ------------------------------------------------------------------

void MEMB_COL() { line_membership(true); }

void MEMB_ROW() { line_membership(false); }
