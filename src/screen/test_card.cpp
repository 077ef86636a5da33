// The test card.
#include "screen/test_card.h"

#include <cstdint>

#include "screen/characters.h"
#include "screen/flood_fill.h"
#include "screen/font.h"
#include "screen/frame_buffer.h"
#include "screen/lines.h"
#include "screen/text_writer.h"
#include "screen/windows.h"

namespace {

constexpr const char* HexDigits = "0123456789ABCDEF";

// Writes `text` with its top-left at (x, y) in the given colour.
void write_at(GraphicsContext& context, int x, int y, const char* text, int colour) {
  const int old = set_foreground(context, colour);
  move_cursor(context, x, y);
  write_string(context, text);
  set_foreground(context, old);
}

// The 16 by 16 table of all glyphs, codes along its top and left edges.
void draw_glyph_table(GraphicsContext& context) {
  write_at(context, 16, 199, HexDigits, 1);
  for (int row = 0; row < 16; ++row) {
    const int y = 189 - 10 * row;
    const char digit[2] = {HexDigits[row], '\0'};
    write_at(context, 4, y, digit, 1);
    for (int column = 0; column < 16; ++column) {
      const auto code = static_cast<std::uint8_t>(row * 16 + column);
      // The control codes move the cursor instead of drawing; their cells
      // stay empty.
      if (code == BackspaceCode || code == LineFeedCode || code == CarriageReturnCode) continue;
      move_cursor(context, 16 + 8 * column, y);
      put_character(context, code);
    }
  }
}

// The eight line styles, labelled, and four line widths.
void draw_line_samples(GraphicsContext& context) {
  for (int style = 0; style < 8; ++style) {
    const int y = 195 - 6 * style;
    move_cursor(context, 152, y + 2);
    put_character(context, glyph::raised(static_cast<char>('0' + style)));
    set_line_style(context, style);
    draw_line(context, 162, y, 226, y);
  }
  set_line_style(context, 1);
  for (int width = 1; width <= 4; ++width) {
    const int x = 236 + (width - 1) * 20;
    set_line_width(context, width);
    draw_line(context, x, 195, x + 12, 153);
  }
  set_line_width(context, 1);
}

// A filled circle, a turned elliptic arc and two concentric circles.
void draw_arc_samples(GraphicsContext& context) {
  set_foreground(context, 1);
  draw_circle(context, 176, 124, 20);
  flood_fill(context, 176, 124, 2);
  set_foreground(context, 3);
  draw_arc(context, 232, 124, 28, 14, 30, 0, 270);
  draw_circle(context, 292, 124, 20);
  set_foreground(context, 2);
  draw_circle(context, 292, 124, 10);
  set_foreground(context, 3);
}

// A framed window with text, symbols, raised characters and the Enter key.
void draw_window_sample() {
  static Window sample;
  sample = Window{};
  sample.framed = true;
  sample.frame_colour = 2;
  sample.context = full_screen_context();
  set_window_rectangle(sample, 152, 97, 319, 14);
  open_window(sample);
  GraphicsContext& text = sample.context;
  write_line(text, "Framed window");
  write_line(text, "x\xB2+y\xEE \x1B \x1D \x1F \x10 \x12\x18 \x0F\x06");
  write_line(text, "f\x22(x)  lim x\xBE" "0");
  write_line(text, "Press \x8A\x8B.  \x02 down");
  set_foreground(text, 1);
  write_line(text, "The quick brown fox");
  set_foreground(text, 2);
  write_line(text, "jumps over the lazy");
  set_foreground(text, 3);
  write_line(text, "dog. 0123456789 ()[]");
}

// A box of the key-guide strip with its label written over it.
void draw_guide(GraphicsContext& context, int x, int cells, const char* label) {
  GraphicsContext box = context;
  set_background(box, 3);
  clear_rectangle(box, x - 2, 0, x + 8 * cells + 2, 11);
  set_background(box, 3);
  set_foreground(box, 0);
  // Transparent, so that labels overlapped by backspacing add up.
  set_write_mode(box, TransparentMode);
  move_cursor(box, x, 10);
  write_string(box, label);
}

// A strip like the key guides: two labelled keys, two arrow labels built
// by overlapping and the Enter label.
void draw_guide_strip(GraphicsContext& context) {
  clear_rectangle(context, 0, 0, ScreenRight, 11);
  draw_guide(context, 6, 4, "HELP");
  draw_guide(context, 49, 4, "CALC");
  draw_guide(context, 221, 5, "ERASE");
  draw_guide(context, 178, 2, "\x82\x83\b\b\x86\x87");
  draw_guide(context, 272, 2, "\x80\x81");
  draw_guide(context, 299, 2, "\x0B\x0C");
}

}  // namespace

void draw_test_card() {
  GraphicsContext context = full_screen_context();
  clear_screen(context);
  draw_glyph_table(context);
  write_at(context, 8, 25, "VELMAR test card", 2);
  draw_line_samples(context);
  draw_arc_samples(context);
  draw_window_sample();
  draw_guide_strip(context);
}
