// The display lists of pictures: one-byte commands with packed operands.
//
// A pair operand (dx, dy) is chosen by the top bits of its first byte: 11
// three bytes (11-bit components from the 22 bits of the low 6 bits and the
// next two bytes), 10 two bytes (7-bit components from 14 bits), 01 one
// byte (3-bit components), 00 no pair: the byte is not taken and ends the
// repetition of a command. A 12-bit number is two bytes, 64 x (first AND
// 63) + (second AND 63).
//
// The walker below splits a list into items exactly as the picture runner
// reads it; the runner, the authoring tool's listing and its position
// tracking all read lists through it.
#pragma once

#include <cstdint>
#include <span>

// The longest display list of a picture member.
inline constexpr int PictureListLimit = 2000;
// A picture member: the list's length, big-endian, then the list.
inline constexpr int PictureLengthSize = 2;
constexpr int picture_list_length(const std::uint8_t* member) { return (member[0] << 8) | member[1]; }

// The colour map of the packed colour operands (indexes 4-7 repeat 0-3).
inline constexpr std::uint8_t PictureColourMap[8] = {0, 2, 1, 3, 0, 2, 1, 3};

namespace picture_command {
inline constexpr std::uint8_t End = 0x00;
inline constexpr std::uint8_t Text = 0x0F;
inline constexpr std::uint8_t Background = 0x24;
inline constexpr std::uint8_t ClearScreen = 0x25;
inline constexpr std::uint8_t Dots = 0x26;
inline constexpr std::uint8_t Blocks = 0x2A;
inline constexpr std::uint8_t Arcs = 0x2C;
inline constexpr std::uint8_t Colour = 0x2E;
inline constexpr std::uint8_t Circles = 0x2F;
inline constexpr std::uint8_t Outlines = 0x30;
inline constexpr std::uint8_t Style = 0x31;
inline constexpr std::uint8_t Width = 0x35;
inline constexpr std::uint8_t Floods = 0x38;
inline constexpr std::uint8_t Polyline = 0x39;
inline constexpr std::uint8_t WidthStyleColour = 0x3E;
inline constexpr std::uint8_t SkipThenColour = 0x3F;
}  // namespace picture_command

// Inside a text item: the line break (back to the item's x, a line feed).
inline constexpr std::uint8_t PictureLineBreak = 0x0D;

struct PicturePair {
  int dx, dy;
};

// The length of the pair that begins with `first`: 1 to 3, 0 for no pair.
constexpr int pair_length(std::uint8_t first) {
  constexpr int lengths[4] = {0, 1, 2, 3};
  return lengths[first >> 6];
}
// The pair at `bytes`, which hold pair_length(bytes[0]) bytes.
PicturePair decode_pair(const std::uint8_t* bytes);
constexpr int twelve_bit_number(std::uint8_t first, std::uint8_t second) { return (first & 0x3F) * 64 + (second & 0x3F); }

// What an item does.
enum class PictureAction : std::uint8_t {
  Text,              // pair: the text cursor's step; then the characters
  Background,        // byte: background := b AND 3
  ClearScreen,       // byte: background := map[b AND 7], clear the screen
  Dot,               // pair
  Block,             // pair, pair: the pen's step, the size
  Arc,               // pair, pair (rx, ry), number (rotation), pair (angles)
  Colour,            // byte: foreground := map[(b >> 4) AND 3], mode := (b >> 2) AND 3
  Circle,            // pair, number (radius)
  Outline,           // pair, pair: the pen's step, the size
  Style,             // byte: line style := b AND 7
  Width,             // byte: line width := b AND 63
  Flood,             // pair
  Move,              // the polyline's first pair: the pen's step
  Line,              // a further polyline pair: a line by it
  WidthStyleColour,  // 4 bytes: width from the first word, then style, then colour
  SkipThenColour,    // 4 bytes: three skipped, then colour
  Skip,              // 1 or 2 bytes skipped
  NoOp,              // a command without operands or action
  Ignored,           // a byte that is no command
  Cut,               // an item whose operands are not all there: it does
                     // nothing and its command ends
};

struct PictureItem {
  PictureAction action = PictureAction::Ignored;
  std::uint8_t command = 0;  // the command byte the item belongs to
  int start = 0, end = 0;    // the item's bytes [start, end)
  bool opens = false;        // the item begins with its command byte
  PicturePair pairs[3] = {};
  int number = 0;            // the 12-bit number
  std::uint8_t bytes[4] = {};  // the one-byte operands
  int text_start = 0, text_end = 0;  // the characters, without the NUL
};

// How an item moves the pen or the text cursor: by its first pair.
enum class PictureMotion : std::uint8_t { None, Pen, Cursor };
PictureMotion picture_motion(PictureAction action);

// The pen and the text cursor as a list moves them (16-bit fields).
struct PicturePositions {
  std::int16_t pen_x = 0, pen_y = 0, cursor_x = 0, cursor_y = 0;
};
// Moves the positions as `item` moves them in run_picture.
void apply_picture_motion(PicturePositions& positions, const PictureItem& item);

struct PictureWalk {
  std::span<const std::uint8_t> list;
  int position = 0;
  std::uint8_t repeating = 0;  // the command whose further items may follow
  bool ended = false;          // a command byte 0 or the end was reached
  int end_byte = -1;           // where the command byte 0 stood, if one ended it
};

// Takes the next item of the list; false at its end or at a command byte
// 0. Never reads past the list.
bool next_picture_item(PictureWalk& walk, PictureItem& item);

// Where the whole list leaves the pen and the text cursor.
PicturePositions picture_end_positions(std::span<const std::uint8_t> list);
