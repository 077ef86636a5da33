// What the lesson interpreter keeps between opcodes and between runs: the
// course tables of entry points, the marked rows, the number format of
// printed table values, the feedback box, the answer-rules position, the
// problem table, the timer start, the graph viewport flag with the window
// record it saved, and the layout of the value-table columns on screen.
// The graph viewport and range themselves are the lesson's GraphState.
#pragma once

#include <array>
#include <cstdint>

#include "lessons/key_guide_mask.h"
#include "screen/windows.h"

// 42 tables of up to 39 code offsets each.
inline constexpr int EntryTableCount = 42;
inline constexpr int EntryTableCapacity = 39;

struct EntryTable {
  std::uint16_t count;
  std::array<std::uint16_t, EntryTableCapacity> entries;
};

// Filled by lesson code (opcode 25), run by lesson code (33, 89) and by the
// course navigation; every count is 0 again when a member starts.
extern std::array<EntryTable, EntryTableCount> EntryTables;

inline constexpr int MarkedRowCount = 3;
inline constexpr int MarkedRowStart = 199;

// Table values are printed with "%%%d.0f" (decimals 0) or "%%#%d.%df".
struct NumberFormat {
  int width;
  int decimals;
  char text[32];
};
inline constexpr int StartNumberWidth = 4;
inline constexpr int StartNumberDecimals = 3;

// Where and in which colours answer feedback is shown.
struct FeedbackBox {
  int left, top, right, bottom;
  int ink, paper;
};

// One column of the value table on screen, as the header (opcode 30) drew
// it: its left x, the top y of its cells and its width.
struct TableColumn {
  int x, top, width;
};
inline constexpr int TableColumnLimit = 3;
struct TableLayout {
  std::array<TableColumn, TableColumnLimit> columns;
  int column_count;
  int row_count;
};

struct InterpreterState {
  std::array<int, MarkedRowCount> marked_rows;
  NumberFormat number_format;
  FeedbackBox feedback;
  // The code offset of the answer rules; 0 for none (every answer accepted).
  int answer_rules;
  // The table the problem loop runs (opcode 125).
  int problem_table;
  // The seconds clock when opcode 119 ran.
  std::uint32_t timer_start;
  // Set by opcode 57 while the window is clipped to the graph viewport; the
  // window record as it was before.
  bool in_graph_viewport;
  Window saved_window;
  TableLayout table;
  // KeyGuideMask when opcode 107 saved the screen.
  KeyMask saved_mask;
};

extern InterpreterState Interpreter;

// The number format of width `width` and `decimals` decimals, its text
// rebuilt (decimals below 0 count as 0).
void set_number_format(int width, int decimals);

// The interpreter's part of a member start: every table count 0, the
// number format and the answer rules as at the start, and the lesson's
// graph area (viewport, range, axes, tick gap) as a member starts with it.
void reset_interpreter_for_member();
// Everything as at program start (tests, and the program's start).
void reset_interpreter();
