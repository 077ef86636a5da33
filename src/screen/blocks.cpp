// Block copies in the drawing target, and the slide built on them.
#include "screen/blocks.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>

#include "platform/bios.h"
#include "screen/frame_buffer.h"
#include "screen/timing.h"

namespace {

// Cuts [start, start + length) so that it and its copy `shift` away both
// stay within [0, limit]; false when nothing is left.
bool clip_span(int& start, int& length, int shift, int limit) {
  int first = std::max({start, 0, -shift});
  int last = std::min({start + length - 1, limit, limit - shift});
  if (first > last) return false;
  start = first;
  length = last - first + 1;
  return true;
}

// Copies one row's span of pixels, through a scratch row so that a shift
// along the row never reads what it has just written.
void copy_row_pixels(int x, int source_y, int width, int dx, int dy) {
  std::array<std::uint8_t, ScreenWidth> pixels;
  for (int i = 0; i < width; ++i) pixels[i] = static_cast<std::uint8_t>(get_pixel(x + i, source_y));
  for (int i = 0; i < width; ++i) store_pixel(x + i + dx, source_y + dy, pixels[i]);
}

}  // namespace

// Copies the rectangle row by row, in the order that survives overlap.
void move_block(int x, int y, int width, int height, int dx, int dy) {
  // The stand-in display has no retrace to wait for: what it shows is
  // refreshed by the front end between frames.
  int bottom = y - height + 1;
  if (width <= 0 || height <= 0) return;
  if (!clip_span(x, width, dx, ScreenRight) || !clip_span(bottom, height, dy, ScreenTop)) return;
  const int top = bottom + height - 1;
  const bool whole_bytes = x % 4 == 0 && width % 4 == 0 && dx % 4 == 0;
  std::uint8_t* target = drawing_target();
  // Moving up, the top rows go first; moving down, the bottom rows: a row
  // is always read before the copy of another row lands on it.
  for (int k = 0; k < height; ++k) {
    int source_y = dy > 0 ? top - k : bottom + k;
    if (whole_bytes) {
      std::memmove(target + RowOffset[source_y + dy] + (x + dx) / 4, target + RowOffset[source_y] + x / 4, width / 4);
    } else {
      copy_row_pixels(x, source_y, width, dx, dy);
    }
  }
}

// Midpoint steps of one pixel (diagonal where the minor axis moves too),
// each a move_block of the block cut to the bounds.
void slide_block(ScreenRect block, int dx, int dy, ScreenRect bounds, int delay_units) {
  bounds = screen_rect_clamped(bounds.left, bounds.top, bounds.right, bounds.bottom);
  block = {std::min(block.left, block.right), std::max(block.top, block.bottom), std::max(block.left, block.right),
           std::min(block.top, block.bottom)};
  const int steps_x = std::abs(dx);
  const int steps_y = std::abs(dy);
  const int unit_x = dx > 0 ? 1 : dx < 0 ? -1 : 0;
  const int unit_y = dy > 0 ? 1 : dy < 0 ? -1 : 0;
  const bool x_major = steps_x >= steps_y;
  const int major = x_major ? steps_x : steps_y;
  const int minor = x_major ? steps_y : steps_x;
  int error = major / 2;
  for (int i = 0; i < major; ++i) {
    int step_x = x_major ? unit_x : 0;
    int step_y = x_major ? 0 : unit_y;
    error -= minor;
    if (error < 0) {
      error += major;
      if (x_major) {
        step_y = unit_y;
      } else {
        step_x = unit_x;
      }
    }
    // Where the moved block would lie, cut to the bounds.
    ScreenRect moved = {std::max(block.left + step_x, bounds.left), std::min(block.top + step_y, bounds.top),
                        std::min(block.right + step_x, bounds.right), std::max(block.bottom + step_y, bounds.bottom)};
    if (moved.left > moved.right || moved.bottom > moved.top) return;
    move_block(moved.left - step_x, moved.top - step_y, moved.right - moved.left + 1, moved.top - moved.bottom + 1,
               step_x, step_y);
    block = moved;
    display_refresh();
    delay(delay_units);
  }
}
