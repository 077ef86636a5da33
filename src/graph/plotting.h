// Plotting one plot slot: the pair of lesson variables FNXk, FNYk, one of
// them the identifier T (the plotting parameter itself) and the other a
// function of one variable, drawn with the adaptive sampler over a
// parameter interval in the graph area in force (CurrentGraphState). The
// calculator's GRAPH fills slot 3; lesson code fills slots 0 to 2 and plots
// them on its own area.
#pragma once

#include "screen/windows.h"

// The plot slots, 0 to 3.
inline constexpr int PlotSlotCount = 4;
// The slot GRAPH fills.
inline constexpr int GraphSlot = 3;

// Set for the whole of a plot: the graph hot keys refuse while it is set.
extern bool GraphBeingDrawn;
// The graphed flag: set whenever a plot draws a point. GRAPH clears it and
// reads it afterwards.
extern bool GraphPointDrawn;

// Plots slot `slot` (0 to 3) over [a, b] (either order) with `count`
// steps, in `window`'s drawing colour, clipped to the frame of the area in
// force:
// - first a saved whole screen that is not on display is put back;
// - both members are read with GET_SUBST and evaluated once (their first
//   variable at 0.0); a member the numeric walk has no rule for, or a slot
//   with no member T, is error 139, reported; in the calculator the
//   command is abandoned (the throw to SMERROR), elsewhere nothing is drawn;
// - a slot number outside 0..3, an interval that is empty or not finite, a
//   dependent range that is 0 or not finite draw nothing;
// - a Ctrl-Break during the plot goes to the break poll: in the calculator
//   the student may abandon the command there, leaving what was drawn;
//   elsewhere the plot ends at once.
// GraphBeingDrawn, the window's drawing context and, on a throw, any
// off-screen composition the throw leaves are put right on every way out.
void plot_slot(Window& window, int slot, int count, double a, double b);
