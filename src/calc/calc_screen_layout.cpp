// WSAVE and WRESTORE: the layout save area of the calculator's windows and
// their graph state.
#include <array>
#include <cstring>

#include "calc/calc_screen.h"
#include "calc/calc_screen_internal.h"
#include "graph/graph_state.h"
#include "lisp/identifiers.h"
#include "lisp/native.h"
#include "lisp/stores.h"
#include "screen/frame_buffer.h"

namespace {

// The longest axis label text the save area keeps.
constexpr int SavedLabelLimit = 30;
constexpr int SavedWindowLimit = 32;

struct SavedFrame {
  int left, top, right, bottom;
};

struct LayoutSaveArea {
  SavedFrame expression, text, graph;
  GraphState graph_state;
  LispValue horizontal_axis, vertical_axis;
  std::array<char, SavedLabelLimit + 1> horizontal_label, vertical_label;
  // The windows on the screen, bottom first (the main window left out).
  std::array<Window*, SavedWindowLimit> shown;
  int shown_count;
};

// The outer rectangle of a window.
SavedFrame frame_of(const Window& window) {
  return {window.frame_left, window.frame_top, window.frame_right, window.frame_bottom};
}

// The layout the calculator starts with: E and F shown, T not, the default
// graph state with axes x and y labelled "x" and "y".
LayoutSaveArea default_layout() {
  LayoutSaveArea area{};
  area.expression = {0, 199, 319, 24};
  area.graph = {168, 199, 319, 72};
  area.text = {20, 59, 299, 30};
  GraphState& state = area.graph_state;
  set_default_graph_limits(state);
  // The graph window's clip at its default frame.
  set_graph_frame(state, 169, 198, 318, 73);
  state.tick_gap = DefaultTickGap;
  state.axes_on = state.hlabel_on = state.vlabel_on = true;
  area.horizontal_axis = id::ch('x');
  area.vertical_axis = id::ch('y');
  area.horizontal_label = {'x', '\0'};
  area.vertical_label = {'y', '\0'};
  area.shown[0] = &ExpressionWindow;
  area.shown[1] = &GraphingWindow;
  area.shown_count = 2;
  return area;
}

LayoutSaveArea SavedLayout = default_layout();

// Re-creates the window with its saved frame, closed.
void reset_frame(Window& window, const SavedFrame& frame) {
  calc_screen::close_calculator_window(window);
  set_window_rectangle(window, frame.left, frame.top, frame.right, frame.bottom);
}

// E, F or T.
bool is_calculator_window(const Window* window) {
  return window == &ExpressionWindow || window == &GraphingWindow || window == &TextWindow;
}

}  // namespace

// As at program start.
void reset_saved_layout() { SavedLayout = default_layout(); }

// Only the windows open now are listed as shown.
void WSAVE() {
  const int base = native_enter(1);
  SavedLayout.expression = frame_of(ExpressionWindow);
  SavedLayout.text = frame_of(TextWindow);
  SavedLayout.graph = frame_of(GraphingWindow);
  SavedLayout.graph_state = CalculatorGraphState;
  SavedLayout.horizontal_axis = horizontal_axis_variable();
  SavedLayout.vertical_axis = vertical_axis_variable();
  calc_screen::copy_text(value_cell(id::HORIZONTAL_LABEL), SavedLayout.horizontal_label.data(), SavedLabelLimit + 1);
  calc_screen::copy_text(value_cell(id::VERTICAL_LABEL), SavedLayout.vertical_label.data(), SavedLabelLimit + 1);
  SavedLayout.shown_count = 0;
  for (int i = 1; i < window_list_count() && SavedLayout.shown_count < SavedWindowLimit; ++i) {
    Window* window = window_list_entry(i);
    if (window->open) SavedLayout.shown[SavedLayout.shown_count++] = window;
  }
  native_return(base, NIL);
}

// The command form of restore_calculator_windows.
void WRESTORE() {
  const int base = native_enter(1);
  restore_calculator_windows();
  native_return(base, NIL);
}

// Everything is composed off-screen; the key mask is the caller's again
// afterwards.
void restore_calculator_windows() {
  const std::uint32_t saved_mask = calc_screen::key_mask();
  begin_off_screen_composition();
  reset_frame(TextWindow, SavedLayout.text);
  FClosed = false;
  reset_frame(GraphingWindow, SavedLayout.graph);
  CalculatorGraphState = SavedLayout.graph_state;
  value_cell(id::HORIZONTAL_AXIS) = SavedLayout.horizontal_axis;
  value_cell(id::VERTICAL_AXIS) = SavedLayout.vertical_axis;
  value_cell(id::HORIZONTAL_LABEL) = make_text(SavedLayout.horizontal_label.data());
  value_cell(id::VERTICAL_LABEL) = make_text(SavedLayout.vertical_label.data());
  value_cell(id::GRAF_HISTORY) = NIL;
  EClosed = false;
  reset_frame(ExpressionWindow, SavedLayout.expression);
  ShownFlags.fill(0);
  // The shown windows again, in their saved order; windows of others are
  // only raised when they are still open.
  for (int i = 0; i < SavedLayout.shown_count; ++i) {
    Window* window = SavedLayout.shown[i];
    if (is_calculator_window(window)) {
      calc_screen::show_window(*window);
    } else if (window->open) {
      raise_window(*window);
    }
  }
  show_off_screen_composition();
  calc_screen::set_key_mask(saved_mask);
}
