// The drawing target, pixel access and byte-wise clearing.
#include "screen/frame_buffer.h"

#include <cstring>

#include "platform/bios.h"

namespace {

std::uint8_t* DrawingTarget = nullptr;
std::uint8_t* WindowMemory = nullptr;
// Open begin_off_screen_composition calls, and whether the outermost one
// redirected drawing.
int CompositionDepth = 0;
bool CompositionRedirected = false;
// The whole-screen copy of save_screen, apart from the window memory: a
// window raised or composed meanwhile must not spoil it. Set while it waits
// to be put back.
std::array<std::uint8_t, FrameBufferSize> SavedScreen{};
bool SavedScreenPending = false;

// The mask of pixel `x` within its byte (leftmost pixel in the top bits).
constexpr std::uint8_t pixel_mask(int x) { return static_cast<std::uint8_t>(0xC0 >> ((x & 3) * 2)); }

}  // namespace

std::uint8_t* display_memory() { return CgaMemory.data(); }

std::uint8_t* drawing_target() { return DrawingTarget ? DrawingTarget : display_memory(); }

void set_drawing_target(std::uint8_t* target) { DrawingTarget = target; }

void reset_drawing_target() {
  DrawingTarget = nullptr;
  CompositionDepth = 0;
  CompositionRedirected = false;
}

// Redirects drawing into a copy of the display for the outermost call.
void begin_off_screen_composition() {
  if (CompositionDepth++ > 0) return;
  CompositionRedirected = WindowMemory && drawing_target() == display_memory();
  if (!CompositionRedirected) return;
  std::memcpy(WindowMemory, display_memory(), FrameBufferSize);
  DrawingTarget = WindowMemory;
}

// Copies the composed picture to the display when the outermost call ends.
void show_off_screen_composition() {
  if (CompositionDepth == 0 || --CompositionDepth > 0) return;
  if (!CompositionRedirected) return;
  CompositionRedirected = false;
  DrawingTarget = nullptr;
  std::memcpy(display_memory(), WindowMemory, FrameBufferSize);
  display_refresh();
}

// Drops to the outermost level and shows it.
void finish_off_screen_composition() {
  if (CompositionDepth == 0) return;
  CompositionDepth = 1;
  show_off_screen_composition();
}

void attach_window_memory(std::uint8_t* memory) { WindowMemory = memory; }

std::uint8_t* window_memory() { return WindowMemory; }

int get_pixel(int x, int y) {
  if (x < 0 || x > ScreenRight || y < 0 || y > ScreenTop) return 0;
  std::uint8_t byte = drawing_target()[RowOffset[y] + x / 4];
  return (byte >> ((3 - (x & 3)) * 2)) & 3;
}

void store_pixel(int x, int y, int colour) {
  if (x < 0 || x > ScreenRight || y < 0 || y > ScreenTop) return;
  std::uint8_t& byte = drawing_target()[RowOffset[y] + x / 4];
  std::uint8_t mask = pixel_mask(x);
  byte = static_cast<std::uint8_t>((byte & ~mask) | (colour_byte(colour) & mask));
}

void clear_screen(const GraphicsContext& context) {
  std::memset(drawing_target(), colour_byte(context.background), FrameBufferSize);
}

namespace {

// The bytes of one row of a rectangle: the first and last byte and the
// masks of the rectangle's pixels in them.
struct RowSpan {
  int first, last;
  std::uint8_t first_mask, last_mask;
};

// The row span of `area`, which is clamped to the screen already.
RowSpan row_span(const ScreenRect& area) {
  const int first = area.left / 4, last = area.right / 4;
  return {first, last, byte_span_mask(area.left & 3, first == last ? area.right & 3 : 3),
          byte_span_mask(0, area.right & 3)};
}

}  // namespace

// Fills whole bytes with memset and the edge bytes through masks.
void fill_rectangle(int x1, int y1, int x2, int y2, int colour) {
  const ScreenRect area = screen_rect_clamped(x1, y1, x2, y2);
  const RowSpan span = row_span(area);
  const std::uint8_t fill = colour_byte(colour);
  std::uint8_t* target = drawing_target();
  for (int y = area.bottom; y <= area.top; ++y) {
    std::uint8_t* row = target + RowOffset[y];
    row[span.first] = static_cast<std::uint8_t>((row[span.first] & ~span.first_mask) | (fill & span.first_mask));
    if (span.last == span.first) continue;
    if (span.last > span.first + 1) std::memset(row + span.first + 1, fill, static_cast<std::size_t>(span.last - span.first - 1));
    row[span.last] = static_cast<std::uint8_t>((row[span.last] & ~span.last_mask) | (fill & span.last_mask));
  }
}

void clear_rectangle(const GraphicsContext& context, int x1, int y1, int x2, int y2) {
  fill_rectangle(x1, y1, x2, y2, context.background);
}

void clear_window(const GraphicsContext& context) {
  clear_rectangle(context, context.clip_left, context.clip_top, context.clip_right, context.clip_bottom);
}

void copy_frame_rectangle(const std::uint8_t* from, std::uint8_t* to, int x1, int y1, int x2, int y2) {
  const ScreenRect area = screen_rect_clamped(x1, y1, x2, y2);
  const RowSpan span = row_span(area);
  for (int y = area.bottom; y <= area.top; ++y) {
    const std::uint8_t* source = from + RowOffset[y];
    std::uint8_t* target = to + RowOffset[y];
    target[span.first] = static_cast<std::uint8_t>((target[span.first] & ~span.first_mask) | (source[span.first] & span.first_mask));
    if (span.last == span.first) continue;
    std::memcpy(target + span.first + 1, source + span.first + 1, static_cast<std::size_t>(span.last - span.first - 1));
    target[span.last] = static_cast<std::uint8_t>((target[span.last] & ~span.last_mask) | (source[span.last] & span.last_mask));
  }
}

bool same_frame_rectangle(const std::uint8_t* a, const std::uint8_t* b, int x1, int y1, int x2, int y2) {
  const ScreenRect area = screen_rect_clamped(x1, y1, x2, y2);
  const RowSpan span = row_span(area);
  for (int y = area.bottom; y <= area.top; ++y) {
    const std::uint8_t* row_a = a + RowOffset[y];
    const std::uint8_t* row_b = b + RowOffset[y];
    if (((row_a[span.first] ^ row_b[span.first]) & span.first_mask) != 0) return false;
    if (span.last == span.first) continue;
    if (std::memcmp(row_a + span.first + 1, row_b + span.first + 1, static_cast<std::size_t>(span.last - span.first - 1)) != 0) {
      return false;
    }
    if (((row_a[span.last] ^ row_b[span.last]) & span.last_mask) != 0) return false;
  }
  return true;
}

void save_screen() {
  std::memcpy(SavedScreen.data(), display_memory(), FrameBufferSize);
  SavedScreenPending = true;
}

// With nothing saved there is nothing to put back.
void restore_screen() {
  if (!SavedScreenPending) return;
  SavedScreenPending = false;
  std::memcpy(display_memory(), SavedScreen.data(), FrameBufferSize);
}

bool saved_screen_pending() { return SavedScreenPending; }
