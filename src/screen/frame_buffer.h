// The frame buffer the primitives draw into: the CGA display memory unless
// drawing has been redirected to an off-screen buffer of the same layout,
// the row table that maps y to it, pixel access, clearing, and the copies
// of the whole screen to and from the window memory.
#pragma once

#include <array>
#include <cstdint>

#include "screen/graphics_context.h"

inline constexpr int FrameBufferSize = 16384;
inline constexpr int BytesPerRow = 80;

// Offset of each pixel row in the frame buffer, indexed by y (0 is the
// bottom screen row, which is CGA scan line 199).
inline constexpr std::array<std::uint16_t, ScreenHeight> RowOffset = [] {
  std::array<std::uint16_t, ScreenHeight> offsets{};
  for (int y = 0; y < ScreenHeight; ++y) {
    int scan_line = ScreenTop - y;
    offsets[y] = static_cast<std::uint16_t>((scan_line & 1) * 8192 + (scan_line / 2) * BytesPerRow);
  }
  return offsets;
}();

// A colour 0-3 repeated into all four pixels of a byte.
constexpr std::uint8_t colour_byte(int colour) { return static_cast<std::uint8_t>((colour & 3) * 0x55); }

// The mask of the pixels from column `first` to column `last` of one byte
// (0..3 each, first <= last); the leftmost pixel is in the top bits.
constexpr std::uint8_t byte_span_mask(int first, int last) {
  return static_cast<std::uint8_t>((0xFF >> (first * 2)) & (0xFF << ((3 - last) * 2)));
}

// The display memory.
std::uint8_t* display_memory();
// Where the primitives draw now.
std::uint8_t* drawing_target();
// Redirects all drawing to `target`, 16384 bytes in the frame-buffer layout.
void set_drawing_target(std::uint8_t* target);
// Points drawing back at the display and abandons any composition (also
// after a machine-stack restart).
void reset_drawing_target();

// The 16 KB window memory: where the whole screen is saved and where
// windows are composed off-screen. Start-up attaches WindowBuffer; until
// then the whole-screen copies do nothing and composition draws directly.
void attach_window_memory(std::uint8_t* memory);
std::uint8_t* window_memory();

// Off-screen composition: the first begin copies the display into the
// window memory and points drawing there; the matching show points drawing
// back at the display and copies the window memory to it in one block.
// Nested pairs compose into the same picture. Without window memory, or
// while drawing is already redirected by the caller, drawing stays where
// it is.
void begin_off_screen_composition();
void show_off_screen_composition();
// Ends every open composition at once and shows what was composed: for a
// throw that leaves the routines that opened them.
void finish_off_screen_composition();

// The colour at (x, y) of the drawing target; 0 outside the screen.
int get_pixel(int x, int y);
// Stores colour at (x, y) of the drawing target, ignoring clip and mode;
// nothing outside the screen.
void store_pixel(int x, int y, int colour);

// Fills the whole frame buffer with the background colour, ignoring the clip.
void clear_screen(const GraphicsContext& context);
// Orders the corners, clamps them to the screen and fills the rectangle
// with `colour`, ignoring clip and write mode.
void fill_rectangle(int x1, int y1, int x2, int y2, int colour);
// Orders the corners, clamps them to the screen (not to the clip) and fills
// with the background colour.
void clear_rectangle(const GraphicsContext& context, int x1, int y1, int x2, int y2);
// Clears the clip rectangle.
void clear_window(const GraphicsContext& context);

// Copies the pixels of the rectangle (corners in any order, clamped to the
// screen) from the frame buffer `from` to the frame buffer `to`, leaving
// the pixels that share its edge bytes as they are.
void copy_frame_rectangle(const std::uint8_t* from, std::uint8_t* to, int x1, int y1, int x2, int y2);
// Whether the pixels of the rectangle are the same in both frame buffers.
bool same_frame_rectangle(const std::uint8_t* a, const std::uint8_t* b, int x1, int y1, int x2, int y2);

// Copies the display to a 16 KB area of their own, or back. A saved copy
// that has not been put back is not on display: save_screen marks it so
// and restore_screen clears the mark; restore_screen with nothing saved
// does nothing. The window memory, where windows are composed off-screen,
// is another area: nothing drawn there meanwhile touches the copy.
void save_screen();
void restore_screen();
bool saved_screen_pending();
