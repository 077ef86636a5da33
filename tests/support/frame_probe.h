// Looking at a frame buffer from a test: pixels, text drawn in the system
// font anywhere on the screen, and comparison with a stored PNG picture.
// Coordinates are the system's: (0, 0) bottom-left, (319, 199) top-right.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/snapshot.h"

// Stands for "any colour but the foreground" as the ground of find_text.
inline constexpr int AnyGround = -1;

struct TextPosition {
  int x, y;  // top-left pixel of the first character (the cursor it had)
  bool operator==(const TextPosition&) const = default;
};

// The colour 0-3 of pixel (x, y) of a 16384-byte CGA frame; -1 outside.
int pixel_at(const std::uint8_t* frame, int x, int y);

// Every place where the bytes of `text` stand as consecutive 8x10 glyphs
// of the system font, each glyph pixel in `foreground` and each ground
// pixel in `background` (or, with AnyGround, in any other colour). The
// search looks at every pixel position; results run top row first, then
// left to right.
std::vector<TextPosition> find_text(const std::uint8_t* frame, const std::string& text, int foreground,
                                    int background = AnyGround);

// Whether `text` stands in the frame with its first cell's top-left at (x, y).
bool text_at(const std::uint8_t* frame, const std::string& text, int x, int y, int foreground,
             int background = AnyGround);

// How many pixels of the rectangle (left, top) .. (left + width - 1,
// top - height + 1) differ between the frame, shown through `colour_select`
// in the snapshot colours, and the 320x200 PNG at `png_path`; -1 when the
// file cannot be read or is not 320x200.
long count_png_differences(const std::uint8_t* frame, std::uint8_t colour_select, const std::string& png_path,
                           int left, int top, int width, int height);

// Turns a 320x200 snapshot back into CGA display memory, so that the frame
// probes can read it: the colour select is the first whose four colours are
// distinct and account for every pixel. False when none does.
bool frame_from_snapshot(const RgbImage& image, std::vector<std::uint8_t>& frame);

// Writes the frame as a snapshot PNG (to make a stored picture).
bool write_frame_png(const std::uint8_t* frame, std::uint8_t colour_select, const std::string& png_path);

// The 16384-byte CGA frame behind a snapshot PNG (colour 0 black or blue,
// 1..3 the bright cyan, magenta and white); false when the file cannot be
// read, is not 320x200 or holds another colour.
bool frame_from_png(const std::string& png_path, std::vector<std::uint8_t>& frame);
