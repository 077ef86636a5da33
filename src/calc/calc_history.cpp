// The current expression and its history: making an expression current,
// drawing it in the E window, redrawing E from the history, and UNDO.
#include <cstdio>

#include "calc/calc_screen.h"
#include "calc/calc_screen_internal.h"
#include "lisp/identifiers.h"
#include "lisp/machine_flags.h"
#include "lisp/native.h"
#include "lisp/stores.h"
#include "math/batch_text.h"
#include "math/display.h"
#include "math/forms.h"
#include "platform/callouts.h"
#include "screen/blocks.h"
#include "screen/frame_buffer.h"
#include "screen/keyboard.h"

std::array<std::uint8_t, HistoryPositions> ShownFlags = {};
int HistoryCount = 0;

namespace {

constexpr LispValue HistoryIdentifiers[HistoryPositions] = {
    id::DISPLAY,  id::HISTORY,  id::HISTORY1, id::HISTORY2, id::HISTORY3, id::HISTORY4,
    id::HISTORY5, id::HISTORY6, id::HISTORY7, id::HISTORY8, id::HISTORY9,
};

// Rows left blank between two expressions stacked in the E window.
constexpr int ExpressionGap = 3;

// The mask the wait for Enter on an open error box runs under: Ctrl-Break
// and Esc of the high half, MENU of the low half.
constexpr std::uint32_t ErrorBoxWaitMask = 0x81000800;

// The rows above a new entry's box as they stood before it was drawn.
std::array<std::uint8_t, FrameBufferSize> RowsAboveNewEntry;

// Where a redraw of E would place the entries once the history has moved
// up a place for the entry just drawn at the bottom, from where a redraw
// placed them before (`before`); the older entries moved up by `step` (or
// were cleared away). False when E does not show what that redraw would:
// an older entry still in sight that the redraw leaves out (its bottom
// row at the inner top, or the oldest position, which falls out of the
// history). Every entry draws inside its box, as the scroll itself needs.
bool rows_after_new_entry(const calc_screen::EntryRows& before, const ScreenRect& inner, int step, bool cleared,
                          calc_screen::EntryRows& after) {
  after.fill(-1);
  after[0] = inner.bottom;
  if (cleared) return true;
  for (int k = 0; k < HistoryPositions; ++k) {
    if (before[k] < 0) continue;
    const int moved = before[k] + step;
    const bool in_sight = moved <= inner.top;
    const bool redrawn = k + 1 < HistoryPositions && moved < inner.top;
    if (in_sight != redrawn) return false;
    if (redrawn) after[k + 1] = moved;
  }
  return true;
}

// Shows the refused expression in slot `slot` alone in the pop-up window,
// framed and sized to it at the top left of the screen.
void show_refused_expression(int slot) {
  int width = expr_width(slot_value(slot));
  int height = expr_height(slot_value(slot));
  const int raise = expr_raise(slot_value(slot));
  if (width > 316) width = 315;
  if (height >= 172) height = 171;
  if (width < 0) width = 0;
  if (height < 0) height = 0;
  close_window(PopupWindow);
  set_window_rectangle(PopupWindow, 0, ScreenTop, width + 4, 195 - height);
  open_window(PopupWindow);
  GraphicsContext& context = PopupWindow.context;
  set_foreground(context, 3);
  move_cursor(context, context.clip_left + 2, context.clip_top - 2 - raise);
  draw_expr(context, slot_value(slot));
}

// Every position moves one place older; the oldest falls out.
void shift_history_up() {
  for (int k = HistoryPositions - 1; k >= 1; --k) {
    value_cell(HistoryIdentifiers[k]) = value_cell(HistoryIdentifiers[k - 1]);
    ShownFlags[k] = ShownFlags[k - 1];
  }
  if (HistoryCount < HistoryPositions - 1) ++HistoryCount;
}

// The notice of the running command that the error box shows, 0 for none.
int HeldNotice = 0;

// The pop-ups that a new expression takes the place of: an error box is
// read (Enter) and closed; a list or table is closed unless a defer runs.
// A box that holds the running command's notice is not waited on.
void close_pop_ups_for_new_expression() {
  if (MessageBox.open && HeldNotice == 0) {
    const std::uint32_t saved = calc_screen::key_mask();
    calc_screen::set_key_mask(ErrorBoxWaitMask);
    callouts.wait_for_enter();
    calc_screen::set_key_mask(saved);
    close_window(MessageBox);
  }
  if (!DeferRunning && PopupWindow.open) close_window(PopupWindow);
}

// Shows the held notice again over what was drawn under it; it was
// reported once already, so no batch event repeats it.
void show_held_notice_again(int notice) {
  auto events = callouts.batch_event;
  callouts.batch_event = ignore_batch_event;
  calc_screen::report(notice);
  callouts.batch_event = events;
  HeldNotice = notice;
}

}  // namespace

// NIL outside the eleven positions.
LispValue history_identifier(int k) {
  return k >= 0 && k < HistoryPositions ? HistoryIdentifiers[k] : NIL;
}

// Drawing first, then the history: a refused or abandoned drawing leaves
// the history as it was.
void make_current_expression() {
  const int base = native_enter(1);
  // NIL (a command's empty answer) is nothing to show and changes nothing.
  if (slot_value(base) == NIL) {
    native_return(base, NIL);
    return;
  }
  if (contains_head(slot_value(base), id::UNDEFINED)) {
    if (value_cell(id::ERROR) != NIL) show_refused_expression(base);
    calc_screen::report(157);
    native_return(base, NIL);
    return;
  }
  // A picture an earlier drawing captured but never confirmed (its
  // expression did not become current) is not this drawing's.
  calc_screen::forget_unconfirmed_expression_picture();
  LPUSH(slot_value(base));
  draw_new_expression();
  LPOP();
  if (value_cell(id::DISPLAY) != NIL) shift_history_up();
  value_cell(id::DISPLAY) = slot_value(base);
  ShownFlags[0] = value_cell(id::SHOW) != NIL ? 1 : 0;
  // The picture the drawing left (if it kept one) is the new history's.
  calc_screen::confirm_expression_picture();
  report_batch_expression(slot_value(base));
  native_return(base, slot_value(base));
}

// The E window scrolls up by the new expression's height and gap, and the
// expression goes in at the bottom.
void draw_new_expression() {
  const int base = native_enter(1);
  close_pop_ups_for_new_expression();
  if (BreakFlag) callouts.poll_break();
  if (value_cell(id::SHOW) == NIL) {
    native_return(base, NIL);
    return;
  }
  // A held notice's box goes while E scrolls under it, and comes back.
  const int notice = MessageBox.open ? HeldNotice : 0;
  if (notice != 0) close_window(MessageBox);
  // The new expression is measured once for all that follows.
  const display::MeasureScope measures;
  const int height = expr_height(slot_value(base));
  const int raise = expr_raise(slot_value(base));
  const int width = expr_width(slot_value(base));

  calc_screen::show_window(ExpressionWindow);
  EClosed = false;
  // Whether E showed what a repaint from the history draws, before the
  // new entry changes it.
  const bool picture_stood = calc_screen::expression_picture_stands();
  const calc_screen::EntryRows rows_before = calc_screen::expression_picture_rows();
  calc_screen::forget_expression_picture();

  GraphicsContext& context = ExpressionWindow.context;
  const ScreenRect inner = get_clip(context);
  const int inner_height = inner.top - inner.bottom + 1;
  const int inner_width = inner.right - inner.left + 1;
  const int step = height + ExpressionGap;
  const bool cleared = step >= inner_height;
  if (cleared) {
    clear_window(context);
  } else {
    move_block(inner.left, inner.top - step, inner_width, inner_height - step, 0, step);
    clear_rectangle(context, inner.left, inner.bottom, inner.right, inner.bottom + step - 1);
  }
  // The rows above the new entry's box, to see that drawing it kept to
  // the box.
  const int above_box = inner.bottom + height;
  if (above_box <= inner.top) {
    copy_frame_rectangle(drawing_target(), RowsAboveNewEntry.data(), inner.left, inner.top, inner.right, above_box);
  }
  const std::uint32_t outside_steps = display_outside_steps();
  move_cursor(context, inner.left + 1, inner.bottom + height - raise);
  draw_expr(context, slot_value(base));

  // When E showed a repaint's picture before, and the entry kept to its
  // box and drew from nothing but its form, E may now show what a repaint
  // of the history will draw once this expression is current (the history
  // moves up a place: DISPLAY is not NIL).
  const bool kept_to_box = above_box > inner.top || same_frame_rectangle(RowsAboveNewEntry.data(), drawing_target(),
                                                                         inner.left, inner.top, inner.right, above_box);
  calc_screen::EntryRows rows_after{};
  if (picture_stood && kept_to_box && display_outside_steps() == outside_steps && value_cell(id::DISPLAY) != NIL &&
      rows_after_new_entry(rows_before, inner, step, cleared, rows_after)) {
    calc_screen::capture_expression_picture(rows_after);
  }

  if (width > inner_width) {
    const long hidden = static_cast<long>((1.0 - static_cast<double>(inner_width) / width) * 100.0 + 0.5);
    char notice[64];
    std::snprintf(notice, sizeof notice, "%ld%% of expression is out of window.", hidden);
    callouts.report_error_text(notice);
  } else if (notice != 0) {
    show_held_notice_again(notice);
  }
  native_return(base, NIL);
}

void report_notice(int number) {
  calc_screen::report(number);
  HeldNotice = MessageBox.open ? number : 0;
}

void forget_held_notice() { HeldNotice = 0; }

void redraw_expression_window() { calc_screen::redraw_expression_entries(); }

// Newest at the bottom; stops when the next row would be at or above the
// inner top.
calc_screen::EntryRows calc_screen::redraw_expression_entries() {
  EntryRows rows;
  rows.fill(-1);
  GraphicsContext& context = ExpressionWindow.context;
  clear_window(context);
  const ScreenRect inner = get_clip(context);
  int row = inner.bottom;
  for (int k = 0; k <= HistoryCount && k < HistoryPositions && row < inner.top; ++k) {
    if (ShownFlags[k] == 0) continue;
    const display::MeasureScope measures;
    LPUSH(value_cell(HistoryIdentifiers[k]));
    const int height = expr_height(element(0));
    const int raise = expr_raise(element(0));
    move_cursor(context, inner.left + 1, row + height - raise);
    draw_expr(context, element(0));
    LPOP();
    rows[k] = row;
    row += height + ExpressionGap;
  }
  return rows;
}

// The previous expression comes back; DISPLAY is left NIL so that its
// display does not push anything into the history.
void UNDO() {
  const int base = native_enter(0);
  if (HistoryCount == 0) {
    calc_screen::report(165);
    native_return(base, NIL);
    return;
  }
  value_cell(id::DISPLAY) = NIL;
  ShownFlags[0] = 0;
  LPUSH(value_cell(id::HISTORY));
  for (int k = 1; k < HistoryPositions - 1; ++k) {
    value_cell(HistoryIdentifiers[k]) = value_cell(HistoryIdentifiers[k + 1]);
    ShownFlags[k] = ShownFlags[k + 1];
  }
  value_cell(HistoryIdentifiers[HistoryPositions - 1]) = NIL;
  ShownFlags[HistoryPositions - 1] = 0;
  --HistoryCount;
  native_return(base, LPOP());
}

// The positions themselves were emptied by the exhaustion.
void clear_history_count() {
  HistoryCount = 0;
  for (int k = 1; k < HistoryPositions; ++k) ShownFlags[k] = 0;
}
