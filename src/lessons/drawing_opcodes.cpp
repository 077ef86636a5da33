// The opcodes of the drawing window's state, its lines, rectangles and
// blocks, the clearing of the lesson area, forms shown in 2-D, trees and
// pictures.
#include <algorithm>
#include <span>

#include "calc/algebra.h"
#include "calc/calc_screen.h"
#include "calc/lesson_variables.h"
#include "graph/graph_state.h"
#include "lessons/code_stream.h"
#include "lessons/interpreter_state.h"
#include "lessons/key_guide_mask.h"
#include "lessons/key_guides.h"
#include "lessons/lesson_drawing.h"
#include "lessons/load_areas.h"
#include "lessons/opcode_routines.h"
#include "lessons/operands.h"
#include "lessons/pictures.h"
#include "lisp/value_stack.h"
#include "math/display.h"
#include "screen/blocks.h"
#include "screen/frame_buffer.h"
#include "screen/lines.h"
#include "screen/video_mode.h"

namespace {

// The lesson area: the whole screen above the key-guide strip.
constexpr ScreenRect LessonArea = {0, ScreenTop, ScreenRight, 12};

// Paper colour 4 also selects the blue background, 0 the black one.
constexpr int BluePaper = 4;

// No step of a slide waits longer than this many delay units (about
// 0.9 s), so that no lesson holds the screen for hours.
constexpr int LongestSlideDelay = 1000;

// Forms of show-framed stand this far inside their frame, whose left edge
// stands as far inside the window.
constexpr int FrameInset = 2;

// The spread of a lesson's tree at its first level.
constexpr int LessonTreeSpread = 60;

// Marked row `number` (1..3), or false.
bool marked_row(int number, int& y) {
  if (number < 1 || number > MarkedRowCount) return false;
  y = Interpreter.marked_rows[static_cast<std::size_t>(number - 1)];
  return true;
}

// Two integer operands.
struct Point {
  int x, y;
};
Point read_point() {
  const int x = read_integer_operand();
  return {x, read_integer_operand()};
}

// Four integer operands as an ordered rectangle.
ScreenRect read_rectangle() {
  const Point a = read_point();
  const Point b = read_point();
  return ordered_rectangle(a.x, a.y, b.x, b.y);
}

// What two rectangles (tops above bottoms, as on the screen) have in
// common; empty_rectangle tells when they share nothing.
ScreenRect common_part(ScreenRect a, ScreenRect b) {
  return {std::max(a.left, b.left), std::min(a.top, b.top), std::min(a.right, b.right), std::max(a.bottom, b.bottom)};
}

// Whether the rectangle holds no pixel.
bool empty_rectangle(ScreenRect r) { return r.left > r.right || r.bottom > r.top; }

// The window gives up the graph viewport, and the graph key goes off.
void end_graph_drawing(Window& window) {
  leave_graph_viewport(window);
  switch_keys_off(keys::GraphGrid);
}

}  // namespace

// ---- shared helpers --------------------------------------------------------------------

int read_forms(int count) {
  const int first = StackTop + 1;
  for (int i = 0; i < count; ++i) read_form_operand();
  return first;
}

void drop_forms(int first) {
  if (StackTop >= first) StackTop = first - 1;
}

// A form's box reaches expr_raise above its reference row.
int draw_forms_down(GraphicsContext& context, int first, int count, int left) {
  int widest = 0;
  for (int i = 0; i < count; ++i) {
    const LispValue form = slot_value(first + i);
    const int top = context.cursor_y;
    const int height = expr_height(form);
    widest = std::max(widest, expr_width(form));
    move_cursor(context, left, top - expr_raise(form));
    draw_expr(context, slot_value(first + i));
    move_cursor(context, left, top - height);
  }
  return widest;
}

void draw_outline(GraphicsContext& context, ScreenRect r) {
  draw_line(context, r.left, r.top, r.right, r.top);
  draw_line(context, r.right, r.top, r.right, r.bottom);
  draw_line(context, r.right, r.bottom, r.left, r.bottom);
  draw_line(context, r.left, r.bottom, r.left, r.top);
}

ScreenRect ordered_rectangle(int x1, int y1, int x2, int y2) {
  return {std::min(x1, x2), std::max(y1, y2), std::max(x1, x2), std::min(y1, y2)};
}

void fill_rectangle_with(const GraphicsContext& context, ScreenRect r, int colour, bool clipped) {
  if (clipped) r = common_part(r, get_clip(context));
  r = common_part(r, {0, ScreenTop, ScreenRight, 0});
  if (empty_rectangle(r)) return;
  GraphicsContext painter = context;
  set_background(painter, colour);
  clear_rectangle(painter, r.left, r.top, r.right, r.bottom);
}

// The bands above and below the hole run the region's width; those beside
// it its height.
void fill_around(const GraphicsContext& context, ScreenRect region, ScreenRect hole, int colour) {
  const ScreenRect cut = common_part(region, hole);
  if (empty_rectangle(cut)) {
    fill_rectangle_with(context, region, colour, false);
    return;
  }
  fill_rectangle_with(context, {region.left, region.top, region.right, cut.top + 1}, colour, false);
  fill_rectangle_with(context, {region.left, cut.bottom - 1, region.right, region.bottom}, colour, false);
  fill_rectangle_with(context, {region.left, cut.top, cut.left - 1, cut.bottom}, colour, false);
  fill_rectangle_with(context, {cut.right + 1, cut.top, region.right, cut.bottom}, colour, false);
}

void leave_graph_viewport(Window& window) {
  if (!Interpreter.in_graph_viewport) return;
  window.context = Interpreter.saved_window.context;
  Interpreter.in_graph_viewport = false;
}

// ---- the window's state ----------------------------------------------------------------

void op_paper(Window& window) {
  const int paper = read_integer_operand();
  set_background(window.context, paper);
  if (paper == BluePaper) set_palette_blue();
  if (paper == 0) set_palette_black();
}

void op_ink(Window& window) { set_foreground(window.context, read_integer_operand()); }

void op_write_mode(Window& window) { set_write_mode(window.context, read_integer_operand()); }

void op_line_style(Window& window) { set_line_style(window.context, read_integer_operand()); }

void op_line_width(Window& window) { set_line_width(window.context, read_integer_operand()); }

// The left edge moves within the clip; the rest of it stays.
void op_left_margin(Window& window) {
  GraphicsContext& context = window.context;
  const int left = read_integer_operand();
  set_clip(context, left, context.clip_top, context.clip_right, context.clip_bottom);
  move_cursor(context, left, context.cursor_y);
}

void op_pen_to(Window& window) {
  const Point p = read_point();
  set_pen(window.context, p.x, p.y);
}

void op_pen_by(Window& window) {
  const Point d = read_point();
  move_pen_by(window.context, d.x, d.y);
}

void op_pen_to_cursor(Window& window) { set_pen(window.context, window.context.cursor_x, window.context.cursor_y); }

void op_cursor_to_pen(Window& window) { move_cursor(window.context, window.context.pen_x, window.context.pen_y); }

void op_cursor_home(Window& window) { move_cursor(window.context, 0, ScreenTop); }

void op_cursor_to(Window& window) {
  const Point p = read_point();
  move_cursor(window.context, p.x, p.y);
}

void op_cursor_by(Window& window) {
  const Point d = read_point();
  move_cursor_by(window.context, d.x, d.y);
}

// ---- lines and rectangles --------------------------------------------------------------

void op_line_to(Window& window) {
  const Point p = read_point();
  line_to(window.context, p.x, p.y);
}

void op_line_by(Window& window) {
  const Point d = read_point();
  line_by(window.context, d.x, d.y);
}

void op_line(Window& window) {
  const Point a = read_point();
  const Point b = read_point();
  draw_line(window.context, a.x, a.y, b.x, b.y);
}

void op_fill_rect(Window& window) {
  const ScreenRect rectangle = read_rectangle();
  fill_rectangle_with(window.context, rectangle, window.context.foreground, true);
}

// ---- clearing --------------------------------------------------------------------------

// The whole screen, the key-guide strip with it: its guides come back at
// the next key read.
void op_clear_screen(Window& window) {
  end_graph_drawing(window);
  clear_screen(window.context);
  set_window_rectangle(window, LessonArea.left, LessonArea.top, LessonArea.right, LessonArea.bottom);
  move_cursor(window.context, 0, ScreenTop);
  clear_key_guides();
}

void op_clear_window(Window& window) {
  clear_window(window.context);
  switch_keys_off(keys::GraphGrid);
}

void op_fill_area(Window& window) {
  end_graph_drawing(window);
  fill_rectangle_with(window.context, LessonArea, window.context.foreground, false);
}

// From the marked row down to the strip, the graph viewport left as it is.
void op_erase_from_row(Window& window) {
  int y;
  if (!marked_row(read_integer_operand(), y)) return;
  GraphicsContext& context = window.context;
  const GraphState& graph = LessonGraphState;
  fill_around(context, {LessonArea.left, y, LessonArea.right, LessonArea.bottom},
              {graph.left, graph.top, graph.right, graph.bottom}, context.background);
  move_cursor(context, context.clip_left, y);
}

void op_mark_row(Window& window) {
  const int number = read_integer_operand();
  if (number < 1 || number > MarkedRowCount) return;
  Interpreter.marked_rows[static_cast<std::size_t>(number - 1)] = window.context.cursor_y;
}

void op_to_marked_row(Window& window) {
  int y;
  if (marked_row(read_integer_operand(), y)) move_cursor(window.context, window.context.clip_left, y);
}

// ---- the primitives --------------------------------------------------------------------

// (cx, cy, rx, ry, rotation, start, end)
void op_arc(Window& window) {
  int p[7];
  for (int& value : p) value = read_integer_operand();
  draw_arc(window.context, p[0], p[1], p[2], p[3], p[4], p[5], p[6]);
}

// (x, y, width, height, dx, dy): the block moves; what it no longer covers
// of where it was takes the ink.
void op_move_block(Window& window) {
  int p[6];
  for (int& value : p) value = read_integer_operand();
  const int x = p[0], y = p[1], width = p[2], height = p[3], dx = p[4], dy = p[5];
  if (width <= 0 || height <= 0) return;
  move_block(x, y, width, height, dx, dy);
  const ScreenRect source = {x, y, x + width - 1, y - height + 1};
  const ScreenRect moved = {source.left + dx, source.top + dy, source.right + dx, source.bottom + dy};
  fill_around(window.context, source, moved, window.context.foreground);
}

// (left, top, right, bottom, dx, dy, delay, two unused): the block slides
// within the window's clip.
void op_slide_block(Window& window) {
  int p[9];
  for (int& value : p) value = read_integer_operand();
  const ScreenRect block = ordered_rectangle(p[0], p[1], p[2], p[3]);
  slide_block(block, p[4], p[5], get_clip(window.context), std::clamp(p[6], 0, LongestSlideDelay));
}

// ---- forms, trees and pictures ---------------------------------------------------------

void op_show(Window& window) {
  const int count = read_byte_operand();
  const int first = read_forms(count);
  draw_forms_down(window.context, first, count, window.context.clip_left);
  drop_forms(first);
}

// The forms as `show` draws them, inside a frame that is outlined once
// they are drawn.
void op_show_framed(Window& window) {
  const int count = read_byte_operand();
  const int first = read_forms(count);
  GraphicsContext& context = window.context;
  const int left = context.clip_left + FrameInset;
  const int top = context.cursor_y;
  move_cursor(context, left + FrameInset, top - FrameInset);
  const int widest = draw_forms_down(context, first, count, left + FrameInset);
  drop_forms(first);
  const int right = left + FrameInset + widest + FrameInset - 1;
  const int bottom = context.cursor_y - FrameInset + 1;
  draw_outline(context, {left, top, right, bottom});
  move_cursor(context, context.clip_left, bottom - 1);
}

// The tree of the form's substituted value with the calculator's stored
// variables put in.
void op_tree(Window& window) {
  read_form_operand();
  GET_SUBST();
  REPLACE();
  if (!has_untreeable_form(element(0))) draw_tree(window.context, LessonTreeSpread, element(0));
  LPOP();
}

// The list is read where it stands in the code; it must lie inside the
// member.
void op_picture(Window& window) {
  const int length = take_big_endian_word();
  const int start = CodePosition;
  if (start + length > LessonLength) bad_code(BadOpcodeNumber);
  const int x = window.context.cursor_x, y = window.context.cursor_y;
  run_picture(window, std::span<const std::uint8_t>(LessonSegment.data() + start, static_cast<std::size_t>(length)));
  move_cursor(window.context, x, y);
  CodePosition = start + length;
}

// ---- the whole screen ------------------------------------------------------------------

// The screen and the key guides as they are, kept in an area of their own:
// whatever is raised or loaded meanwhile (the calculator, a help page)
// does not spoil the copy.
void op_save_screen(Window&) {
  save_screen();
  Interpreter.saved_mask = KeyGuideMask;
}

// Both back; with nothing saved, nothing happens.
void op_restore_screen(Window&) {
  if (!saved_screen_pending()) return;
  restore_screen();
  KeyGuideMask = Interpreter.saved_mask;
  DrawnKeyGuideMask = {0, 0};
}
