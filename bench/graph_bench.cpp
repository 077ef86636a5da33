// GRAPH in an F window as large as the area above the command line, under
// the default limits and sample count: a sine (102 evaluations, no
// refinement) and a rational function with two poles (refined at both).
// Each benchmark reports its evaluations per graph, counted in one plot
// before the timing. bench/compare_graph.py runs Maxima's plot2d and
// SymPy's plot on the same functions beside it.
#include <benchmark/benchmark.h>

#include <string>

#include "graph/graph_commands.h"
#include "graph/graph_state.h"
#include "lisp/identifiers.h"
#include "lisp/machine_flags.h"
#include "lisp/stores.h"
#include "lisp/value_stack.h"
#include "math/engine_natives.h"
#include "math/lexer.h"
#include "math/parser.h"
#include "platform/callouts.h"
#include "screen/frame_buffer.h"
#include "screen/keyboard.h"
#include "screen/windows.h"

namespace {

// The graph window over the whole area above the command line.
constexpr int FrameLeft = 0, FrameTop = 199, FrameRight = 319, FrameBottom = 24;

// The calculator's state with a fresh, large F in front and the equation
// current.
void start_graphing(const std::string& equation) {
  lisp_initialise();
  bind_engine_natives();
  reset_windows();
  reset_graph_states();
  reset_axis_variables();
  reset_drawing_target();
  InCalculator = true;
  ParamMode = false;
  value_cell(id::EXPAND) = id::YES;
  value_cell(id::REDUCE) = id::YES;
  value_cell(id::DEGREES) = NIL;
  set_window_rectangle(GraphWindow, FrameLeft, FrameTop, FrameRight, FrameBottom);
  take_graph_window_frame();
  select_calculator_graph_state();
  set_default_graph_limits(CalculatorGraphState);
  open_window(GraphWindow);
  LPUSH(make_text(equation.c_str()));
  PARSE_EXPRESSION();
  value_cell(id::DISPLAY) = LPOP();
}

// GRAPH with no parameter, as the command line gives it.
void graph_once() {
  LPUSH(make_text(""));
  GRAPHIT();
  LPOP();
}

// Evaluations of one graph: with Ctrl-Break pending and a break poll that
// leaves it so, the plot polls twice a sample (the sampler and the numeric
// walk) and twice for its check of the members.
int evaluations_of_one_graph() {
  static int polls = 0;
  polls = 0;
  callouts.poll_break = [] { ++polls; };
  BreakFlag = true;
  graph_once();
  BreakFlag = false;
  reset_callouts();
  return (polls - 2) / 2;
}

void graph_repeatedly(benchmark::State& state, const std::string& equation) {
  start_graphing(equation);
  const int evaluations = evaluations_of_one_graph();
  for (auto _ : state) {
    // The list is kept short, so that every graph costs the same.
    value_cell(id::GRAF_HISTORY) = NIL;
    graph_once();
  }
  state.counters["evaluations"] = evaluations;
  InCalculator = false;
}

void BM_GraphSine(benchmark::State& state) { graph_repeatedly(state, "y=sin(x)"); }
BENCHMARK(BM_GraphSine)->Unit(benchmark::kMicrosecond);

void BM_GraphRationalWithPoles(benchmark::State& state) { graph_repeatedly(state, "y=(x^2+1)/(x^2-4)"); }
BENCHMARK(BM_GraphRationalWithPoles)->Unit(benchmark::kMicrosecond);

}  // namespace
