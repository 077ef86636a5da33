// The interpreter's state and its resets.
#include "lessons/interpreter_state.h"

#include <algorithm>
#include <cstdio>

#include "graph/graph_state.h"

// The full reset zeroes both globals, sets the start values that are not zero and ends with the
// member reset, which also rebuilds the number format's text; run alone, the member reset leaves
// marked rows, feedback box and timer start untouched.
std::array<EntryTable, EntryTableCount> EntryTables{};
InterpreterState Interpreter{};

namespace {

// Until lesson code places it: the strip above the key guides, dark on
// light.
constexpr FeedbackBox StartFeedbackBox = {0, 41, 319, 12, 0, 3};

}  // namespace

void set_number_format(int width, int decimals) {
  NumberFormat& format = Interpreter.number_format;
  format.width = width;
  format.decimals = std::max(decimals, 0);
  if (format.decimals == 0) {
    std::snprintf(format.text, sizeof format.text, "%%%d.0f", format.width);
  } else {
    // The field has room for the point and decimals too: width 4 with 3 decimals gives 4 + 3 + 1 =
    // 8, so "%#8.3f".
    std::snprintf(format.text, sizeof format.text, "%%#%d.%df", format.width + format.decimals + 1, format.decimals);
  }
}

void reset_interpreter_for_member() {
  for (EntryTable& table : EntryTables) table.count = 0;
  set_number_format(StartNumberWidth, StartNumberDecimals);
  Interpreter.answer_rules = 0;
  LessonGraphState = lesson_graph_start_state();
}

void reset_interpreter() {
  EntryTables = {};
  Interpreter = InterpreterState{};
  Interpreter.marked_rows.fill(MarkedRowStart);
  Interpreter.feedback = StartFeedbackBox;
  reset_interpreter_for_member();
}
