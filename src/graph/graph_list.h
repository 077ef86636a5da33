// The list of graphed equations, GRAF_HISTORY: each item (colour expression
// count), newest first, at most GraphListLimit of them, so that the F
// window can be drawn again under new limits. Recording an equation draws
// it; replaying draws every item again, oldest first, each in its own
// colour.
#pragma once

#include "lisp/value.h"
#include "screen/windows.h"

// The most items GRAF_HISTORY keeps.
inline constexpr int GraphListLimit = 11;

// Puts (drawing colour, expression, count) at the front of GRAF_HISTORY and
// drops what lies beyond its first GraphListLimit items. `expression` must
// be reachable from the roots (it is pushed before anything allocates).
void record_graph_item(LispValue expression, int count);

// Draws an equation (SENTENCE EQC lhs rhs) in `window` as GRAPH draws it:
// with the vertical variable on the left, slot 3 becomes (T, rhs) plotted
// over [xmin, xmax]; otherwise (rhs, T) over [ymin, ymax]. Slot 3 is
// emptied afterwards, also when the plot is abandoned. Anything but an
// equation draws nothing. Reachability as for record_graph_item.
void draw_graph_equation(Window& window, LispValue equation, int count);

// Records the equation in GRAF_HISTORY and draws it in the F window.
void graph_equation(LispValue equation, int count);

// Draws every item of GRAF_HISTORY in `window`, oldest first, each in the
// colour it was graphed in; the window's drawing colour comes back
// afterwards, also when a plot is abandoned. Abandoned items stay listed.
void replay_graphs(Window& window);
