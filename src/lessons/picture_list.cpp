// Splitting a display list into items: one table of command forms, and one
// reader of operands that stops at the list's end or at a missing pair.
#include "lessons/picture_list.h"

#include <array>

namespace {

// Splits a picture's display list into items and works out where the list leaves the pen and text
// cursor. A table built at compile time gives each command byte its action and operands;
// next_picture_item looks the byte up, has read_operands fill the item and carries position and
// repetition forward in the PictureWalk. Callers start with a fresh walk and call until it answers
// false, as picture_end_positions does, passing each item to apply_picture_motion.
enum class Operand : std::uint8_t { Pair, Number, Byte, Text };

struct CommandForm {
  PictureAction action;
  bool repeated;  // takes items as long as the next byte begins a pair
  int count;
  std::array<Operand, 4> operands;
};

// The table is constexpr, so a fifth operand would index past the array and fail to compile. The
// three pairs a PictureItem can hold are not checked here.
constexpr CommandForm form(PictureAction action, bool repeated, std::initializer_list<Operand> operands) {
  CommandForm made{action, repeated, 0, {}};
  for (Operand operand : operands) made.operands[made.count++] = operand;
  return made;
}

using enum Operand;

// Every byte's form; bytes that are no command are ignored.
constexpr std::array<CommandForm, 256> CommandForms = [] {
  std::array<CommandForm, 256> forms{};
  // Every byte value gets a form first, so any command byte can index the table without a range
  // test.
  for (CommandForm& entry : forms) entry = form(PictureAction::Ignored, false, {});
  namespace pc = picture_command;
  forms[pc::Text] = form(PictureAction::Text, true, {Pair, Text});
  forms[pc::Background] = form(PictureAction::Background, false, {Byte});
  forms[pc::ClearScreen] = form(PictureAction::ClearScreen, false, {Byte});
  forms[pc::Dots] = form(PictureAction::Dot, true, {Pair});
  forms[pc::Blocks] = form(PictureAction::Block, true, {Pair, Pair});
  forms[pc::Arcs] = form(PictureAction::Arc, true, {Pair, Pair, Number, Pair});
  forms[pc::Colour] = form(PictureAction::Colour, false, {Byte});
  forms[pc::Circles] = form(PictureAction::Circle, true, {Pair, Number});
  forms[pc::Outlines] = form(PictureAction::Outline, true, {Pair, Pair});
  forms[pc::Style] = form(PictureAction::Style, false, {Byte});
  forms[0x33] = form(PictureAction::Skip, false, {Byte, Byte});
  forms[pc::Width] = form(PictureAction::Width, false, {Byte});
  for (int skip : {0x37, 0x3B, 0x3C}) forms[skip] = form(PictureAction::Skip, false, {Byte});
  forms[pc::Floods] = form(PictureAction::Flood, true, {Pair});
  forms[pc::Polyline] = form(PictureAction::Move, true, {Pair});
  forms[pc::WidthStyleColour] = form(PictureAction::WidthStyleColour, false, {Byte, Byte, Byte, Byte});
  forms[pc::SkipThenColour] = form(PictureAction::SkipThenColour, false, {Byte, Byte, Byte, Byte});
  for (int no_op : {0x27, 0x28, 0x29, 0x2B, 0x2D, 0x32, 0x34, 0x36, 0x3A, 0x3D}) {
    forms[no_op] = form(PictureAction::NoOp, false, {});
  }
  return forms;
}();

// Sign-extends the low `bits` bits of `value`.
constexpr int signed_field(unsigned value, int bits) {
  const unsigned mask = (1u << bits) - 1;
  const unsigned field = value & mask;
  // A set top bit means negative: with 3 bits, 5 becomes 5 - 8 = -3, while 3 stays 3.
  return (field & (1u << (bits - 1))) ? static_cast<int>(field) - static_cast<int>(1u << bits) : static_cast<int>(field);
}

// Reads the operands of `entry` from `at` into `item`; answers where the
// item ends and whether all its operands were there. A missing pair is not
// taken; an operand cut by the list's end takes the rest of the list.
bool read_operands(std::span<const std::uint8_t> list, const CommandForm& entry, int at, PictureItem& item) {
  const int size = static_cast<int>(list.size());
  int pairs = 0, bytes = 0;
  for (int k = 0; k < entry.count; ++k) {
    switch (entry.operands[k]) {
      case Pair: {
        const int length = at < size ? pair_length(list[at]) : 0;
        // This test precedes the one for a missing pair, since at the list's end the length is
        // also 0 but no byte is left to hand back.
        if (at >= size || at + length > size) {
          item.end = size;
          return false;
        }
        // The byte stays for the next call to read as a command: after 2A 41, a following 2E cuts
        // the block and then opens a colour item.
        if (length == 0) {
          item.end = at;
          return false;
        }
        item.pairs[pairs++] = decode_pair(list.data() + at);
        at += length;
        break;
      }
      case Number:
        if (at + 2 > size) {
          item.end = size;
          return false;
        }
        item.number = twelve_bit_number(list[at], list[at + 1]);
        at += 2;
        break;
      case Byte:
        if (at >= size) {
          item.end = size;
          return false;
        }
        item.bytes[bytes++] = list[at++];
        break;
      case Text: {
        // The text needs its own NUL, which is consumed here and so is not taken for the End
        // command.
        int nul = at;
        while (nul < size && list[nul] != 0) ++nul;
        if (nul == size) {
          item.end = size;
          return false;
        }
        item.text_start = at;
        item.text_end = nul;
        at = nul + 1;
        break;
      }
    }
  }
  item.end = at;
  return true;
}

}  // namespace

// The length bits need no separate masking in the one-byte form, as signed_field drops them: 0x4D
// gives dx 1 and dy -3.
PicturePair decode_pair(const std::uint8_t* bytes) {
  switch (pair_length(bytes[0])) {
    case 3: {
      const unsigned packed = ((bytes[0] & 0x3Fu) << 16) | (bytes[1] << 8) | bytes[2];
      return {signed_field(packed >> 11, 11), signed_field(packed, 11)};
    }
    case 2: {
      const unsigned packed = ((bytes[0] & 0x3Fu) << 8) | bytes[1];
      return {signed_field(packed >> 7, 7), signed_field(packed, 7)};
    }
    case 1:
      return {signed_field(bytes[0] >> 3, 3), signed_field(bytes[0], 3)};
    default:
      return {0, 0};
  }
}

PictureMotion picture_motion(PictureAction action) {
  switch (action) {
    case PictureAction::Text:
      return PictureMotion::Cursor;
    case PictureAction::Dot:
    case PictureAction::Block:
    case PictureAction::Arc:
    case PictureAction::Circle:
    case PictureAction::Outline:
    case PictureAction::Flood:
    case PictureAction::Move:
    case PictureAction::Line:
      return PictureMotion::Pen;
    default:
      return PictureMotion::None;
  }
}

bool next_picture_item(PictureWalk& walk, PictureItem& item) {
  const int size = static_cast<int>(walk.list.size());
  if (walk.ended) return false;
  item = PictureItem{};
  item.start = walk.position;
  int at = walk.position;
  // Command bytes in the table lie below 0x40 and so never look like a pair. In 26 4D 41 00 the
  // byte 41 becomes a second dot, and 00 ends the list.
  if (walk.repeating != 0 && at < size && pair_length(walk.list[at]) > 0) {
    item.command = walk.repeating;
  } else {
    // Zero can stand for no repetition because command byte 0 ends the list and never repeats.
    walk.repeating = 0;
    if (at >= size || walk.list[at] == picture_command::End) {
      walk.ended = true;
      if (at < size) walk.end_byte = at;
      return false;
    }
    item.command = walk.list[at++];
    item.opens = true;
  }
  const CommandForm& entry = CommandForms[item.command];
  item.action = entry.action;
  // Only the polyline's opening pair moves the pen without drawing; later pairs share its table
  // entry and are told apart by opens.
  if (item.action == PictureAction::Move && !item.opens) item.action = PictureAction::Line;
  const bool whole = read_operands(walk.list, entry, at, item);
  if (!whole) item.action = PictureAction::Cut;
  // A cut item stops the repetition, so the next byte is read as a command even if it looks like a
  // pair.
  walk.repeating = whole && entry.repeated ? item.command : 0;
  walk.position = item.end;
  return true;
}

void apply_picture_motion(PicturePositions& positions, const PictureItem& item) {
  if (item.action == PictureAction::Cut) return;
  switch (picture_motion(item.action)) {
    case PictureMotion::Pen:
      // The sum is made in int and narrowed to 16 bits, so 32767 + 1 wraps to -32768. Just the
      // first pair counts; a block's size leaves the pen alone.
      positions.pen_x = static_cast<std::int16_t>(positions.pen_x + item.pairs[0].dx);
      positions.pen_y = static_cast<std::int16_t>(positions.pen_y + item.pairs[0].dy);
      break;
    case PictureMotion::Cursor:
      positions.cursor_x = static_cast<std::int16_t>(positions.cursor_x + item.pairs[0].dx);
      positions.cursor_y = static_cast<std::int16_t>(positions.cursor_y + item.pairs[0].dy);
      break;
    case PictureMotion::None:
      break;
  }
}

PicturePositions picture_end_positions(std::span<const std::uint8_t> list) {
  PicturePositions positions;
  // Walk and positions both start at zero, so the result is the displacement over the list, and an
  // empty list gives all zeros.
  PictureWalk walk{list};
  PictureItem item;
  while (next_picture_item(walk, item)) apply_picture_motion(positions, item);
  return positions;
}
