// The FunctionCells of the graph commands' identifiers, and the replay of
// the graphed equations for the redraw of a graph area.
#include "graph/axes.h"
#include "graph/graph_commands.h"
#include "graph/graph_list.h"
#include "lisp/identifiers.h"
#include "lisp/stores.h"

namespace {

struct Binding {
  LispValue identifier;
  NativeFunction native;
};

constexpr Binding GraphNatives[] = {
    {id::GRAPHIT, GRAPHIT}, {id::LIMS, LIMS},       {id::SCALE, SCALE},     {id::ZOOM, ZOOM},
    {id::AXES, AXES},       {id::COLOR, COLOR},     {id::CIRCLE, CIRCLE},   {id::ELLIPSE, ELLIPSE},
    {id::HYPER, HYPER},     {id::POINT, POINT},     {id::LINE, LINE},       {id::SEGMENT, SEGMENT},
    {id::FILL, FILL},
};

}  // namespace

void bind_graph_natives() {
  for (const Binding& binding : GraphNatives) function_cell(binding.identifier) = binding.native;
  replay_graphs_hook = replay_graphs;
}
