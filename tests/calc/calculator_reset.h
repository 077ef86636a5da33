// The common start of the calculator fixtures: a fresh LISP machine with the
// engine's natives, a blank screen, fresh windows, graph states, history and
// save areas, and the calculator running.
#pragma once

#include <string>

#include "calc/calc_screen.h"
#include "graph/graph_test_reset.h"
#include "lisp/identifiers.h"
#include "lisp/machine_flags.h"
#include "lisp/stores.h"
#include "lisp/value_stack.h"
#include "math/engine_natives.h"
#include "math/lexer.h"
#include "math/parser.h"
#include "platform/bios.h"
#include "platform/callouts.h"
#include "platform/keyguide_service.h"
#include "screen/frame_buffer.h"
#include "screen/keyboard.h"
#include "screen/windows.h"

inline void reset_calculator_for_test() {
  lisp_initialise();
  bind_engine_natives();
  reset_screen_and_graphs_for_test();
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

// The common end of the calculator fixtures.
inline void finish_calculator_test() {
  InCalculator = false;
  reset_graph_states();
  reset_drawing_target();
  reset_callouts();
}

// The prefix form of typed mathematics, left on the ValueStack.
inline LispValue parsed_expression(const std::string& typed) {
  ParamMode = false;
  LPUSH(make_text(typed.c_str()));
  PARSE_EXPRESSION();
  return element(0);
}
