// Frame-buffer probes for tests.
#include "support/frame_probe.h"

#include <array>

#include "platform/cga_colours.h"
#include "platform/snapshot.h"
#include "screen/font.h"

namespace {

// Reads and builds 320x200 frames of four-colour pixels without going through the screen code's
// own pixel routines. Text searches unpack the frame into a grid and compare it with the font cell
// by cell; the picture functions convert between packed frames and RGB images. In a frame, even
// scan lines start at byte 0 and odd ones at 8192, 80 bytes to a line and four pixels to a byte,
// leftmost in the high bits. Scan lines and image rows count from the top, but the coordinates
// callers pass count from the bottom.
constexpr int Width = 320;
constexpr int Height = 200;

// The frame as one colour per pixel, indexed [y][x] with y = 0 the bottom.
using PixelGrid = std::array<std::array<std::uint8_t, Width>, Height>;

// Unpacking once spares the search the address arithmetic, as it reads the same pixels for many
// candidate positions.
void unpack(const std::uint8_t* frame, PixelGrid& grid) {
  for (int y = 0; y < Height; ++y) {
    for (int x = 0; x < Width; ++x) grid[y][x] = static_cast<std::uint8_t>(pixel_at(frame, x, y));
  }
}

// Whether glyph `code` stands with its top-left at (x, y) of the grid.
bool glyph_at(const PixelGrid& grid, std::uint8_t code, int x, int y, int foreground, int background) {
  const std::uint8_t* rows = font_glyph(code);
  for (int r = 0; r < GlyphHeight; ++r) {
    for (int c = 0; c < GlyphWidth; ++c) {
      // Glyph rows run downwards while y grows upwards, hence y - r; bit 7 of a row is its
      // leftmost pixel. There is no bounds check here, so the caller has to keep the cell on the
      // screen.
      int colour = grid[y - r][x + c];
      bool ink = (rows[r] >> (7 - c)) & 1;
      // With AnyGround a ground pixel fails only when it has the foreground colour, so a glyph
      // without ink matches any cell free of that colour.
      if (ink ? colour != foreground : (background == AnyGround ? colour == foreground : colour != background)) {
        return false;
      }
    }
  }
  return true;
}

// Whether all of `text` stands at (x, y), its cells inside the screen.
bool text_in_grid(const PixelGrid& grid, const std::string& text, int x, int y, int foreground, int background) {
  // These two checks keep glyph_at inside the grid. Five characters need 40 pixels, so x may be at
  // most 280.
  if (x < 0 || y > Height - 1 || y - (GlyphHeight - 1) < 0) return false;
  if (x + GlyphWidth * static_cast<int>(text.size()) > Width) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (!glyph_at(grid, static_cast<std::uint8_t>(text[i]), x + GlyphWidth * static_cast<int>(i), y, foreground,
                  background)) {
      return false;
    }
  }
  return true;
}

}  // namespace

int pixel_at(const std::uint8_t* frame, int x, int y) {
  if (x < 0 || x >= Width || y < 0 || y >= Height) return -1;
  // For (5, 0) the scan line is 199, an odd one: 8192 + 99 * 80 + 1 = byte 16113. The pixel is the
  // second in that byte, so it is shifted down by 4.
  int scan_line = Height - 1 - y;
  std::uint8_t byte = frame[(scan_line & 1) * 8192 + (scan_line / 2) * 80 + x / 4];
  return (byte >> (2 * (3 - (x & 3)))) & 3;
}

std::vector<TextPosition> find_text(const std::uint8_t* frame, const std::string& text, int foreground,
                                    int background) {
  static PixelGrid grid;
  unpack(frame, grid);
  std::vector<TextPosition> found;
  // Without this, an empty text would match at every position, because text_in_grid finds no glyph
  // to reject.
  if (text.empty()) return found;
  for (int y = Height - 1; y >= GlyphHeight - 1; --y) {
    for (int x = 0; x + GlyphWidth * static_cast<int>(text.size()) <= Width; ++x) {
      if (text_in_grid(grid, text, x, y, foreground, background)) found.push_back({x, y});
    }
  }
  return found;
}

bool text_at(const std::uint8_t* frame, const std::string& text, int x, int y, int foreground, int background) {
  static PixelGrid grid;
  unpack(frame, grid);
  return text_in_grid(grid, text, x, y, foreground, background);
}

long count_png_differences(const std::uint8_t* frame, std::uint8_t colour_select, const std::string& png_path,
                           int left, int top, int width, int height) {
  RgbImage stored;
  std::string error;
  if (!read_png(png_path, stored, error) || stored.width != Width || stored.height != Height) return -1;
  RgbImage shown = frame_buffer_image(frame, colour_select);
  long differences = 0;
  for (int y = top; y > top - height; --y) {
    for (int x = left; x < left + width; ++x) {
      if (x < 0 || x >= Width || y < 0 || y >= Height) continue;
      // Three bytes per pixel; image row 0 is y 199.
      std::size_t at = (static_cast<std::size_t>(Height - 1 - y) * Width + x) * 3;
      for (int k = 0; k < 3; ++k) {
        if (stored.pixels[at + k] != shown.pixels[at + k]) {
          ++differences;
          // One differing channel is enough, so a pixel counts once however many channels differ.
          break;
        }
      }
    }
  }
  return differences;
}

bool frame_from_snapshot(const RgbImage& image, std::vector<std::uint8_t>& frame) {
  if (image.width != Width || image.height != Height) return false;
  // Pixels 0..3 of the top scan line in colours 0, 1, 2, 3.
  std::vector<std::uint8_t> swatch(16384, 0);
  swatch[0] = 0x1B;
  for (int select = 0; select < 64; ++select) {
    RgbImage colours = frame_buffer_image(swatch.data(), static_cast<std::uint8_t>(select));
    std::array<std::array<std::uint8_t, 3>, 4> palette;
    for (int c = 0; c < 4; ++c) {
      for (int k = 0; k < 3; ++k) palette[c][k] = colours.pixels[std::size_t(c) * 3 + k];
    }
    bool distinct = true;
    for (int a = 0; a < 4; ++a) {
      for (int b = a + 1; b < 4; ++b) distinct = distinct && palette[a] != palette[b];
    }
    // With two equal colours a pixel's value could not be told from its RGB, so such a select is
    // skipped.
    if (!distinct) continue;
    // Emptied for each select, because pixels are ORed in and a failed attempt leaves its bits
    // behind. When no select fits, the caller's frame may hold such a partial picture.
    frame.assign(16384, 0);
    bool every_pixel = true;
    for (int j = 0; j < Height && every_pixel; ++j) {
      for (int i = 0; i < Width; ++i) {
        const std::uint8_t* rgb = &image.pixels[(std::size_t(j) * Width + i) * 3];
        int colour = 0;
        while (colour < 4 && !(palette[colour][0] == rgb[0] && palette[colour][1] == rgb[1] &&
                               palette[colour][2] == rgb[2])) {
          ++colour;
        }
        // 4 means the pixel matches none of the four colours, so this select is given up and the
        // next one tried.
        if (colour == 4) {
          every_pixel = false;
          break;
        }
        frame[(j & 1) * 8192 + (j / 2) * 80 + i / 4] |= static_cast<std::uint8_t>(colour << (2 * (3 - (i & 3))));
      }
    }
    if (every_pixel) return true;
  }
  return false;
}

bool write_frame_png(const std::uint8_t* frame, std::uint8_t colour_select, const std::string& png_path) {
  return write_png(png_path, frame_buffer_image(frame, colour_select));
}

bool frame_from_png(const std::string& png_path, std::vector<std::uint8_t>& frame) {
  RgbImage image;
  std::string error;
  if (!read_png(png_path, image, error) || image.width != Width || image.height != Height) return false;
  frame.assign(16384, 0);
  for (int row = 0; row < Height; ++row) {
    for (int x = 0; x < Width; ++x) {
      const std::uint8_t* rgb = image.pixels.data() + 3 * (row * Width + x);
      int value = -1;
      // Colour 0 is black or, on the blue background, blue; 1..3 the bright
      // cyan, magenta and white.
      for (std::uint8_t select : {std::uint8_t{0x10}, std::uint8_t{0x11}}) {
        // Both selects are tried for each pixel separately, so black and blue both become 0, even
        // within one picture.
        for (int v = 0; v < 4; ++v) {
          const RgbColour c = graphics_pixel_colour(v, select);
          if (c.red == rgb[0] && c.green == rgb[1] && c.blue == rgb[2]) value = v;
        }
      }
      // The frame is already partly filled by now, so callers must not use it after false.
      if (value < 0) return false;
      std::uint8_t& byte = frame[(row & 1) * 8192 + (row / 2) * 80 + x / 4];
      byte = static_cast<std::uint8_t>(byte | (value << (2 * (3 - (x & 3)))));
    }
  }
  return true;
}
