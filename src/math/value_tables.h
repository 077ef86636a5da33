// The lesson interpreter's value tables: five tables of 14 rows by 4
// columns of single-precision reals. Lesson code fills them (store down a
// column, along a row, one cell), deals from them and prints them; lesson
// expressions read tables 1 and 2 through TAB1 and TAB2.
#pragma once

#include <array>

inline constexpr int ValueTableCount = 5;
inline constexpr int ValueTableRows = 14;
inline constexpr int ValueTableColumns = 4;

using ValueTable = std::array<std::array<float, ValueTableColumns>, ValueTableRows>;

// Indexed [table - 1][row - 1][column - 1]; program-wide, kept between
// lesson members.
extern std::array<ValueTable, ValueTableCount> ValueTables;

// Whether table, row and column (all 1-based) address a cell.
constexpr bool value_table_cell_exists(int table, int row, int column) {
  return table >= 1 && table <= ValueTableCount && row >= 1 && row <= ValueTableRows && column >= 1 &&
         column <= ValueTableColumns;
}

// Reads the cell at 1-based table, row and column into `entry`; false (and
// `entry` untouched) when there is no such cell.
bool read_value_table(int table, int row, int column, float& entry);
// Stores `value` in the cell at 1-based table, row and column; false when
// there is no such cell, which is then left alone.
bool write_value_table(int table, int row, int column, float value);
// Sets every cell of every table to 0.
void clear_value_tables();
