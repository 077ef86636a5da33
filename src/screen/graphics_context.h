// The GraphicsContext: the small record every drawing primitive works on.
// It carries the colours, the write mode, the pen, the text cursor, the
// clipping rectangle and the line width and style. Windows embed one.
#pragma once

#include <cstdint>

inline constexpr int ScreenWidth = 320;
inline constexpr int ScreenHeight = 200;
inline constexpr int ScreenRight = ScreenWidth - 1;
inline constexpr int ScreenTop = ScreenHeight - 1;

// Write modes of characters, pixels and lines.
inline constexpr int ReplaceMode = 0;
inline constexpr int TransparentMode = 1;
inline constexpr int ReplaceModeToo = 2;
inline constexpr int ExclusiveOrMode = 3;

// All fields 16-bit. y grows upward: (0, 0) is the bottom-left pixel.
struct GraphicsContext {
  std::int16_t background;  // 0-3: character ground in replace mode, clearing
  std::int16_t foreground;  // 0-3: characters, pixels, lines, arcs
  std::int16_t write_mode;  // ReplaceMode .. ExclusiveOrMode
  std::int16_t pen_x, pen_y;        // end of the last line or arc
  std::int16_t cursor_x, cursor_y;  // top-left pixel of the next character
  // Inclusive, ordered (left <= right, bottom <= top), inside the screen.
  std::int16_t clip_left, clip_top, clip_right, clip_bottom;
  std::int16_t line_width;  // 0 or 1: one pixel; more: a span that wide
  std::int16_t line_style;  // 0-7, index into LineStylePatterns
};

// A rectangle in screen coordinates (top >= bottom once ordered).
struct ScreenRect {
  int left, top, right, bottom;
};

// Line-style patterns: a 1 bit draws a point. Style 1 is solid, 0 draws
// nothing.
inline constexpr std::uint8_t LineStylePatterns[8] = {0x00, 0xFF, 0xF0, 0xE4, 0xAA, 0xEA, 0xCC, 0xEE};

// A context covering the whole screen: foreground 3 on background 0,
// replace mode, solid one-pixel lines, cursor and pen at the top-left.
GraphicsContext full_screen_context();

// Setters keep only the bits that matter and answer the previous value.
int set_background(GraphicsContext& context, int colour);
int set_foreground(GraphicsContext& context, int colour);
int set_write_mode(GraphicsContext& context, int mode);
int set_line_width(GraphicsContext& context, int width);
int set_line_style(GraphicsContext& context, int style);

void move_cursor(GraphicsContext& context, int x, int y);
void move_cursor_by(GraphicsContext& context, int dx, int dy);
void set_pen(GraphicsContext& context, int x, int y);
void move_pen_by(GraphicsContext& context, int dx, int dy);
void pen_to_cursor(GraphicsContext& context);
void cursor_to_pen(GraphicsContext& context);

// Clamps each coordinate to the screen, orders them and stores the clip.
void set_clip(GraphicsContext& context, int x1, int y1, int x2, int y2);
ScreenRect get_clip(const GraphicsContext& context);

// Orders a rectangle's corners and clamps them to the screen.
ScreenRect screen_rect_clamped(int x1, int y1, int x2, int y2);
