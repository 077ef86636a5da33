// The fixed windows, the window list and the window operations.
#include "screen/windows.h"

#include <algorithm>
#include <array>

#include "platform/callouts.h"
#include "screen/lines.h"
#include "screen/save_service.h"

namespace {

// How far inside the outer rectangle the clip lies: one pixel for a frame,
// one more for the middle window.
constexpr int clip_inset(const Window& window, bool middle) { return (window.framed ? 1 : 0) + (middle ? 1 : 0); }

// A window record as the program starts with it: closed, not saved,
// cursor and pen at the top-left of its clip.
constexpr Window make_window(int left, int top, int right, int bottom, int background, int foreground,
                             int frame_colour, int text_width, int text_height, bool framed, bool middle = false) {
  Window window{};
  window.frame_left = static_cast<std::int16_t>(left);
  window.frame_top = static_cast<std::int16_t>(top);
  window.frame_right = static_cast<std::int16_t>(right);
  window.frame_bottom = static_cast<std::int16_t>(bottom);
  window.framed = framed;
  window.frame_colour = static_cast<std::int16_t>(frame_colour);
  window.text_width = static_cast<std::int16_t>(text_width);
  window.text_height = static_cast<std::int16_t>(text_height);
  GraphicsContext& context = window.context;
  context.background = static_cast<std::int16_t>(background);
  context.foreground = static_cast<std::int16_t>(foreground);
  context.write_mode = ReplaceMode;
  context.line_width = 1;
  context.line_style = 1;
  int inset = clip_inset(window, middle);
  context.clip_left = static_cast<std::int16_t>(left + inset);
  context.clip_top = static_cast<std::int16_t>(top - inset);
  context.clip_right = static_cast<std::int16_t>(right - inset);
  context.clip_bottom = static_cast<std::int16_t>(bottom + inset);
  context.cursor_x = context.pen_x = context.clip_left;
  context.cursor_y = context.pen_y = context.clip_top;
  return window;
}

constexpr int MaxListedWindows = 32;
std::array<Window*, MaxListedWindows> WindowList = {&MainWindow};
int WindowCount = 1;

// Position of a window in the list, or -1.
int list_position(const Window& window) {
  for (int i = 0; i < WindowCount; ++i) {
    if (WindowList[i] == &window) return i;
  }
  return -1;
}

// Takes entry `index` out of the list.
void remove_from_list(int index) {
  std::copy(WindowList.begin() + index + 1, WindowList.begin() + WindowCount, WindowList.begin() + index);
  --WindowCount;
}

// Whether two windows' outer rectangles share a pixel.
bool overlap(const Window& a, const Window& b) {
  return a.frame_left <= b.frame_right && b.frame_left <= a.frame_right && a.frame_bottom <= b.frame_top &&
         b.frame_bottom <= a.frame_top;
}

// The fixed windows as the program starts with them.
constexpr Window StartMainWindow = [] {
  Window window = make_window(0, ScreenTop, ScreenRight, 12, 0, 3, 0, 40, 19, false);
  window.open = true;
  return window;
}();
constexpr Window StartPopupWindow = make_window(0, 199, 319, 24, 0, 3, 2, 80, 20, true);
constexpr Window StartFullWindow = make_window(0, 199, 319, 24, 0, 3, 3, 60, 30, true);
constexpr Window StartGraphWindow = make_window(168, 199, 319, 72, 0, 3, 1, 48, 40, true);
constexpr Window StartMiddleWindow = make_window(20, 59, 299, 30, 0, 3, 3, 80, 10, true, true);
constexpr Window StartCommandLineWindow = make_window(0, 23, 319, 12, 0, 3, 3, 80, 10, true);
constexpr Window StartMessageBox = make_window(0, 121, 319, 108, 0, 2, 2, 8, 10, true);
constexpr Window StartBottomLine = make_window(0, 11, 319, 0, 0, 2, 2, 80, 20, true);
constexpr Window StartBottomLineInverse = make_window(0, 11, 319, 0, 2, 0, 2, 80, 20, true);
constexpr GraphWindowArea StartGraphWindowClip = {169, 198, 318, 73, 150, 126};

}  // namespace

Window MainWindow = StartMainWindow;
Window PopupWindow = StartPopupWindow;
Window FullWindow = StartFullWindow;
Window GraphWindow = StartGraphWindow;
Window MiddleWindow = StartMiddleWindow;
Window CommandLineWindow = StartCommandLineWindow;
Window MessageBox = StartMessageBox;
Window BottomLine = StartBottomLine;
Window BottomLineInverse = StartBottomLineInverse;

GraphWindowArea GraphWindowClip = StartGraphWindowClip;

// Stores the rectangle and derives the clip, cursor and pen from it.
void set_window_rectangle(Window& window, int left, int top, int right, int bottom) {
  window.frame_left = static_cast<std::int16_t>(left);
  window.frame_top = static_cast<std::int16_t>(top);
  window.frame_right = static_cast<std::int16_t>(right);
  window.frame_bottom = static_cast<std::int16_t>(bottom);
  GraphicsContext& context = window.context;
  int inset = clip_inset(window, &window == &MiddleWindow);
  set_clip(context, left + inset, top - inset, right - inset, bottom + inset);
  move_cursor(context, context.clip_left, context.clip_top);
  set_pen(context, context.clip_left, context.clip_top);
  if (&window == &PopupWindow) {
    set_background(context, 0);
    set_foreground(context, 3);
    set_write_mode(context, ReplaceMode);
  }
  if (&window == &GraphWindow) {
    GraphWindowClip = {context.clip_left,
                       context.clip_top,
                       context.clip_right,
                       context.clip_bottom,
                       context.clip_right - context.clip_left + 1,
                       context.clip_top - context.clip_bottom + 1};
  }
}

// Four one-pixel lines on the outer rectangle; everything it changes in
// the context is put back.
void draw_frame(Window& window) {
  GraphicsContext& context = window.context;
  const int colour = set_foreground(context, window.frame_colour);
  const int width = set_line_width(context, 1);
  const int pen_x = context.pen_x;
  const int pen_y = context.pen_y;
  const int left = window.frame_left, top = window.frame_top;
  const int right = window.frame_right, bottom = window.frame_bottom;
  const ScreenRect inner = get_clip(context);
  set_clip(context, left, top, right, bottom);
  draw_line(context, left, top, right, top);
  draw_line(context, right, top, right, bottom);
  draw_line(context, right, bottom, left, bottom);
  draw_line(context, left, bottom, left, top);
  set_clip(context, inner.left, inner.top, inner.right, inner.bottom);
  set_foreground(context, colour);
  set_line_width(context, width);
  set_pen(context, pen_x, pen_y);
}

// Saves what lies under the window, frames it, lists it and clears it.
void open_window(Window& window, std::uint8_t* video) {
  if (window.open) return;
  if (window.saved) {
    save_area_again(window.save_handle, video);
  } else {
    window.save_handle = static_cast<std::int16_t>(
        save_area(video, window.frame_left, window.frame_top, window.frame_right, window.frame_bottom));
    window.saved = window.save_handle != 0;
  }
  if (window.framed) draw_frame(window);
  window.open = true;
  if (list_position(window) < 0 && WindowCount < MaxListedWindows) WindowList[WindowCount++] = &window;
  clear_window(window.context);
}

// Gives back what lay under the window and forgets it.
void close_window(Window& window, std::uint8_t* video) {
  if (!window.open || &window == &MainWindow) return;
  if (window.saved) {
    restore_area(window.save_handle, video);
    release_area(window.save_handle, video);
  }
  window.open = false;
  window.saved = false;
  window.save_handle = 0;
  if (int position = list_position(window); position >= 0) remove_from_list(position);
}

// Closes from the top down, so that every area comes back in order.
void close_all_windows() {
  while (WindowCount > 1) {
    Window* top = WindowList[WindowCount - 1];
    if (top->open) {
      close_window(*top);
    } else {
      remove_from_list(WindowCount - 1);
    }
  }
}

// The owner's repaint when there is one, else the frame and a cleared inside.
void repaint_window(Window& window) {
  if (callouts.repaint_window(&window)) return;
  if (&window == &MainWindow) return;
  if (window.framed) draw_frame(window);
  clear_window(window.context);
}

// Moves the window to the top and repaints what its new place needs.
void raise_window(Window& window) {
  if (!window.open) {
    open_window(window);
    return;
  }
  int position = list_position(window);
  if (position < 0 || position == WindowCount - 1 || &window == &MainWindow) return;
  remove_from_list(position);
  WindowList[WindowCount++] = &window;

  // The main window's contents belong to whatever drew them and are never
  // repainted here.
  std::array<bool, MaxListedWindows> repaint{};
  for (int i = 1; i < WindowCount - 1; ++i) {
    Window& candidate = *WindowList[i];
    repaint[i] = overlap(candidate, window);
    for (int j = 1; j < i && !repaint[i]; ++j) repaint[i] = repaint[j] && overlap(*WindowList[j], candidate);
  }
  begin_off_screen_composition();
  for (int i = 1; i < WindowCount - 1; ++i) {
    if (repaint[i]) repaint_window(*WindowList[i]);
  }
  repaint_window(window);
  show_off_screen_composition();
}

// Only the windows listed after it lie on top of it.
bool window_covered(const Window& window) {
  const int position = list_position(window);
  if (position < 0) return false;
  for (int i = position + 1; i < WindowCount; ++i) {
    if (WindowList[i]->open && overlap(*WindowList[i], window)) return true;
  }
  return false;
}

// Repaints one window off-screen and shows it in one copy.
void redraw_off_screen(Window& window) {
  begin_off_screen_composition();
  repaint_window(window);
  show_off_screen_composition();
}

int window_list_count() { return WindowCount; }

Window* window_list_entry(int index) { return index >= 0 && index < WindowCount ? WindowList[index] : nullptr; }

void reset_window_list() {
  WindowList[0] = &MainWindow;
  WindowCount = 1;
  MainWindow.open = true;
}

// Copies the start records back over the fixed windows.
void reset_windows() {
  MainWindow = StartMainWindow;
  PopupWindow = StartPopupWindow;
  FullWindow = StartFullWindow;
  GraphWindow = StartGraphWindow;
  MiddleWindow = StartMiddleWindow;
  CommandLineWindow = StartCommandLineWindow;
  MessageBox = StartMessageBox;
  BottomLine = StartBottomLine;
  BottomLineInverse = StartBottomLineInverse;
  GraphWindowClip = StartGraphWindowClip;
  reset_window_list();
}
