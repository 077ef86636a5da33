// A blank screen with fresh windows, save areas and graph states: the common
// start of the graph and calculator fixtures (after the LISP machine's).
#pragma once

#include <algorithm>

#include "graph/graph_state.h"
#include "platform/bios.h"
#include "platform/callouts.h"
#include "platform/keyguide_service.h"
#include "screen/frame_buffer.h"
#include "screen/windows.h"

inline void reset_screen_and_graphs_for_test() {
  std::fill(CgaMemory.begin(), CgaMemory.end(), 0);
  reset_drawing_target();
  attach_window_memory(nullptr);
  reset_key_guide_service();
  reset_callouts();
  reset_windows();
  reset_graph_states();
  reset_axis_variables();
}
