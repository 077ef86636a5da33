// The common start of the calculator fixtures: a fresh LISP machine with the
// engine's natives, a blank screen, fresh windows, graph states, history and
// save areas, and the calculator running.
#pragma once

#include <algorithm>

#include "calc/calc_screen.h"
#include "graph/graph_state.h"
#include "lisp/identifiers.h"
#include "lisp/machine_flags.h"
#include "lisp/stores.h"
#include "math/engine_natives.h"
#include "platform/bios.h"
#include "platform/callouts.h"
#include "platform/keyguide_service.h"
#include "screen/frame_buffer.h"
#include "screen/keyboard.h"
#include "screen/windows.h"

inline void reset_calculator_for_test() {
  lisp_initialise();
  bind_engine_natives();
  std::fill(CgaMemory.begin(), CgaMemory.end(), 0);
  reset_drawing_target();
  attach_window_memory(nullptr);
  reset_key_guide_service();
  reset_callouts();
  reset_windows();
  reset_graph_states();
  reset_axis_variables();
  reset_saved_layout();
  reset_calc_screen_state();
  install_calc_screen_callouts();
  for (int k = 1; k < HistoryPositions; ++k) value_cell(history_identifier(k)) = NIL;
  HistoryCount = 0;
  value_cell(id::DISPLAY) = small_int(0);
  value_cell(id::INTCONST) = id::ch('C');
  InCalculator = true;
  DeferRunning = false;
  BreakFlag = false;
}
