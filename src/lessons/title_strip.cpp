// draw_title.
#include "lessons/title_strip.h"

#include <cstring>

#include "screen/frame_buffer.h"
#include "screen/lines.h"
#include "screen/text_writer.h"

namespace {

// Paints one line of text into a full-width band at the screen's top, borrowing the window's
// context and giving back its colours and write mode, but not its text cursor.
constexpr int TitleBottom = 179;
constexpr int TitleTextRow = 194;
constexpr int StripColour = 3;
constexpr int TextColour = 0;
constexpr int CharacterWidth = 8;

}  // namespace

// The strip is filled first, then the text and its underline.
void draw_title(Window& window, const char* text) {
  GraphicsContext& context = window.context;
  // Each setter answers the previous setting, kept here for the restore at the end.
  const int background = set_background(context, StripColour);
  const int foreground = set_foreground(context, TextColour);
  const int mode = set_write_mode(context, ReplaceMode);
  clear_rectangle(context, 0, TitleBottom, ScreenRight, ScreenTop);
  const int length = static_cast<int>(std::strlen(text));
  // Each character counts as 8 pixels: 10 characters start at (ScreenRight - 80) / 2.
  move_cursor(context, (ScreenRight - CharacterWidth * length) / 2, TitleTextRow);
  write_string(context, text);
  draw_line(context, 0, TitleBottom, ScreenRight, TitleBottom);
  set_background(context, background);
  set_foreground(context, foreground);
  set_write_mode(context, mode);
}
