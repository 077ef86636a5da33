// Snapshots: the frame buffer in the colours of real CGA hardware for both
// backgrounds, the last graphics frame after text mode was set, the text
// screen, and PNG reading.
#include <gtest/gtest.h>

#include "platform/bios.h"
#include "platform/snapshot.h"
#include "platform_fixture.h"

namespace {

class Snapshots : public PlatformTest {};

// Puts pixel value `value` at (x, row), row 0 being the top.
void put_pixel(int x, int row, int value) {
  // Odd rows live in the bank at 0x2000, and each bank packs its rows at 80 bytes, four pixels to
  // a byte. Row 199 with x 317 gives 8192 + 99 * 80 + 79 = 16191.
  int offset = (row & 1) * 0x2000 + (row / 2) * 80 + x / 4;
  // The leftmost pixel of a byte sits in its top two bits. x 317 is the second of its four, so its
  // shift is 4.
  int shift = 6 - 2 * (x % 4);
  // The two bits are cleared before the new value goes in. value must stay within 0 to 3, or it
  // would spill into neighbouring pixels.
  CgaMemory[offset] = static_cast<std::uint8_t>((CgaMemory[offset] & ~(3 << shift)) | value << shift);
}

std::uint32_t rgb_at(const RgbImage& image, int x, int y) {
  const std::uint8_t* p = &image.pixels[(static_cast<std::size_t>(y) * image.width + x) * 3];
  return std::uint32_t{p[0]} << 16 | std::uint32_t{p[1]} << 8 | p[2];
}

RgbImage snapshot_through_file(const ScratchDirectory& scratch) {
  const std::string path = scratch.file("shot.png");
  EXPECT_TRUE(write_frame_snapshot(path));
  RgbImage image;
  std::string error;
  EXPECT_TRUE(read_png(path, image, error)) << error;
  return image;
}

TEST_F(Snapshots, PixelValuesShowInCgaColoursForEachColourSelect) {
  struct Case {
    std::uint8_t colour_select;
    std::uint32_t colours[4];
  };
  // The low bits choose the background, shown for value 0, and 0x10 switches values 1 to 3 to the
  // bright set. So 0x01 gives 0000AA with 00AAAA, and 0x11 the same background with 55FFFF.
  const Case cases[] = {
      {0x10, {0x000000, 0x55FFFF, 0xFF55FF, 0xFFFFFF}},
      {0x11, {0x0000AA, 0x55FFFF, 0xFF55FF, 0xFFFFFF}},
      {0x00, {0x000000, 0x00AAAA, 0xAA00AA, 0xAAAAAA}},
      {0x01, {0x0000AA, 0x00AAAA, 0xAA00AA, 0xAAAAAA}},
  };
  ScratchDirectory scratch;
  for (const Case& c : cases) {
    // Setting the mode again clears the memory, so pixels of the previous case cannot pass for
    // this one's.
    bios_set_video_mode(4);
    bios_set_colour_select(c.colour_select);
    // One pixel of each value in both banks: even row 10, odd row 199.
    for (int value = 1; value < 4; ++value) {
      put_pixel(100 + value, 10, value);
      put_pixel(317 + value - 1, 199, value);
    }
    RgbImage image = snapshot_through_file(scratch);
    ASSERT_EQ(image.width, 320);
    ASSERT_EQ(image.height, 200);
    EXPECT_EQ(rgb_at(image, 0, 0), c.colours[0]) << int(c.colour_select);
    for (int value = 1; value < 4; ++value) {
      EXPECT_EQ(rgb_at(image, 100 + value, 10), c.colours[value]) << int(c.colour_select) << " value " << value;
      EXPECT_EQ(rgb_at(image, 317 + value - 1, 199), c.colours[value]);
    }
    // The left neighbour in the same byte group and the pixel below, which lies in the other bank,
    // must stay background.
    EXPECT_EQ(rgb_at(image, 100, 10), c.colours[0]);
    EXPECT_EQ(rgb_at(image, 101, 11), c.colours[0]);
  }
}

TEST_F(Snapshots, TextModeKeepsTheLastGraphicsFrame) {
  ScratchDirectory scratch;
  bios_set_video_mode(4);
  bios_set_colour_select(0x11);
  put_pixel(5, 3, 2);
  bios_set_video_mode(3);
  EXPECT_EQ(CgaMemory[0x2000 + 1], 0);  // the mode set cleared the memory
  RgbImage image = snapshot_through_file(scratch);
  EXPECT_EQ(rgb_at(image, 5, 3), 0xFF55FFu);
  EXPECT_EQ(rgb_at(image, 0, 0), 0x0000AAu);
  bios_set_video_mode(4);  // graphics again: what it shows now counts
  image = snapshot_through_file(scratch);
  // Black rather than 0000AA: neither the pixel nor the background chosen before text mode
  // survives the new mode set.
  EXPECT_EQ(rgb_at(image, 5, 3), 0x000000u);
}

TEST_F(Snapshots, TextSnapshotHoldsTheLastWrittenTextScreen) {
  ScratchDirectory scratch;
  const std::string path = scratch.file("screen.txt");
  bios_set_video_mode(3);
  for (char c : std::string("HELLO  \r\n world")) bios_teletype(static_cast<std::uint8_t>(c), 3);
  // Blanks at the end of a row are dropped, and all 25 rows end in a line feed: two written ones
  // and 23 empty.
  std::string expected = "HELLO\n world\n" + std::string(23, '\n');
  ASSERT_TRUE(write_text_snapshot(path));
  EXPECT_EQ(read_whole_file(path), expected);
  bios_set_video_mode(4);  // leaving text mode keeps what it showed
  // Nothing is typed after this mode set, so the kept screen must not give way to an empty one.
  bios_set_video_mode(3);
  ASSERT_TRUE(write_text_snapshot(path));
  EXPECT_EQ(read_whole_file(path), expected);
}

TEST_F(Snapshots, PngRoundTripAndRefusal) {
  ScratchDirectory scratch;
  RgbImage image;
  image.width = 3;
  image.height = 2;
  // Width and height differ and all 18 bytes are distinct, so swapped sides or channels would
  // show.
  image.pixels = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18};
  ASSERT_TRUE(write_png(scratch.file("small.png"), image));
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgb;
  ASSERT_TRUE(read_png(scratch.file("small.png"), width, height, rgb));
  EXPECT_EQ(width, 3);
  EXPECT_EQ(height, 2);
  EXPECT_EQ(rgb, image.pixels);
  write_whole_file(scratch.file("not.png"), "not a picture");
  EXPECT_FALSE(read_png(scratch.file("not.png"), width, height, rgb));
  EXPECT_FALSE(read_png(scratch.file("missing.png"), width, height, rgb));
  EXPECT_FALSE(write_png(scratch.file("no/such/dir.png"), image));
}

}  // namespace
