// The window commands CLR, ZAP, SWAP, MOVE and SIZE, TEXT and LABEL, and
// the showing, clearing and repainting that the calculator's windows share.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "calc/calc_screen.h"
#include "calc/calc_screen_internal.h"
#include "graph/axes.h"
#include "graph/graph_state.h"
#include "lisp/catch.h"
#include "lisp/identifiers.h"
#include "lisp/native.h"
#include "lisp/stores.h"
#include "math/lexer.h"
#include "math/numeric.h"
#include "math/parser.h"
#include "platform/callouts.h"
#include "screen/frame_buffer.h"
#include "screen/keyboard.h"
#include "screen/text_writer.h"

bool EClosed = false;

namespace {

constexpr int WindowNameError = 185;   // "Use E, T, or F for the window name."
constexpr int CoordinateError = 125;   // "Incorrect coordinate for this window."
constexpr int TooLargeError = 193;     // "Window would be too large."
constexpr int TooSmallError = 194;     // "Window would be too small."
constexpr int AxisMismatchError = 190; // "Variable does not match either axis."

// How much of a text the T window and a label take; more would fall
// outside any window anyway.
constexpr int ShownTextLimit = 1024;

// Whether two outer rectangles share a pixel.
bool frames_overlap(const Window& a, const Window& b) {
  return a.frame_left <= b.frame_right && b.frame_left <= a.frame_right && a.frame_bottom <= b.frame_top &&
         b.frame_bottom <= a.frame_top;
}

// The open windows above `window` in the list that overlap it, bottom up.
int windows_above(const Window& window, std::array<Window*, 32>& above) {
  int count = 0;
  bool passed = false;
  for (int i = 1; i < window_list_count(); ++i) {
    Window* entry = window_list_entry(i);
    if (entry == &window) {
      passed = true;
      continue;
    }
    if (passed && entry->open && frames_overlap(*entry, window) && count < static_cast<int>(above.size())) {
      above[count++] = entry;
    }
  }
  return count;
}

// The window named by the first character of the text in `slot`, or null
// after error 185. With `letter_only`, anything but blanks after the letter
// is refused too.
Window* window_named(int slot, bool letter_only) {
  const LispValue text = slot_value(slot);
  const char* chars = is_text(text) ? text_chars(text) : "";
  Window* window = calc_screen::window_of_letter(static_cast<unsigned char>(chars[0]));
  if (window && letter_only) {
    for (const char* rest = chars + 1; *rest != '\0'; ++rest) {
      if (*rest != ' ') window = nullptr;
    }
  }
  if (!window) calc_screen::report(WindowNameError);
  return window;
}

// Where the parameters of MOVE and SIZE start: after the letter, blanks
// and commas skipped; the end of the text when there are none.
int parameters_start(int slot) {
  const char* chars = text_chars(slot_value(slot));
  int position = 1;
  while (chars[position] == ' ' || chars[position] == ',') ++position;
  return position;
}

// Reads the two parameters of MOVE or SIZE from `position` of the text in
// `slot`, each evaluated numerically and truncated. A parameter that does
// not read is error 127 (the parser's); a value that does not evaluate, or
// a count other than two, is `error`, and the command is abandoned.
void read_two_integers(int slot, int position, int error, int& first, int& second) {
  const bool saved_mode = ParamMode;
  ParamMode = true;
  lexer_start(slot, position);
  next_token();
  int values[2] = {0, 0};
  int count = 0;
  for (;;) {
    while (current_token == BlankToken || current_token == ',') next_token();
    if (current_token == EndToken) break;
    parse_full_expression();
    check_expression_end();
    const double value = numeric_value(element(0));
    LPOP();
    if (value_failed(value) || count == 2) {
      ParamMode = saved_mode;
      calc_screen::abort_command(error);
    }
    // Far outside the screen either way; kept in int range before the cut.
    values[count++] = static_cast<int>(std::trunc(std::clamp(value, -30000.0, 30000.0)));
  }
  ParamMode = saved_mode;
  if (count != 2) calc_screen::abort_command(error);
  first = values[0];
  second = values[1];
}

// The frame's width and height, both edges counted.
int frame_width(const Window& window) { return window.frame_right - window.frame_left + 1; }
int frame_height(const Window& window) { return window.frame_top - window.frame_bottom + 1; }

// The direction keys' bits of the low half of KeyGuideMask.
constexpr std::uint16_t UpBit = 0x0001;
constexpr std::uint16_t DownBit = 0x0002;
constexpr std::uint16_t LeftBit = 0x0004;
constexpr std::uint16_t RightBit = 0x0008;
// Only Enter of the high half is live while a frame is moved or sized.
constexpr std::uint32_t OutlineMask = 0x00020000;
// The dotted line styles of the outline.
constexpr int MovingLineStyle = 4;
constexpr int SizingLineStyle = 5;

// The direction keys that may act now on the outline of `window`.
std::uint16_t allowed_directions(const Window& window, bool sizing) {
  std::uint16_t bits = 0;
  const int left = window.frame_left, top = window.frame_top;
  const int right = window.frame_right, bottom = window.frame_bottom;
  if (sizing) {
    if (top - bottom - 5 >= window.text_height) bits |= UpBit;
    if (bottom >= 29) bits |= DownBit;
    if (right - left - 5 >= window.text_width) bits |= LeftBit;
    if (right <= 313) bits |= RightBit;
  } else {
    if (top <= 194) bits |= UpBit;
    if (bottom >= 29) bits |= DownBit;
    if (left >= 6) bits |= LeftBit;
    if (right <= 313) bits |= RightBit;
  }
  return bits;
}

// Moves or sizes the window's outline with the arrow keys until Enter, then
// opens the window at the place the outline was left.
void change_interactively(Window& window, bool sizing) {
  if (MessageBox.open) close_window(MessageBox);
  begin_off_screen_composition();
  calc_screen::close_calculator_window(window);
  show_off_screen_composition();

  const std::uint32_t saved_mask = calc_screen::key_mask();
  calc_screen::set_key_mask(OutlineMask);
  GraphicsContext& context = window.context;
  const int saved_mode = set_write_mode(context, ExclusiveOrMode);
  const int saved_style = set_line_style(context, sizing ? SizingLineStyle : MovingLineStyle);
  draw_frame(window);

  for (;;) {
    const std::uint16_t allowed = allowed_directions(window, sizing);
    calc_screen::set_key_mask(OutlineMask | allowed);
    const std::uint8_t key = callouts.read_guided_key(&window);
    if (key == EnterKey) break;
    int left = window.frame_left, top = window.frame_top;
    int right = window.frame_right, bottom = window.frame_bottom;
    if (key == UpKey && (allowed & UpBit)) {
      if (sizing) {
        bottom += 5;
      } else {
        top += 5;
        bottom += 5;
      }
    } else if (key == DownKey && (allowed & DownBit)) {
      if (!sizing) top -= 5;
      bottom -= 5;
    } else if (key == LeftKey && (allowed & LeftBit)) {
      if (!sizing) left -= 6;
      right -= 6;
    } else if (key == RightKey && (allowed & RightBit)) {
      if (!sizing) left += 6;
      right += 6;
    } else {
      continue;
    }
    draw_frame(window);
    set_window_rectangle(window, left, top, right, bottom);
    draw_frame(window);
  }

  draw_frame(window);
  set_write_mode(context, saved_mode);
  set_line_style(context, saved_style);
  if (&window == &GraphingWindow) take_graph_window_frame();
  begin_off_screen_composition();
  open_window(window);
  calc_screen::draw_window_contents(window);
  show_off_screen_composition();
  calc_screen::set_key_mask(saved_mask);
}

// The window letter, then either nothing (interactive) or the two numbers.
// `sizing` chooses SIZE's numbers (width, height) over MOVE's (left, top).
void move_or_size(bool sizing) {
  const int base = native_enter(1);
  Window* window = window_named(base, false);
  if (!window) {
    native_return(base, NIL);
    return;
  }
  calc_screen::prepare_window_for_change(*window);
  const int position = parameters_start(base);
  if (text_chars(slot_value(base))[position] == '\0') {
    change_interactively(*window, sizing);
    native_return(base, NIL);
    return;
  }
  const int width = frame_width(*window);
  const int height = frame_height(*window);
  int a = 0, b = 0;
  read_two_integers(base, position, sizing ? TooSmallError : CoordinateError, a, b);
  int left, top;
  int new_width = width, new_height = height;
  if (sizing) {
    left = window->frame_left;
    top = window->frame_top;
    new_width = a;
    new_height = b;
    if (left + new_width > ScreenWidth || top - new_height < 23) calc_screen::abort_command(TooLargeError);
    if (new_width < window->text_width || new_height < window->text_height) {
      calc_screen::abort_command(TooSmallError);
    }
  } else {
    left = a;
    top = b;
    if (left < 0 || top > ScreenTop || left + width - 1 > ScreenRight || top - height + 1 < 24) {
      calc_screen::abort_command(CoordinateError);
    }
  }
  calc_screen::recreate_window(*window, left, top, left + new_width - 1, top - new_height + 1);
  native_return(base, NIL);
}

// The text of LAST_TEXT, or empty.
void last_text(char (&buffer)[ShownTextLimit]) { calc_screen::copy_text(value_cell(id::LAST_TEXT), buffer, ShownTextLimit); }

}  // namespace

namespace calc_screen {

// Through the calculator's error reporter, which heeds ERROR.
void report(int number) { callouts.report_error(number); }

// The command's SMERROR catch takes the throw.
void abort_command(int number) {
  report(number);
  lisp_throw(id::SMERROR, NIL);
}

// KeyGuideMask lives with the key reader, above the calculator.
std::uint32_t key_mask() { return callouts.key_guide_mask(); }

// Sets both halves at once.
void set_key_mask(std::uint32_t mask) {
  callouts.set_key_guide_mask(static_cast<std::uint16_t>(mask >> 16), static_cast<std::uint16_t>(mask & 0xFFFF));
}

// Bits of the high half on.
void enable_high_keys(std::uint16_t bits) { set_key_mask(key_mask() | (static_cast<std::uint32_t>(bits) << 16)); }

// Bits of the high half off.
void disable_high_keys(std::uint16_t bits) { set_key_mask(key_mask() & ~(static_cast<std::uint32_t>(bits) << 16)); }

// E, F and T in either case.
Window* window_of_letter(unsigned char letter) {
  switch (letter) {
    case 'e':
    case 'E':
      return &ExpressionWindow;
    case 'f':
    case 'F':
      return &GraphingWindow;
    case 't':
    case 'T':
      return &TextWindow;
    default:
      return nullptr;
  }
}

// Each calculator window from what it holds.
void draw_window_contents(Window& window) {
  if (&window == &ExpressionWindow) {
    redraw_expression_window();
  } else if (&window == &GraphingWindow) {
    redraw_graphing_window();
  } else if (&window == &TextWindow) {
    redraw_text_window();
  } else {
    clear_window(window.context);
  }
}

// An open window is raised (the screen layer repaints it when it was
// covered); a closed one is opened and filled.
void show_window(Window& window) {
  if (window.open) {
    raise_window(window);
    return;
  }
  begin_off_screen_composition();
  open_window(window);
  draw_window_contents(window);
  show_off_screen_composition();
}

// Bottom up, so that overlapping windows stack as listed.
void repaint_windows_above(Window& window) {
  std::array<Window*, 32> above{};
  const int count = windows_above(window, above);
  for (int i = 0; i < count; ++i) repaint_window(*above[i]);
}

// The windows above are found before the close takes it off the list.
void close_calculator_window(Window& window) {
  if (!window.open) return;
  std::array<Window*, 32> above{};
  const int count = windows_above(window, above);
  begin_off_screen_composition();
  close_window(window);
  for (int i = 0; i < count; ++i) repaint_window(*above[i]);
  show_off_screen_composition();
}

// The window ends on top of the list at its new place.
void recreate_window(Window& window, int left, int top, int right, int bottom) {
  begin_off_screen_composition();
  close_calculator_window(window);
  set_window_rectangle(window, left, top, right, bottom);
  if (&window == &GraphingWindow) take_graph_window_frame();
  open_window(window);
  draw_window_contents(window);
  show_off_screen_composition();
}

// Choosing E or F for MOVE or SIZE reopens it.
void prepare_window_for_change(Window& window) {
  if (&window == &ExpressionWindow) EClosed = false;
  if (&window == &GraphingWindow) {
    switch_axes_on_after_fclosed();
    enable_high_keys(GraphToolKeyBit);
  }
}

// Cut to the buffer, always terminated.
void copy_text(LispValue text, char* buffer, int size) {
  if (size <= 0) return;
  buffer[0] = '\0';
  if (!is_text(text)) return;
  std::strncpy(buffer, text_chars(text), static_cast<std::size_t>(size - 1));
  buffer[size - 1] = '\0';
}

}  // namespace calc_screen

// E and F show again when cleared; T is only cleared where it stands.
void CLR() {
  const int base = native_enter(1);
  Window* window = window_named(base, true);
  if (window == &ExpressionWindow) {
    EClosed = false;
    ShownFlags.fill(0);
    if (!ExpressionWindow.open) {
      calc_screen::show_window(ExpressionWindow);
    } else {
      clear_window(ExpressionWindow.context);
      calc_screen::repaint_windows_above(ExpressionWindow);
    }
  } else if (window == &GraphingWindow) {
    switch_axes_on_after_fclosed();
    value_cell(id::GRAF_HISTORY) = NIL;
    if (!GraphingWindow.open) {
      calc_screen::show_window(GraphingWindow);
    } else {
      redraw_graphing_window();
      calc_screen::repaint_windows_above(GraphingWindow);
    }
    calc_screen::enable_high_keys(GraphToolKeyBit | GraphGridKeyBit);
  } else if (window == &TextWindow) {
    value_cell(id::LAST_TEXT) = NIL;
    if (TextWindow.open) {
      clear_window(TextWindow.context);
      calc_screen::repaint_windows_above(TextWindow);
    }
  }
  native_return(base, NIL);
}

// What the window held is forgotten with it.
void ZAP() {
  const int base = native_enter(1);
  Window* window = window_named(base, true);
  if (window == &ExpressionWindow) {
    for (int k = 1; k < HistoryPositions; ++k) value_cell(history_identifier(k)) = NIL;
    ShownFlags.fill(0);
    HistoryCount = 0;
    value_cell(id::DISPLAY) = small_int(0);
    calc_screen::close_calculator_window(ExpressionWindow);
    EClosed = true;
  } else if (window == &GraphingWindow) {
    value_cell(id::GRAF_HISTORY) = NIL;
    reset_axis_variables();
    set_default_graph_limits(CalculatorGraphState);
    calc_screen::disable_high_keys(GraphToolKeyBit | GraphGridKeyBit);
    FClosed = true;
    calc_screen::close_calculator_window(GraphingWindow);
  } else if (window == &TextWindow) {
    value_cell(id::LAST_TEXT) = NIL;
    calc_screen::close_calculator_window(TextWindow);
  }
  native_return(base, NIL);
}

// A re-created F brought forward by SWAP shows a bare area: axes and labels
// stay off until a graph command asks for them.
void SWAP_WINDOW() {
  const int base = native_enter(1);
  Window* window = window_named(base, true);
  if (window == &ExpressionWindow) {
    EClosed = false;
    begin_off_screen_composition();
    calc_screen::show_window(ExpressionWindow);
    redraw_expression_window();
    show_off_screen_composition();
  } else if (window == &GraphingWindow) {
    if (FClosed) {
      FClosed = false;
      CalculatorGraphState.axes_on = CalculatorGraphState.hlabel_on = CalculatorGraphState.vlabel_on = false;
    }
    calc_screen::enable_high_keys(GraphToolKeyBit);
    calc_screen::show_window(GraphingWindow);
  } else if (window == &TextWindow) {
    calc_screen::show_window(TextWindow);
  }
  native_return(base, NIL);
}

// New left and top, same size.
void MOVE() { move_or_size(false); }

// Same left and top, new width and height.
void SIZE() { move_or_size(true); }

// Anything but a text leaves the T window alone.
void TEXT() {
  const int base = native_enter(1);
  if (is_text(slot_value(base))) {
    value_cell(id::LAST_TEXT) = slot_value(base);
    set_window_rectangle(TextWindow, TextWindow.frame_left, TextWindow.frame_top, TextWindow.frame_right,
                         TextWindow.frame_bottom);
    begin_off_screen_composition();
    calc_screen::show_window(TextWindow);
    redraw_text_window();
    show_off_screen_composition();
  }
  native_return(base, NIL);
}

// Writes LAST_TEXT from the inner top-left corner; a newline starts the
// next line.
void redraw_text_window() {
  GraphicsContext& context = TextWindow.context;
  clear_window(context);
  char text[ShownTextLimit];
  last_text(text);
  move_cursor(context, context.clip_left, context.clip_top);
  write_string(context, text);
}

// The calculator's own graph state is the F window's, whatever area is in
// force while the repaint happens.
void redraw_graphing_window() {
  GraphState* const in_force = CurrentGraphState;
  CurrentGraphState = &CalculatorGraphState;
  redraw_graph_area(GraphingWindow);
  CurrentGraphState = in_force;
}

// The old label is taken off (its exclusive-or drawing repeated) before the
// new one goes on.
void LABEL() {
  const int base = native_enter(1);
  char line[ShownTextLimit];
  calc_screen::copy_text(slot_value(base), line, ShownTextLimit);
  const LispValue variable = id::ch(static_cast<unsigned char>(line[0]));
  int which = 0;
  if (line[0] != '\0' && variable == horizontal_axis_variable()) {
    which = HorizontalLabel;
  } else if (line[0] != '\0' && variable == vertical_axis_variable()) {
    which = VerticalLabel;
  }
  if (which == 0) {
    calc_screen::report(AxisMismatchError);
    native_return(base, NIL);
    return;
  }
  const char* label = line + 1;
  while (*label == ' ') ++label;

  GraphState* const in_force = CurrentGraphState;
  CurrentGraphState = &CalculatorGraphState;
  calc_screen::show_window(GraphingWindow);
  bool& drawn = which == HorizontalLabel ? CalculatorGraphState.hlabel_on : CalculatorGraphState.vlabel_on;
  if (drawn) {
    draw_axis_labels(GraphingWindow, which);
  } else {
    drawn = true;
  }
  value_cell(which == HorizontalLabel ? id::HORIZONTAL_LABEL : id::VERTICAL_LABEL) = make_text(label);
  draw_axis_labels(GraphingWindow, which);
  CurrentGraphState = in_force;
  native_return(base, NIL);
}

// Lesson code places E, T and F only where the calculator could show
// them: inside x 0..319, y 24..199 and not below the window's minimum.
bool place_calculator_window(Window& window, int x1, int y1, int x2, int y2) {
  const int left = std::min(x1, x2), right = std::max(x1, x2);
  const int top = std::max(y1, y2), bottom = std::min(y1, y2);
  if (left < 0 || right > ScreenRight || top > ScreenTop || bottom < 24) return false;
  if (right - left + 1 < window.text_width || top - bottom + 1 < window.text_height) return false;
  if (window.open) {
    calc_screen::recreate_window(window, left, top, right, bottom);
  } else {
    set_window_rectangle(window, left, top, right, bottom);
    if (&window == &GraphingWindow) take_graph_window_frame();
  }
  return true;
}
