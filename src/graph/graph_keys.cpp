// The dot grid and the graph tool.
#include "graph/graph_keys.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "calc/calc_screen.h"
#include "graph/axes.h"
#include "graph/graph_command_support.h"
#include "graph/graph_state.h"
#include "graph/pixel_mapping.h"
#include "graph/plotting.h"
#include "lisp/machine_flags.h"
#include "platform/callouts.h"
#include "screen/frame_buffer.h"
#include "screen/keyboard.h"
#include "screen/lines.h"
#include "screen/sound.h"
#include "screen/text_writer.h"

namespace {

// More grid points than this along one axis are not drawn (a spacing that
// is of no use, from an area with no room for its ticks).
constexpr double MostGridPoints = 400.0;
// The grid's colour, drawn in exclusive-or.
constexpr int GridColour = 1;

// The keys the graph tool reads itself.
constexpr std::uint8_t HomeKey = 0xC7;
constexpr std::uint8_t PgUpKey = 0xC9;
constexpr std::uint8_t PgDnKey = 0xD1;
constexpr std::uint8_t CtrlLeftKey = 0xF3;
constexpr std::uint8_t CtrlRightKey = 0xF4;
// How far one press moves the cross-hair, in pixels.
constexpr int SmallStep = 1;
constexpr int LargeStep = 10;
// The arms of the cross-hair on each side of its centre, and its colour.
constexpr int CrossHairArm = 4;
constexpr int CrossHairColour = 3;
// The bottom line: the key-guide strip's rows, and the read-out's place.
constexpr int BottomLineTop = 11;
constexpr int BottomLineBottom = 0;
constexpr int ReadoutTextTop = 10;
constexpr int ReadoutColour = 3;
// The most decimals the read-out shows.
constexpr int MostDecimals = 9;

// The multiples k * spacing within [low, high], as the first and last k;
// false when there are none worth drawing.
bool grid_run(double low, double high, double spacing, double& first, double& last) {
  if (!(spacing > 0.0) || !std::isfinite(spacing)) return false;
  first = std::ceil(low / spacing);
  last = std::floor(high / spacing);
  return last >= first && last - first < MostGridPoints;
}

// Whether the calculator's F window is on the screen: open and not
// re-created since.
bool graph_window_shows() { return GraphingWindow.open && !FClosed; }

// The calculator's keys work on F only: its limits installed and F in
// front. Answers false, after the beep, when F does not show or a graph is
// being drawn.
bool prepare_graph_window_for_key() {
  if (GraphBeingDrawn || !graph_window_shows()) {
    error_beep();
    return false;
  }
  ensure_graph_limits(GraphingWindow);
  graph_command::bring_graph_window_forward();
  return true;
}

// The inner drawing area of the area in force.
ScreenRect inner_area() {
  const GraphState& state = *CurrentGraphState;
  return {state.left + 1, state.top - 1, state.right - 1, state.bottom + 1};
}

// Decimals enough to tell neighbouring pixels apart: ceil(-log10 of the
// world size of one pixel), from 0 to MostDecimals.
int decimals_for(double range, int pixels) {
  if (pixels <= 0) return 0;
  const double per_pixel = std::fabs(range / pixels);
  if (!(per_pixel > 0.0) || !std::isfinite(per_pixel)) return 0;
  const double wanted = std::ceil(-std::log10(per_pixel));
  return static_cast<int>(std::clamp(wanted, 0.0, static_cast<double>(MostDecimals)));
}

// The cross-hair at (x, y): four arms of CrossHairArm pixels, the centre
// left alone, drawn in exclusive-or so that drawing it again erases it.
// The context is prepared by the caller.
void draw_cross_hair(GraphicsContext& context, int x, int y) {
  for (int k = 1; k <= CrossHairArm; ++k) {
    put_pixel(context, x - k, y);
    put_pixel(context, x + k, y);
    put_pixel(context, x, y - k);
    put_pixel(context, x, y + k);
  }
}

// The bottom line, a plain context over the key-guide strip's rows.
GraphicsContext bottom_line_context() {
  GraphicsContext context = full_screen_context();
  set_clip(context, 0, BottomLineTop, ScreenRight, BottomLineBottom);
  set_foreground(context, ReadoutColour);
  set_background(context, 0);
  return context;
}

// Shows the read-out of (x, y) on the bottom line.
void show_readout(int x, int y) {
  GraphicsContext context = bottom_line_context();
  clear_window(context);
  char text[GraphToolReadoutSize];
  graph_tool_readout(x, y, text);
  move_cursor(context, 0, ReadoutTextTop);
  write_string(context, text);
}

// Where the cross-hair starts: the origin's pixel when it lies in the
// inner area, else the inner area's centre.
void start_position(const ScreenRect& inner, int& x, int& y) {
  x = world_to_pixel_x(0.0);
  y = world_to_pixel_y(0.0);
  if (x < inner.left || x > inner.right || y < inner.bottom || y > inner.top) {
    x = (inner.left + inner.right) / 2;
    y = (inner.bottom + inner.top) / 2;
  }
}

// Moves the cross-hair for `key`; answers false for a key that does not
// move it.
bool move_for_key(std::uint8_t key, int start_x, int start_y, int& x, int& y) {
  switch (key) {
    case LeftKey: x -= SmallStep; return true;
    case RightKey: x += SmallStep; return true;
    case UpKey: y += SmallStep; return true;
    case DownKey: y -= SmallStep; return true;
    case CtrlLeftKey: x -= LargeStep; return true;
    case CtrlRightKey: x += LargeStep; return true;
    case PgUpKey: y += LargeStep; return true;
    case PgDnKey: y -= LargeStep; return true;
    case HomeKey:
      x = start_x;
      y = start_y;
      return true;
    default:
      return false;
  }
}

}  // namespace

// The window record goes back as it was: only its colour and write mode
// change for the dots.
void draw_dot_grid(Window& window) {
  const GraphState& state = *CurrentGraphState;
  const double sx = tick_spacing(state.xrange, state.width - 2);
  const double sy = tick_spacing(state.yrange, state.height - 2);
  double first_i, last_i, first_j, last_j;
  if (!grid_run(state.xmin, state.xmax, sx, first_i, last_i) || !grid_run(state.ymin, state.ymax, sy, first_j, last_j)) {
    return;
  }
  const Window saved = window;
  set_foreground(window.context, GridColour);
  set_write_mode(window.context, ExclusiveOrMode);
  for (double i = first_i; i <= last_i; i += 1.0) {
    const int column = world_to_pixel_x(i * sx);
    for (double j = first_j; j <= last_j; j += 1.0) put_pixel(window.context, column, world_to_pixel_y(j * sy));
  }
  window = saved;
}

// The calculator's F, or the lesson's area in the main window.
void graph_grid_key() {
  if (InCalculator) {
    if (!prepare_graph_window_for_key()) return;
    draw_dot_grid(GraphingWindow);
    return;
  }
  if (GraphBeingDrawn) {
    error_beep();
    return;
  }
  draw_dot_grid(MainWindow);
}

// "(%#.<d>f, %#.<d>f)" with d decimals per axis; the # keeps the point when
// d is 0.
void graph_tool_readout(int column, int row, char* out) {
  const GraphState& state = *CurrentGraphState;
  char pattern[32];
  std::snprintf(pattern, sizeof pattern, "(%%#.%df, %%#.%df)", decimals_for(state.xrange, state.width - 2),
                decimals_for(state.yrange, state.height - 2));
  char text[2 * 320 + 8];
  std::snprintf(text, sizeof text, pattern, pixel_to_world_x(column), pixel_to_world_y(row));
  std::snprintf(out, GraphToolReadoutSize, "%.*s", GraphToolReadoutLength, text);
}

// KeyGuideMask and F's context are kept aside while the tool runs, and the
// strip is cleared for the read-out; both come back, with the strip's
// drawn copy forgotten so that the guides are drawn again.
std::uint8_t graph_tool_key() {
  if (!InCalculator) {
    error_beep();
    return 0;
  }
  if (!prepare_graph_window_for_key()) return 0;
  const std::uint32_t mask = callouts.key_guide_mask();
  const GraphicsContext saved = GraphingWindow.context;
  callouts.clear_key_guides();

  GraphicsContext& context = GraphingWindow.context;
  const ScreenRect inner = inner_area();
  set_clip(context, inner.left, inner.top, inner.right, inner.bottom);
  set_foreground(context, CrossHairColour);
  set_write_mode(context, ExclusiveOrMode);
  int start_x = 0, start_y = 0;
  start_position(inner, start_x, start_y);
  int x = start_x, y = start_y;
  draw_cross_hair(context, x, y);
  show_readout(x, y);

  for (;;) {
    const std::uint8_t key = read_key();
    if (key == BreakKey) BreakFlag = false;
    if (key == EnterKey || key == EscKey || key == BreakKey) break;
    int new_x = x, new_y = y;
    if (!move_for_key(key, start_x, start_y, new_x, new_y)) {
      error_beep();
      continue;
    }
    new_x = std::clamp(new_x, inner.left, inner.right);
    new_y = std::clamp(new_y, inner.bottom, inner.top);
    draw_cross_hair(context, x, y);
    x = new_x;
    y = new_y;
    draw_cross_hair(context, x, y);
    show_readout(x, y);
  }

  draw_cross_hair(context, x, y);
  GraphicsContext line = bottom_line_context();
  clear_window(line);
  GraphingWindow.context = saved;
  callouts.set_key_guide_mask(static_cast<std::uint16_t>(mask >> 16), static_cast<std::uint16_t>(mask & 0xFFFF));
  return 0;
}
