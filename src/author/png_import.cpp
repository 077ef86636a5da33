// The colours of an image, and its blocks.
#include "author/png_import.h"

#include <algorithm>
#include <array>

#include "author/author_io.h"
#include "author/picture_source.h"
#include "screen/graphics_context.h"

namespace {

struct ScreenColour {
  std::uint8_t red, green, blue;
  int colour;
};
// The `colour` values index `ColourWords` and the four counters in `import_png`, so they must stay
// within 0 to 3.
constexpr ScreenColour ScreenColours[] = {
    {0x00, 0x00, 0x00, 0}, {0x00, 0x00, 0xAA, 0}, {0x55, 0xFF, 0xFF, 1}, {0xFF, 0x55, 0xFF, 2}, {0xFF, 0xFF, 0xFF, 3},
};

// Whether row `row` has a run of exactly `colour` from `left` to `right`,
// with other colours (or the image's edge) on both sides.
bool has_run(const std::vector<std::uint8_t>& colours, int width, int row, int left, int right, int colour) {
  const std::uint8_t* line = colours.data() + static_cast<std::size_t>(row) * width;
  // A longer run must fail here, or a block would cut it: below a run over columns 2 to 4, a row
  // coloured from 2 to 5 is refused and gets a block of its own.
  if (left > 0 && line[left - 1] == colour) return false;
  if (right + 1 < width && line[right + 1] == colour) return false;
  for (int x = left; x <= right; ++x) {
    if (line[x] != colour) return false;
  }
  return true;
}

}  // namespace

bool image_colours(const std::string& path, const RgbImage& image, std::vector<std::uint8_t>& colours) {
  // After a refusal the vector keeps its full size, but only the pixels before the refused one
  // have been converted.
  colours.resize(static_cast<std::size_t>(image.width) * image.height);
  for (std::size_t i = 0; i < colours.size(); ++i) {
    const std::uint8_t* rgb = image.pixels.data() + 3 * i;
    const auto found = std::find_if(std::begin(ScreenColours), std::end(ScreenColours), [&](const ScreenColour& c) {
      return c.red == rgb[0] && c.green == rgb[1] && c.blue == rgb[2];
    });
    if (found == std::end(ScreenColours)) {
      // The index splits into column and row: in an image 320 wide, pixel 645 is reported as (5,
      // 2).
      report(path + text_of(": pixel (%zu, %zu) from the top left is %02X%02X%02X, not one of the screen colours "
                            "000000 or 0000AA, 55FFFF, FF55FF, FFFFFF",
                            i % image.width, i / image.width, rgb[0], rgb[1], rgb[2]));
      return false;
    }
    colours[i] = static_cast<std::uint8_t>(found->colour);
  }
  return true;
}

bool import_png(const std::string& path, int x, int y, std::string& source) {
  RgbImage image;
  std::string error;
  if (!read_png_within(path, ScreenWidth, ScreenHeight, image, error)) {
    report(error);
    return false;
  }
  const int width = image.width, height = image.height;
  // Screen y grows upwards, so the image hangs down from y: 10 rows at y = 9 end on row 0 and
  // pass, at y = 8 they would end on -1.
  if (x < 0 || y > ScreenTop || x + width - 1 > ScreenRight || y - height + 1 < 0) {
    report(path + text_of(": the %d x %d image at (%d, %d) does not lie inside the 320 x 200 screen", width, height, x,
                          y));
    return false;
  }
  std::vector<std::uint8_t> colours;
  if (!image_colours(path, image, colours)) return false;

  std::array<std::size_t, 4> counts{};
  for (std::uint8_t c : colours) ++counts[c];
  std::array<int, 4> order = {0, 1, 2, 3};
  // Being stable, the sort puts the lower colour first on a tie: counts 5, 9, 5, 0 give the order
  // 1, 0, 2, 3.
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return counts[a] > counts[b]; });

  source = text_of("# a %d x %d image with its top-left pixel at (%d, %d)\n", width, height, x, y);
  source += text_of("background %s\nblock (%d, %d) (%d, %d)\n", ColourWords[order[0]], x, y, x + width - 1,
                    y - height + 1);
  // One map serves all the colours, since a block covers pixels of its own colour only.
  std::vector<bool> covered(colours.size());
  for (int rank = 1; rank < 4; ++rank) {
    const int colour = order[rank];
    // The counts fall along `order`, so the first zero means that no later colour occurs either.
    if (counts[colour] == 0) break;
    source += text_of("background %s\n", ColourWords[colour]);
    for (int row = 0; row < height; ++row) {
      for (int left = 0; left < width;) {
        const std::size_t at = static_cast<std::size_t>(row) * width + left;
        if (colours[at] != colour || covered[at]) {
          ++left;
          continue;
        }
        // The run needs no look at `covered`: blocks take whole runs, so one that starts uncovered
        // is uncovered to its end.
        int right = left;
        while (right + 1 < width && colours[at + (right + 1 - left)] == colour) ++right;
        int bottom = row;
        while (bottom + 1 < height && has_run(colours, width, bottom + 1, left, right, colour)) ++bottom;
        for (int r = row; r <= bottom; ++r) {
          std::fill_n(covered.begin() + static_cast<std::ptrdiff_t>(r) * width + left, right - left + 1, true);
        }
        // Image rows count down while y counts up, hence the subtraction: columns 2 to 4 on rows 0
        // to 2 become (x + 2, y) (x + 4, y - 2).
        source += text_of("block (%d, %d) (%d, %d)\n", x + left, y - row, x + right, y - bottom);
        left = right + 1;
      }
    }
  }
  return true;
}
