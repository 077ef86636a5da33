// The key-guide service stand-in: saved areas held in memory by handle.
// Each area keeps the frame-buffer bytes its rectangle touches and puts
// back only the pixels inside the rectangle, so that the pixels sharing an
// edge byte with it are left as they are.
#include "platform/keyguide_service.h"

#include <algorithm>
#include <array>
#include <vector>

#include "platform/options.h"

namespace {

constexpr int Width = 320;
constexpr int Height = 200;
constexpr int BytesPerRow = 80;

struct SavedArea {
  bool used = false;
  int left = 0, top = 0, right = 0, bottom = 0;  // clamped, ordered
  std::vector<std::uint8_t> bytes;               // rows from the top
};

std::array<SavedArea, KeyGuideServiceAreas> Areas;

// Offset in the frame buffer of row y (0 the bottom, CGA scan line 199).
int row_offset(int y) {
  int scan_line = Height - 1 - y;
  return (scan_line & 1) * 8192 + (scan_line / 2) * BytesPerRow;
}

// The area of a handle, or nullptr for a handle that names none.
SavedArea* area_of(int handle) {
  if (handle < 1 || handle > KeyGuideServiceAreas) return nullptr;
  SavedArea& area = Areas[handle - 1];
  return area.used ? &area : nullptr;
}

// Copies the bytes the area's rectangle touches out of `video`.
void capture(SavedArea& area, const std::uint8_t* video) {
  int first_byte = area.left / 4;
  int byte_count = area.right / 4 - first_byte + 1;
  area.bytes.resize(static_cast<std::size_t>(byte_count) * (area.top - area.bottom + 1));
  std::uint8_t* out = area.bytes.data();
  for (int y = area.top; y >= area.bottom; --y) {
    const std::uint8_t* row = video + row_offset(y) + first_byte;
    out = std::copy(row, row + byte_count, out);
  }
}

// The mask of the pixels of byte `byte_index` that lie in [left, right].
std::uint8_t inside_mask(int byte_index, int left, int right) {
  std::uint8_t mask = 0;
  for (int p = 0; p < 4; ++p) {
    int x = byte_index * 4 + p;
    if (x >= left && x <= right) mask = static_cast<std::uint8_t>(mask | (0xC0 >> (2 * p)));
  }
  return mask;
}

// Takes a free slot, records the clamped rectangle and copies its bytes.
int save_area(const std::uint8_t* video, int x1, int y1, int x2, int y2) {
  auto slot = std::find_if(Areas.begin(), Areas.end(), [](const SavedArea& area) { return !area.used; });
  if (slot == Areas.end()) return 0;
  x1 = std::clamp(x1, 0, Width - 1);
  x2 = std::clamp(x2, 0, Width - 1);
  y1 = std::clamp(y1, 0, Height - 1);
  y2 = std::clamp(y2, 0, Height - 1);
  slot->used = true;
  slot->left = std::min(x1, x2);
  slot->right = std::max(x1, x2);
  slot->top = std::max(y1, y2);
  slot->bottom = std::min(y1, y2);
  capture(*slot, video);
  return static_cast<int>(slot - Areas.begin()) + 1;
}

// Writes the saved bytes back, masking the edge bytes to the rectangle.
void restore_area(int handle, std::uint8_t* video) {
  SavedArea* area = area_of(handle);
  if (!area) return;
  int first_byte = area->left / 4;
  int last_byte = area->right / 4;
  const std::uint8_t first_mask = inside_mask(first_byte, area->left, area->right);
  const std::uint8_t last_mask = inside_mask(last_byte, area->left, area->right);
  const std::uint8_t* in = area->bytes.data();
  for (int y = area->top; y >= area->bottom; --y) {
    std::uint8_t* row = video + row_offset(y);
    for (int b = first_byte; b <= last_byte; ++b, ++in) {
      const std::uint8_t mask = b == first_byte ? first_mask : b == last_byte ? last_mask : 0xFF;
      row[b] = static_cast<std::uint8_t>((row[b] & ~mask) | (*in & mask));
    }
  }
}

// Frees the slot of a handle.
void release_area(int handle, std::uint8_t*) {
  if (SavedArea* area = area_of(handle)) {
    area->used = false;
    area->bytes.clear();
  }
}

// Copies the handle's rectangle afresh.
void save_again(int handle, const std::uint8_t* video) {
  if (SavedArea* area = area_of(handle)) capture(*area, video);
}

constexpr KeyGuideService Service = {save_area, restore_area, release_area, save_again};

}  // namespace

const KeyGuideService* query_key_guide_service() { return platform_options.no_keyguides ? nullptr : &Service; }

void reset_key_guide_service() {
  for (SavedArea& area : Areas) {
    area.used = false;
    area.bytes.clear();
  }
}
