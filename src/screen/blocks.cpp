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

// x divided by 4, rounded towards minus infinity.
constexpr int floor_quarter(int x) { return x >= 0 ? x / 4 : -((-x + 3) / 4); }

// Copies `width` pixels from column x of `source_row` to column x + dx of
// `target_row`, byte by byte: each target byte is the pair of source bytes
// it straddles shifted by the pixels dx is off a byte boundary, with the
// edge bytes masked to the span. The source row is read whole first, so
// that source and target may be the same row.
void copy_row_bytes(const std::uint8_t* source_row, std::uint8_t* target_row, int x, int width, int dx) {
  // The source row with a blank byte either side: the pairs read at the
  // edges of the span stay inside it.
  std::array<std::uint8_t, BytesPerRow + 2> source{};
  std::memcpy(source.data() + 1, source_row, BytesPerRow);
  const int left = x + dx;
  const int right = left + width - 1;
  const int first = left / 4;
  const int last = right / 4;
  // Target byte b starts at source column 4b - dx: byte b + offset of the
  // source, `shift` pixels in.
  const int offset = floor_quarter(-dx);
  const int shift = -dx - 4 * offset;
  // Target byte b's first source byte is source[b + base].
  const int base = offset + 1;
  auto shifted = [&source, base, shift](int b) {
    const unsigned pair = unsigned{source[b + base]} << 8 | source[b + base + 1];
    return static_cast<std::uint8_t>((pair << (2 * shift)) >> 8);
  };
  auto put_masked = [target_row](int b, std::uint8_t value, std::uint8_t mask) {
    target_row[b] = static_cast<std::uint8_t>((target_row[b] & ~mask) | (value & mask));
  };
  if (first == last) {
    put_masked(first, shifted(first), byte_span_mask(left & 3, right & 3));
    return;
  }
  put_masked(first, shifted(first), byte_span_mask(left & 3, 3));
  if (shift == 0) {
    std::memcpy(target_row + first + 1, source.data() + first + 1 + base, static_cast<std::size_t>(last - first - 1));
  } else {
    for (int b = first + 1; b < last; ++b) target_row[b] = shifted(b);
  }
  put_masked(last, shifted(last), byte_span_mask(0, right & 3));
}

// The same for a shift by whole bytes between two different rows: the
// bytes are copied as they are, the edge bytes under their masks.
void copy_row_whole_bytes(const std::uint8_t* source_row, std::uint8_t* target_row, int x, int width, int dx) {
  const int left = x + dx;
  const int right = left + width - 1;
  const int first = left / 4;
  const int last = right / 4;
  const int bytes_moved = dx / 4;  // source byte b - bytes_moved goes to target byte b
  auto put_masked = [target_row, source_row, bytes_moved](int b, std::uint8_t mask) {
    target_row[b] = static_cast<std::uint8_t>((target_row[b] & ~mask) | (source_row[b - bytes_moved] & mask));
  };
  if (first == last) {
    put_masked(first, byte_span_mask(left & 3, right & 3));
    return;
  }
  put_masked(first, byte_span_mask(left & 3, 3));
  std::memcpy(target_row + first + 1, source_row + first + 1 - bytes_moved, static_cast<std::size_t>(last - first - 1));
  put_masked(last, byte_span_mask(0, right & 3));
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
  std::uint8_t* target = drawing_target();
  // Moving up, the top rows go first; moving down, the bottom rows: a row
  // is always read before the copy of another row lands on it.
  const bool whole_bytes_between_rows = dx % 4 == 0 && dy != 0;
  for (int k = 0; k < height; ++k) {
    const int source_y = dy > 0 ? top - k : bottom + k;
    const std::uint8_t* source_row = target + RowOffset[source_y];
    std::uint8_t* target_row = target + RowOffset[source_y + dy];
    if (whole_bytes_between_rows) {
      copy_row_whole_bytes(source_row, target_row, x, width, dx);
    } else {
      copy_row_bytes(source_row, target_row, x, width, dx);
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
