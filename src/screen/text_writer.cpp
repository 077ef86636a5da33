// write_string and write_line.
#include "screen/text_writer.h"

#include <cstdint>

#include "platform/callouts.h"
#include "screen/characters.h"
#include "screen/font.h"

namespace {

// Turns a string into put_character calls on one context, which carries the cursor from byte to
// byte. write_string picks out the bytes that need a line ending, a recorded position or other
// colours and passes the rest on; write_line adds the line ending.
constexpr std::uint8_t NewLineByte = 0x0A;
constexpr std::uint8_t MenuMarkerByte = 0x8D;
constexpr std::uint8_t InverseDownArrowByte = 0x02;

// Writes one character in the given colours and puts the context's back.
void put_in_colours(GraphicsContext& context, std::uint8_t code, int foreground, int background) {
  const int old_foreground = set_foreground(context, foreground);
  const int old_background = set_background(context, background);
  put_character(context, code);
  set_foreground(context, old_foreground);
  set_background(context, old_background);
}

}  // namespace

// Writes byte by byte, handling the control and picture bytes itself.
void write_string(GraphicsContext& context, const char* text) {
  for (const char* p = text; *p != '\0'; ++p) {
    // Where char is signed, 0x8D would read as -115 and miss its case without this cast.
    const auto byte = static_cast<std::uint8_t>(*p);
    switch (byte) {
      case NewLineByte:
        put_character(context, CarriageReturnCode);
        put_character(context, LineFeedCode);
        break;
      case MenuMarkerByte:
        // Recorded before the blank is written, since writing moves the cursor on.
        callouts.record_menu_item(context.cursor_x, context.cursor_y);
        put_character(context, ' ');
        break;
      case InverseDownArrowByte:
        put_in_colours(context, glyph::ArrowDown, 0, 3);
        break;
      case glyph::EnterKeyLeft:
        // At the end of the text p[1] is the terminator, so a lone left half falls to the plain
        // branch.
        if (static_cast<std::uint8_t>(p[1]) == glyph::EnterKeyRight) {
          const int old_foreground = set_foreground(context, 3);
          const int old_background = set_background(context, 0);
          put_character(context, glyph::EnterKeyLeft);
          put_character(context, glyph::EnterKeyRight);
          set_foreground(context, old_foreground);
          set_background(context, old_background);
          // Steps onto the right half, already written, so the loop's own step reaches the byte
          // after the pair.
          ++p;
        } else {
          put_character(context, byte);
        }
        break;
      default:
        put_character(context, byte);
        break;
    }
  }
}

void write_line(GraphicsContext& context, const char* text) {
  write_string(context, text);
  put_character(context, CarriageReturnCode);
  put_character(context, LineFeedCode);
}
