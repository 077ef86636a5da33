// The calculator's graph commands: GRAPH (GRAPHIT), the limits (LIMS,
// SCALE, ZOOM), the axis variables (AXES), the drawing colour (COLOR), the
// conic equations (CIRCLE, ELLIPSE, HYPER) and direct drawing (POINT,
// LINE, SEGMENT, FILL). They work on the F window and the graph area in
// force, which is the calculator's while it runs.
//
// Natives follow the stack convention: x is the current expression, then
// the typed parameters in order (AXES and GRAPH take the rest of the line
// as one text); comments give (arguments) -> result. A refused command
// reports its error once and leaves the limits, GRAF_HISTORY and the
// picture as they were.
#pragma once

// (text) -> NIL: graphs the current equation, with the sample count the
// text may hold; solves it for an axis variable first when neither side is
// one alone. The current expression stays.
void GRAPHIT();

// (x a b c d) -> NIL: horizontal limits a..b, vertical c..d, each pair in
// either order, within -1000000..1000000; the F window is drawn again.
void LIMS();
// (x s) -> NIL: limits -s..s on both axes (0 < s <= 10000000), axes and
// labels on.
void SCALE();
// (x f) -> NIL: all four limits times f (f > 0), within -1000000..1000000
// and each range at least 1e-9. Unset limits count as the defaults.
void ZOOM();
// (text) -> NIL: the two axis variables, letters read from the text; the
// labels become their names and the graphed equations are forgotten.
void AXES();
// (x c) -> c: the drawing colour, 0 to 3.
void COLOR();

// (x h k r) -> (x - h)^2 + (y - k)^2 = r^2.
void CIRCLE();
// (x h k a b) -> (x - h)^2/a^2 + (y - k)^2/b^2 = 1.
void ELLIPSE();
// (x h k a b) -> (x - h)^2/a^2 - (y - k)^2/b^2 = 1.
void HYPER();

// (x px py) -> NIL: a plus sign at the point.
void POINT();
// (x x1 y1 x2 y2) -> NIL: the whole line through the two points.
void LINE();
// (x x1 y1 x2 y2) -> NIL: the segment between the two points.
void SEGMENT();
// (x px py c) -> NIL: the region around the point filled with colour c.
void FILL();

// Binds the commands above to their identifiers and the replay of the
// graphed equations to the graph areas' redraw.
void bind_graph_natives();
