// Storage and checked access of the value tables.
#include "math/value_tables.h"

std::array<ValueTable, ValueTableCount> ValueTables{};

// Reads one cell, refusing indices outside the tables.
bool read_value_table(int table, int row, int column, float& entry) {
  if (!value_table_cell_exists(table, row, column)) return false;
  entry = ValueTables[table - 1][row - 1][column - 1];
  return true;
}

// Writes one cell, refusing indices outside the tables.
bool write_value_table(int table, int row, int column, float value) {
  if (!value_table_cell_exists(table, row, column)) return false;
  ValueTables[table - 1][row - 1][column - 1] = value;
  return true;
}

// Empties every table.
void clear_value_tables() {
  for (ValueTable& table : ValueTables) {
    for (auto& row : table) row.fill(0.0f);
  }
}
