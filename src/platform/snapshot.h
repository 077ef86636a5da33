// Snapshots: RGB PNG pictures of the frame buffer in the colours of real CGA
// hardware, the text screen as a text file, and PNG reading so that tests
// can compare with stored pictures.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct RgbImage {
  int width = 0, height = 0;
  std::vector<std::uint8_t> pixels;  // red, green, blue; rows top first
};

// The 320x200 picture of CGA display memory shown through `colour_select`.
RgbImage frame_buffer_image(const std::uint8_t* cga_memory, std::uint8_t colour_select);

// Writes `image` as an 8-bit RGB PNG; false when the file cannot be written.
bool write_png(const std::string& path, const RgbImage& image);
// Reads any PNG into 8-bit RGB (alpha dropped); false with `error` set.
bool read_png(const std::string& path, RgbImage& image, std::string& error);
// Reads a PNG of at most `max_width` x `max_height` pixels into 8-bit RGB,
// its alpha channel ignored (each pixel keeps its colour whatever its
// opacity); false with `error` set for a file that is not a PNG, is cut
// short or damaged, or is larger. libpng's own errors end up in `error`.
bool read_png_within(const std::string& path, int max_width, int max_height, RgbImage& image, std::string& error);
// The same, for callers that keep the size and the pixels apart (3 bytes a
// pixel, rows top first); false when the file cannot be read as a PNG.
bool read_png(const std::string& path, int& width, int& height, std::vector<std::uint8_t>& rgb);

// Writes the frame buffer as it stands (in text mode: the last graphics
// frame) as a PNG.
bool write_frame_snapshot(const std::string& path);
// Writes the 80x25 text screen (in graphics mode: the last one written) as
// 25 lines of text, trailing blanks removed, each ended by a line feed.
bool write_text_snapshot(const std::string& path);
