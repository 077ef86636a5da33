// The exit screen.
#include "driver/exit_screen.h"

#include "driver/course_records.h"
#include "driver/message_box.h"
#include "lessons/key_reader.h"
#include "lessons/title_strip.h"
#include "lisp/machine_flags.h"
#include "platform/unwind.h"
#include "screen/frame_buffer.h"
#include "screen/lines.h"
#include "screen/text_writer.h"
#include "screen/video_mode.h"
#include "screen/windows.h"

namespace {

// The main window's lowest row, above the key-guide strip.
constexpr int MainWindowBottom = 12;
constexpr int SolidLine = 1;
constexpr int Ink = 3;
constexpr int Paper = 0;
constexpr int LineHeight = 10;

// Where the lines before and after the name begin, and the Enter prompt.
constexpr int FirstLinesTop = 158;
constexpr int LastLinesTop = 108;
constexpr int PromptTop = 68;
constexpr int PromptLeft = 124;

// The name's band: two pixels above and below its cell, across the box.
constexpr int BandTop = ExitNameTop + 2;
constexpr int BandBottom = ExitNameTop - LineHeight - 1;

// Writes `count` lines one under the other from (left, top).
void write_lines_at(GraphicsContext& context, int left, int top, const char* const* lines, int count) {
  for (int i = 0; i < count; ++i) {
    move_cursor(context, left, top - i * LineHeight);
    write_string(context, lines[i]);
  }
}

// The reminder: how to type the name next time.
void show_sign_on_reminder(const char* name) {
  GraphicsContext& context = MainWindow.context;
  draw_title(MainWindow, "EXIT");
  draw_line(context, ExitBoxLeft, ExitBoxTop, ExitBoxRight, ExitBoxTop);
  draw_line(context, ExitBoxRight, ExitBoxTop, ExitBoxRight, ExitBoxBottom);
  draw_line(context, ExitBoxRight, ExitBoxBottom, ExitBoxLeft, ExitBoxBottom);
  draw_line(context, ExitBoxLeft, ExitBoxBottom, ExitBoxLeft, ExitBoxTop);

  static const char* const Before[] = {"    Next time you sign on, be sure", "    to type your name like this:"};
  static const char* const After[] = {"    The computer will return you to", "    the activity following the last",
                                      "    one you completed."};
  write_lines_at(context, ExitTextLeft, FirstLinesTop, Before, 2);

  set_background(context, Ink);
  clear_rectangle(context, ExitBoxLeft + 1, BandTop, ExitBoxRight - 1, BandBottom);
  set_foreground(context, Paper);
  move_cursor(context, ExitNameLeft, ExitNameTop);
  write_string(context, name);
  set_foreground(context, Ink);
  set_background(context, Paper);

  write_lines_at(context, ExitTextLeft, LastLinesTop, After, 3);
  move_cursor(context, PromptLeft, PromptTop);
  write_string(context, "Press \x8A\x8B.");
}

}  // namespace

void show_exit_screen(int result) {
  // Whatever the run was doing when it ended (the calculator included) is
  // gone: the waits below are the plain ones outside the calculator.
  InCalculator = false;
  close_all_windows();
  set_palette_blue();
  // The whole main window, cleared in colour 0 (the background's blue),
  // drawn in plain lines, whatever rectangle, colours and line the course
  // left it with.
  set_window_rectangle(MainWindow, 0, ScreenTop, ScreenRight, MainWindowBottom);
  GraphicsContext& context = MainWindow.context;
  set_foreground(context, Ink);
  set_background(context, Paper);
  set_write_mode(context, ReplaceMode);
  set_line_style(context, SolidLine);
  set_line_width(context, 1);
  clear_window(context);
  const bool named = CurrentUser.name[0] != 0;
  // A key that would leave (EXIT confirmed, BACK with no lesson to leave)
  // ends the screen early; the run's result stays what it was.
  try {
    if (named) show_sign_on_reminder(CurrentUser.name.data());
    if (result > 0) {
      draw_title(MainWindow, "CANNOT RECOVER FROM FATAL ERROR");
      show_error(result);
    }
    if (named || result > 0) wait_for_enter();
  } catch (const FatalUnwind&) {
  }
}
