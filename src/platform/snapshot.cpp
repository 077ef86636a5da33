// PNG snapshots through libpng's simplified interface, and the text screen.
#include "platform/snapshot.h"

#include <png.h>

#include <cstdio>

#include "platform/cga_colours.h"
#include "platform/display_state.h"

namespace {
constexpr int FrameWidth = 320;
constexpr int FrameHeight = 200;
}  // namespace

// Pixels are visited in output order, so one running index replaces an offset calculation: x 1 of
// row 1 starts at byte (320 + 1) * 3 = 963, and the last pixel ends the 192000 bytes exactly.
RgbImage frame_buffer_image(const std::uint8_t* cga_memory, std::uint8_t colour_select) {
  RgbImage image;
  image.width = FrameWidth;
  image.height = FrameHeight;
  image.pixels.resize(static_cast<std::size_t>(FrameWidth) * FrameHeight * 3);
  std::size_t at = 0;
  for (int row = 0; row < FrameHeight; ++row) {
    for (int x = 0; x < FrameWidth; ++x) {
      RgbColour colour = graphics_pixel_colour(cga_pixel_value(cga_memory, x, row), colour_select);
      image.pixels[at++] = colour.red;
      image.pixels[at++] = colour.green;
      image.pixels[at++] = colour.blue;
    }
  }
  return image;
}

bool write_png(const std::string& path, const RgbImage& image) {
  // libpng takes only a pointer and trusts the stated size, so a pixel vector shorter than width *
  // height * 3 would be read past its end.
  if (image.width <= 0 || image.height <= 0 ||
      image.pixels.size() != static_cast<std::size_t>(image.width) * image.height * 3) {
    return false;
  }
  png_image info{};
  info.version = PNG_IMAGE_VERSION;
  info.width = static_cast<png_uint_32>(image.width);
  info.height = static_cast<png_uint_32>(image.height);
  info.format = PNG_FORMAT_RGB;
  // The zero row stride tells libpng that rows follow each other without padding, as RgbImage
  // stores them.
  bool written = png_image_write_to_file(&info, path.c_str(), 0, image.pixels.data(), 0, nullptr) != 0;
  png_image_free(&info);
  return written;
}

// On failure `image` may already hold the new size and partly decoded pixels, unlike in
// read_png_within, which fills it only after a full decode.
bool read_png(const std::string& path, RgbImage& image, std::string& error) {
  png_image info{};
  info.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&info, path.c_str())) {
    error = path + ": " + info.message;
    png_image_free(&info);
    return false;
  }
  // The format has to be chosen between the two libpng calls: PNG_IMAGE_SIZE below depends on it,
  // and the decoder converts grey, palette or 16-bit files to it.
  info.format = PNG_FORMAT_RGB;
  image.width = static_cast<int>(info.width);
  image.height = static_cast<int>(info.height);
  image.pixels.assign(PNG_IMAGE_SIZE(info), 0);
  // A background for images with alpha: composed onto black.
  png_color black{0, 0, 0};
  if (!png_image_finish_read(&info, &black, image.pixels.data(), 0, nullptr)) {
    error = path + ": " + info.message;
    png_image_free(&info);
    return false;
  }
  // No png_image_free here: png_image_finish_read has already released libpng's state.
  return true;
}

bool read_png_within(const std::string& path, int max_width, int max_height, RgbImage& image, std::string& error) {
  png_image info{};
  info.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&info, path.c_str())) {
    error = path + ": not a readable PNG image (" + info.message + ")";
    png_image_free(&info);
    return false;
  }
  // The size comes from the PNG header, so an oversized picture is refused before its pixel buffer
  // is allocated. The limits are inclusive: with 320 x 200, a width of 320 passes and 321 fails.
  if (info.width > static_cast<png_uint_32>(max_width) || info.height > static_cast<png_uint_32>(max_height)) {
    error = path + ": " + std::to_string(info.width) + " x " + std::to_string(info.height) + " pixels, larger than " +
            std::to_string(max_width) + " x " + std::to_string(max_height);
    png_image_free(&info);
    return false;
  }
  // Read with alpha and drop it, so that no pixel is composed onto a ground.
  info.format = PNG_FORMAT_RGBA;
  std::vector<std::uint8_t> rgba(PNG_IMAGE_SIZE(info));
  if (!png_image_finish_read(&info, nullptr, rgba.data(), 0, nullptr)) {
    error = path + ": a damaged or cut short PNG image (" + info.message + ")";
    png_image_free(&info);
    return false;
  }
  image.width = static_cast<int>(info.width);
  image.height = static_cast<int>(info.height);
  image.pixels.resize(static_cast<std::size_t>(image.width) * image.height * 3);
  // Four bytes in, three out: pixel 5 is copied from bytes 20 to 22 into bytes 15 to 17, and its
  // alpha at byte 23 is skipped.
  for (std::size_t pixel = 0; pixel * 4 < rgba.size(); ++pixel) {
    for (int channel = 0; channel < 3; ++channel) image.pixels[pixel * 3 + channel] = rgba[pixel * 4 + channel];
  }
  return true;
}

// Reads into a local image first, so the caller's size and pixels stay as they were on failure;
// the error text is dropped.
bool read_png(const std::string& path, int& width, int& height, std::vector<std::uint8_t>& rgb) {
  RgbImage image;
  std::string error;
  if (!read_png(path, image, error)) return false;
  width = image.width;
  height = image.height;
  rgb = std::move(image.pixels);
  return true;
}

bool write_frame_snapshot(const std::string& path) {
  GraphicsFrame frame = snapshot_graphics_frame();
  return write_png(path, frame_buffer_image(frame.memory.data(), frame.colour_select));
}

bool write_text_snapshot(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  TextScreenRows screen = snapshot_text_screen();
  for (const auto& row : screen) {
    // A row of blanks shrinks to length 0 but still gets its line feed, so line numbers in the
    // file match screen rows.
    int length = TextColumns;
    while (length > 0 && row[length - 1] == ' ') --length;
    std::fwrite(row.data(), 1, static_cast<std::size_t>(length), file);
    std::fputc('\n', file);
  }
  bool written = !std::ferror(file);
  // fclose comes first in the condition so that the file is closed even after a failed write. It
  // also flushes buffered text, so its own result counts; ferror had to be asked before the stream
  // was gone.
  return std::fclose(file) == 0 && written;
}
