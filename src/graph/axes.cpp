// Axes, ticks, tick labels and axis labels of the current graph area.
#include "graph/axes.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>

#include "graph/graph_state.h"
#include "graph/pixel_mapping.h"
#include "lisp/identifiers.h"
#include "lisp/stores.h"
#include "screen/characters.h"
#include "screen/frame_buffer.h"
#include "screen/lines.h"

void (*replay_graphs_hook)(Window& window) = nullptr;

namespace {

constexpr int GlyphWidth = 8;
constexpr int GlyphHeight = 10;
// More ticks than this along one axis means the spacing is not usable (the
// limits are far from zero compared with their range).
constexpr double MaxTicksPerAxis = 400.0;
// Label texts longer than this are drawn cut short.
constexpr int AxisLabelLimit = 63;

// The inner drawing area of the current graph area: one pixel inside the
// frame on every side.
struct InnerArea {
  int left, top, right, bottom;
};

// The frame shrunk by one pixel on every side.
InnerArea inner_area(const GraphState& state) {
  return {state.left + 1, state.top - 1, state.right - 1, state.bottom + 1};
}

// The calculator's frame follows the graph window's clip, which the screen
// layer records whenever the window's rectangle is set.
void follow_graph_window(const Window& window) {
  if (&window == &GraphWindow) take_graph_window_frame();
}

// Prepares the window's context for axis drawing: AxisColour, `mode`,
// solid one-pixel lines, clipped to the frame of the current area. The
// caller puts the context it saved back afterwards.
void prepare_axis_drawing(GraphicsContext& context, int mode) {
  const GraphState& state = *CurrentGraphState;
  set_foreground(context, AxisColour);
  set_write_mode(context, mode);
  set_line_width(context, 1);
  set_line_style(context, 1);
  set_clip(context, state.left, state.top, state.right, state.bottom);
}

// Writes the bytes at (x, top) glyph by glyph, control codes included.
void put_text(GraphicsContext& context, const char* text, int x, int top) {
  move_cursor(context, x, top);
  for (const char* p = text; *p != '\0'; ++p) put_character(context, static_cast<std::uint8_t>(*p));
}

// The ticks of one axis: the multiples k * spacing within [low, high],
// zero left out (both axes cross there). Answers false when there are none
// that can be drawn.
struct TickRun {
  double first;  // the lowest multiple, as a count of spacings
  long count;    // how many multiples
  double spacing;
};

// Finds the multiples of the spacing for `range` over `pixels` that lie
// within [low, high].
bool tick_run(double low, double high, double range, int pixels, TickRun& run) {
  const double spacing = tick_spacing(range, pixels);
  if (!(spacing > 0.0) || !std::isfinite(spacing)) return false;
  const double first = std::ceil(low / spacing);
  const double last = std::floor(high / spacing);
  if (!(last >= first) || !(last - first < MaxTicksPerAxis)) return false;
  run = {first, static_cast<long>(last - first) + 1, spacing};
  return true;
}

// Keeps a label of `size` pixels starting at `start` within [low, high]
// when it fits there.
int kept_within(int start, int size, int low, int high) {
  if (size > high - low + 1) return start;
  return std::clamp(start, low, high - size + 1);
}

// The pixels a label covers: columns left..right, rows bottom..top. An
// empty box (nothing to draw) has right < left.
struct LabelBox {
  int left, top, right, bottom;
};

constexpr LabelBox NoBox = {0, -1, -1, 0};

// The box of `text` with its first cell's top-left at (x, top).
LabelBox box_of(const char* text, int x, int top) {
  const int size = static_cast<int>(std::strlen(text)) * GlyphWidth;
  return {x, top, x + size - 1, top - (GlyphHeight - 1)};
}

// Whether two boxes share a pixel; an empty box meets nothing.
bool boxes_meet(const LabelBox& a, const LabelBox& b) {
  if (a.right < a.left || b.right < b.left) return false;
  return a.left <= b.right && b.left <= a.right && a.bottom <= b.top && b.bottom <= a.top;
}

// The label text held by `identifier`, cut to AxisLabelLimit bytes; empty
// when its value is not a text. Never reads past the end of the text area.
void label_text(LispValue identifier, char (&buffer)[AxisLabelLimit + 1]) {
  buffer[0] = '\0';
  const LispValue text = value_cell(identifier);
  if (!is_text(text)) return;
  const unsigned start = payload_of(text) % TextAreaSize;
  const unsigned available = TextAreaSize - start;
  const char* bytes = text_chars(text);
  unsigned length = 0;
  while (length < AxisLabelLimit && length < available && bytes[length] != '\0') {
    buffer[length] = bytes[length];
    ++length;
  }
  buffer[length] = '\0';
}

// The horizontal label's place: above the axis, its right end at the inner
// right edge; kept inside the area when the axis lies at its top or
// outside it.
LabelBox horizontal_label_box(const char* text) {
  if (text[0] == '\0') return NoBox;
  const InnerArea inner = inner_area(*CurrentGraphState);
  const int size = static_cast<int>(std::strlen(text)) * GlyphWidth;
  const int x = std::max(inner.left, inner.right - size + 1);
  const int bottom = kept_within(world_to_pixel_y(0.0) + TickReach + 2, GlyphHeight, inner.bottom, inner.top);
  return box_of(text, x, bottom + GlyphHeight - 1);
}

// The vertical label's place: right of the axis, its top at the inner top
// edge; kept inside the area when the axis lies at its right or outside it.
LabelBox vertical_label_box(const char* text) {
  if (text[0] == '\0') return NoBox;
  const InnerArea inner = inner_area(*CurrentGraphState);
  const int size = static_cast<int>(std::strlen(text)) * GlyphWidth;
  const int x = kept_within(world_to_pixel_x(0.0) + TickReach + 3, size, inner.left, inner.right);
  return box_of(text, x, inner.top);
}

// Where tick labels must not go: the places of both axis labels, drawn or
// not, so that a label switched on later finds its place free.
struct TickLabelRoom {
  LabelBox horizontal_label, vertical_label;
  LabelBox previous;  // the tick label drawn last on this axis
};

// The axis labels' places for the area in force, nothing drawn yet.
TickLabelRoom tick_label_room() {
  char text[AxisLabelLimit + 1];
  TickLabelRoom room{NoBox, NoBox, NoBox};
  label_text(id::HORIZONTAL_LABEL, text);
  room.horizontal_label = horizontal_label_box(text);
  label_text(id::VERTICAL_LABEL, text);
  room.vertical_label = vertical_label_box(text);
  return room;
}

// Draws a tick label unless it would run into the one before it or into an
// axis label's place; a tick label draws only its own pixels, so that it
// leaves the lines it meets alone.
void put_tick_label(GraphicsContext& context, TickLabelRoom& room, const char* text, int x, int top) {
  LabelBox box = box_of(text, x, top);
  LabelBox spaced = {box.left - 1, box.top + 1, box.right + 1, box.bottom - 1};
  if (boxes_meet(spaced, room.previous) || boxes_meet(box, room.horizontal_label) ||
      boxes_meet(box, room.vertical_label)) {
    return;
  }
  const int mode = set_write_mode(context, TransparentMode);
  put_text(context, text, x, top);
  set_write_mode(context, mode);
  room.previous = box;
}

// Tick marks across the horizontal axis at `row`, with their labels
// centred below them (above when the axis lies too low), kept inside the
// area.
void draw_horizontal_ticks(GraphicsContext& context, int row, bool with_labels) {
  const GraphState& state = *CurrentGraphState;
  const InnerArea inner = inner_area(state);
  TickRun run;
  if (!tick_run(state.xmin, state.xmax, state.xrange, state.width - 2, run)) return;
  int label_top = row - TickReach - 2;
  if (label_top - (GlyphHeight - 1) < inner.bottom) label_top = row + TickReach + GlyphHeight + 1;
  TickLabelRoom room = tick_label_room();
  for (long i = 0; i < run.count; ++i) {
    const double multiple = run.first + static_cast<double>(i);
    if (multiple == 0.0) continue;
    const double value = multiple * run.spacing;
    const int column = world_to_pixel_x(value);
    draw_line(context, column, row - TickReach, column, row + TickReach);
    if (!with_labels) continue;
    char label[TickLabelSize];
    const int size = format_tick_label(value, label) * GlyphWidth;
    put_tick_label(context, room, label, kept_within(column - size / 2, size, inner.left, inner.right), label_top);
  }
}

// Tick marks across the vertical axis at `column`, with their labels to
// the left (to the right when the axis lies too far left), level with the
// tick, kept inside the area.
void draw_vertical_ticks(GraphicsContext& context, int column, bool with_labels) {
  const GraphState& state = *CurrentGraphState;
  const InnerArea inner = inner_area(state);
  TickRun run;
  if (!tick_run(state.ymin, state.ymax, state.yrange, state.height - 2, run)) return;
  TickLabelRoom room = tick_label_room();
  for (long i = 0; i < run.count; ++i) {
    const double multiple = run.first + static_cast<double>(i);
    if (multiple == 0.0) continue;
    const double value = multiple * run.spacing;
    const int row = world_to_pixel_y(value);
    draw_line(context, column - TickReach, row, column + TickReach, row);
    if (!with_labels) continue;
    char label[TickLabelSize];
    const int size = format_tick_label(value, label) * GlyphWidth;
    int x = column - TickReach - 2 - size;
    if (x < inner.left) x = column + TickReach + 2;
    // Rows row + 4 down to row - 5: the digits' middle level with the tick.
    const int bottom = kept_within(row - GlyphHeight / 2, GlyphHeight, inner.bottom, inner.top);
    put_tick_label(context, room, label, x, bottom + GlyphHeight - 1);
  }
}

// The horizontal axis line and, when the axes are on, its ticks; the
// context is already prepared.
void horizontal_axis(GraphicsContext& context, bool with_labels) {
  const GraphState& state = *CurrentGraphState;
  const int row = world_to_pixel_y(0.0);
  draw_line(context, state.left, row, state.right, row);
  if (state.axes_on && row >= state.bottom && row <= state.top) draw_horizontal_ticks(context, row, with_labels);
}

// The vertical axis line and, when the axes are on, its ticks.
void vertical_axis(GraphicsContext& context, bool with_labels) {
  const GraphState& state = *CurrentGraphState;
  const int column = world_to_pixel_x(0.0);
  draw_line(context, column, state.bottom, column, state.top);
  if (state.axes_on && column >= state.left && column <= state.right) draw_vertical_ticks(context, column, with_labels);
}

// Draws the label held by `identifier` at the place `place_of` gives it.
void axis_label(GraphicsContext& context, LispValue identifier, LabelBox (*place_of)(const char*)) {
  char text[AxisLabelLimit + 1];
  label_text(identifier, text);
  const LabelBox box = place_of(text);
  if (box.right < box.left) return;
  put_text(context, text, box.left, box.top);
}

// Both labels as asked, the context already prepared.
void axis_labels(GraphicsContext& context, int which) {
  if (which & HorizontalLabel) axis_label(context, id::HORIZONTAL_LABEL, horizontal_label_box);
  if (which & VerticalLabel) axis_label(context, id::VERTICAL_LABEL, vertical_label_box);
}

// Which labels the flags of the current area ask for.
int flagged_labels() {
  const GraphState& state = *CurrentGraphState;
  return (state.hlabel_on ? HorizontalLabel : 0) | (state.vlabel_on ? VerticalLabel : 0);
}

}  // namespace

// Steps through 1, 5, 10, 50, ... times the power of ten below m. An m that
// is not a positive finite number (no range, no pixels) comes back as it
// is, and the callers draw no ticks for it.
double tick_spacing(double range, int pixels) {
  const double per_pixel = range / pixels;
  const double least = per_pixel * CurrentGraphState->tick_gap;
  if (!(least > 0.0) || !std::isfinite(least)) return least;
  double spacing = std::pow(10.0, std::floor(std::log10(least)));
  // The power of ten below the smallest denormals is 0; start above it.
  if (spacing == 0.0) spacing = std::numeric_limits<double>::denorm_min();
  while (least > spacing) {
    spacing *= 5.0;
    if (spacing >= least) break;
    spacing *= 2.0;
  }
  return spacing;
}

// Whole numbers plainly, small fractions with an exponent, the rest with
// at most two decimals.
int format_tick_label(double value, char (&buffer)[TickLabelSize]) {
  const std::uint64_t bits = std::bit_cast<std::uint64_t>(value);
  if (((bits >> 52) & 0x7FF) == 0) value = 0.0;
  double whole;
  const double magnitude = std::fabs(value);
  if (std::modf(value, &whole) == 0.0 && magnitude < 10000000.0) {
    return std::snprintf(buffer, TickLabelSize, "%.0f", value);
  }
  if (!(magnitude > 0.01)) return std::snprintf(buffer, TickLabelSize, "%.2E", value);
  int length = std::snprintf(buffer, TickLabelSize, "%.2f", value);
  if (length <= 0 || length >= TickLabelSize || std::strchr(buffer, '.') == nullptr) return std::max(length, 0);
  while (buffer[length - 1] == '0') buffer[--length] = '\0';
  if (buffer[length - 1] == '.') buffer[--length] = '\0';
  return length;
}

// The horizontal axis and its ticks alone, without the axis labels.
void draw_horizontal_axis(Window& window, bool with_labels) {
  follow_graph_window(window);
  const GraphicsContext saved = window.context;
  prepare_axis_drawing(window.context, ReplaceMode);
  horizontal_axis(window.context, with_labels);
  window.context = saved;
}

// The vertical axis and its ticks alone, without the axis labels.
void draw_vertical_axis(Window& window, bool with_labels) {
  follow_graph_window(window);
  const GraphicsContext saved = window.context;
  prepare_axis_drawing(window.context, ReplaceMode);
  vertical_axis(window.context, with_labels);
  window.context = saved;
}

// Lines and ticks replace what lies under them; tick labels draw only
// their own pixels; the axis labels go on in exclusive-or, so that their
// owners can take them off again.
void draw_axes(Window& window, bool with_labels) {
  follow_graph_window(window);
  const GraphicsContext saved = window.context;
  prepare_axis_drawing(window.context, ReplaceMode);
  horizontal_axis(window.context, with_labels);
  vertical_axis(window.context, with_labels);
  set_write_mode(window.context, ExclusiveOrMode);
  axis_labels(window.context, flagged_labels());
  window.context = saved;
}

// Toggles the chosen axis labels in exclusive-or.
void draw_axis_labels(Window& window, int which) {
  follow_graph_window(window);
  const GraphicsContext saved = window.context;
  prepare_axis_drawing(window.context, ExclusiveOrMode);
  axis_labels(window.context, which);
  window.context = saved;
}

// The first drawing command after the limits were lost finds a fresh area
// with its axes.
void ensure_graph_limits(Window& window) {
  follow_graph_window(window);
  GraphState& state = *CurrentGraphState;
  if (!graph_limits_unset(state)) return;
  set_default_graph_limits(state);
  switch_axes_on_after_fclosed();
  raise_window(window);
  // Raising may have repainted the area already; start it clean so that
  // the exclusive-or labels are drawn exactly once.
  clear_rectangle(window.context, state.left, state.top, state.right, state.bottom);
  draw_axes(window, true);
}

// An area without limits has nothing to show yet and stays empty.
void redraw_graph_area(Window& window) {
  follow_graph_window(window);
  const GraphState& state = *CurrentGraphState;
  clear_rectangle(window.context, state.left, state.top, state.right, state.bottom);
  if (graph_limits_unset(state)) return;
  if (state.axes_on) {
    draw_axes(window, true);
  } else if (int which = flagged_labels(); which != 0) {
    draw_axis_labels(window, which);
  }
  if (replay_graphs_hook) replay_graphs_hook(window);
}
