// The stand-in CGA: display memory, video mode, colour select, CRT position,
// the 80x25 text screen and the BIOS teletype service in both modes.
#include <cstdio>
#include <cstring>

#include "platform/bios.h"
#include "platform/callouts.h"
#include "platform/console.h"
#include "platform/display_state.h"
#include "platform/frontend.h"
#include "platform/options.h"

namespace {
// A text screen of blanks, as text mode starts.
constexpr TextScreenRows blank_screen() {
  TextScreenRows screen{};
  for (auto& row : screen) row.fill(' ');
  return screen;
}
}  // namespace

std::array<std::uint8_t, CgaMemorySize> CgaMemory{};
std::uint8_t CgaColourSelect = 0;
int BiosVideoMode = 3;
int CrtHorizontalPosition = 45;
std::array<std::array<char, TextColumns>, TextRows> TextScreen = blank_screen();

namespace {

constexpr int GraphicsMode = 4;
constexpr int GlyphRows = 10;
constexpr int BytesPerScanLine = 80;
constexpr int ScanLines = 200;

int CursorRow = 0, CursorColumn = 0;
// Something was written on the text screen since text mode was set.
bool TextWritten = false;

GraphicsFrame LastGraphicsFrame{};
TextScreenRows LastWrittenText;
bool HaveLastWrittenText = false;

// Offset in display memory of the first byte of screen row `row` (0 top).
int scan_line_offset(int row) { return (row & 1) * 0x2000 + (row >> 1) * BytesPerScanLine; }

// Fills a text screen with blanks.
void blank_text_screen(TextScreenRows& screen) { screen = blank_screen(); }

// Moves the text-mode cursor down a line, scrolling the 80x25 screen up
// when it leaves the bottom.
void text_line_feed() {
  if (++CursorRow < TextRows) return;
  CursorRow = TextRows - 1;
  for (int row = 1; row < TextRows; ++row) TextScreen[row - 1] = TextScreen[row];
  TextScreen[TextRows - 1].fill(' ');
}

// Scrolls the graphics teletype grid up one line of the font; the bottom
// line is cleared to colour 0.
void graphics_line_feed() {
  if (++CursorRow < TeletypeGraphicsRows) return;
  CursorRow = TeletypeGraphicsRows - 1;
  for (int row = GlyphRows; row < ScanLines; ++row) {
    std::memcpy(&CgaMemory[scan_line_offset(row - GlyphRows)], &CgaMemory[scan_line_offset(row)], BytesPerScanLine);
  }
  for (int row = ScanLines - GlyphRows; row < ScanLines; ++row) {
    std::memset(&CgaMemory[scan_line_offset(row)], 0, BytesPerScanLine);
  }
}

// Draws one glyph of the system font into its graphics teletype cell: the
// glyph's pixels in `colour`, the rest of the cell 0, or with bit 7 of the
// colour the glyph's pixels exclusive-ored in, as the BIOS does.
void draw_teletype_glyph(std::uint8_t code, int colour) {
  const std::uint8_t* glyph = callouts.font_glyph(code);
  const int pixel_value = colour & 3;
  const bool exclusive_or = (colour & 0x80) != 0;
  for (int r = 0; r < GlyphRows; ++r) {
    unsigned expanded = 0;
    for (int bit = 7; bit >= 0; --bit) {
      expanded = expanded << 2 | (((glyph[r] >> bit) & 1) ? pixel_value : 0);
    }
    int offset = scan_line_offset(CursorRow * GlyphRows + r) + CursorColumn * 2;
    std::uint8_t high = static_cast<std::uint8_t>(expanded >> 8), low = static_cast<std::uint8_t>(expanded);
    if (exclusive_or) {
      CgaMemory[offset] ^= high;
      CgaMemory[offset + 1] ^= low;
    } else {
      CgaMemory[offset] = high;
      CgaMemory[offset + 1] = low;
    }
  }
}

// The controls the teletype obeys in both modes; false for other codes.
bool teletype_control(std::uint8_t ch, bool graphics) {
  switch (ch) {
    case 7:
      speaker_tone(896, 250);
      return true;
    case 8:
      if (CursorColumn > 0) --CursorColumn;
      return true;
    case 10:
      graphics ? graphics_line_feed() : text_line_feed();
      return true;
    case 13:
      CursorColumn = 0;
      return true;
    default:
      return false;
  }
}

}  // namespace

void bios_set_video_mode(int mode) {
  if (BiosVideoMode == GraphicsMode && mode != GraphicsMode) {
    LastGraphicsFrame.memory = CgaMemory;
    LastGraphicsFrame.colour_select = CgaColourSelect;
  }
  if (BiosVideoMode != GraphicsMode && TextWritten) {
    LastWrittenText = TextScreen;
    HaveLastWrittenText = true;
  }
  BiosVideoMode = mode;
  CgaMemory.fill(0);
  blank_text_screen(TextScreen);
  TextWritten = false;
  CursorRow = CursorColumn = 0;
  if (mode == GraphicsMode) CgaColourSelect = 0x10;
  front_end_present(true);
}

void bios_set_colour_select(std::uint8_t value) {
  CgaColourSelect = value;
  front_end_present(false);
}

void display_refresh() { front_end_present(false); }

void bios_teletype(std::uint8_t ch, int colour) {
  if (platform_options.echo_text) std::fputc(ch, stderr);
  if (ActiveFrontEnd == FrontEnd::Console) console_write(ch);
  const bool graphics = BiosVideoMode == GraphicsMode;
  if (!teletype_control(ch, graphics)) {
    if (graphics) {
      draw_teletype_glyph(ch, colour);
    } else {
      TextScreen[CursorRow][CursorColumn] = static_cast<char>(ch);
      TextWritten = true;
    }
    const int columns = graphics ? TeletypeGraphicsColumns : TextColumns;
    if (++CursorColumn >= columns) {
      CursorColumn = 0;
      graphics ? graphics_line_feed() : text_line_feed();
    }
  }
  front_end_present(false);
}

GraphicsFrame snapshot_graphics_frame() {
  if (BiosVideoMode == GraphicsMode) return GraphicsFrame{CgaMemory, CgaColourSelect};
  return LastGraphicsFrame;
}

TextScreenRows snapshot_text_screen() {
  if (BiosVideoMode != GraphicsMode && TextWritten) return TextScreen;
  if (HaveLastWrittenText) return LastWrittenText;
  return TextScreen;
}

int teletype_row() { return CursorRow; }
int teletype_column() { return CursorColumn; }

void reset_display() {
  CgaMemory.fill(0);
  CgaColourSelect = 0;
  BiosVideoMode = 3;
  CrtHorizontalPosition = 45;
  blank_text_screen(TextScreen);
  TextWritten = false;
  CursorRow = CursorColumn = 0;
  LastGraphicsFrame = GraphicsFrame{};
  blank_text_screen(LastWrittenText);
  HaveLastWrittenText = false;
}
