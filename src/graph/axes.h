// The axes of the current graph area: the lines x = 0 and y = 0, their
// tick marks at round multiples with number labels, the axis labels beside
// their ends, the default limits installed before the first drawing, and
// the redraw of a whole graph area.
#pragma once

#include "screen/windows.h"

// The colour of axes, ticks and labels, whatever the drawing colour.
inline constexpr int AxisColour = 1;
// How far a tick mark reaches to either side of its axis, in pixels.
inline constexpr int TickReach = 2;

// The distance between ticks for `range` world units over `pixels` pixels:
// the least of 10^k and 5 * 10^k (k from floor(log10 m) up) that is at
// least m, the world size of tick_gap pixels of the current area.
double tick_spacing(double range, int pixels);

// Room for the longest tick label ("%.2f" of the largest double).
inline constexpr int TickLabelSize = 320;
// Writes the tick label of `value` and answers its length: zero and
// denormals as "0"; whole numbers below 10000000 in size with "%.0f";
// others above 0.01 in size with "%.2f" without trailing zeros (nor a
// point left bare); the rest with "%.2E".
int format_tick_label(double value, char (&buffer)[TickLabelSize]);

// Draws the horizontal axis across the frame and the vertical one up it,
// both clipped to the frame, in AxisColour. When axes_on is set, tick marks
// go at the multiples of tick_spacing along each axis, labelled when
// `with_labels` is set; then the axis labels that hlabel_on and vlabel_on
// ask for are drawn. The window's colour, mode, line, pen and clip are as
// they were afterwards.
void draw_axes(Window& window, bool with_labels);
// The single axes, as draw_axes draws them (lesson code draws them apart).
void draw_horizontal_axis(Window& window, bool with_labels);
void draw_vertical_axis(Window& window, bool with_labels);

// Which axis labels draw_axis_labels draws.
inline constexpr int HorizontalLabel = 1;
inline constexpr int VerticalLabel = 2;
inline constexpr int BothLabels = 3;
// Draws the label texts (HORIZONTAL_LABEL, VERTICAL_LABEL) beside the
// right end of the horizontal axis and the top end of the vertical one in
// exclusive-or, so that drawing a drawn label again erases it. The flags
// are the callers' to keep.
void draw_axis_labels(Window& window, int which);

// Run before every drawing command: when either range is 0, installs the
// default limits, switches the axes on after FClosed, brings the window to
// the front and draws the axes afresh. Otherwise does nothing.
void ensure_graph_limits(Window& window);

// Redraws the graph window's contents: clears the frame, draws the axes
// when axes_on is set (else the axis labels the flags ask for) and replays
// the graphed items through replay_graphs_hook.
void redraw_graph_area(Window& window);

// Redraws every graphed item of the area in `window`. Filled by the
// plotting code; while empty, nothing has been graphed that could be
// replayed.
extern void (*replay_graphs_hook)(Window& window);
