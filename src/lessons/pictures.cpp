// The picture runner and the picture members. Positions are 16-bit fields:
// steps are added in int and stored, so that they wrap as 16-bit values.
#include "lessons/pictures.h"

#include <array>

#include "lessons/archive_reader.h"
#include "lessons/member_directory.h"
#include "lessons/member_loader.h"
#include "lessons/picture_list.h"
#include "platform/unwind.h"
#include "screen/characters.h"
#include "screen/flood_fill.h"
#include "screen/frame_buffer.h"
#include "screen/lines.h"

namespace {

constexpr int FullCircle = 360;

// The reading buffer of picture members.
std::array<std::uint8_t, PictureListLimit> PictureBuffer;

// Foreground and write mode from a packed colour byte.
void set_packed_colour(GraphicsContext& context, std::uint8_t b) {
  set_foreground(context, PictureColourMap[(b >> 4) & 3]);
  set_write_mode(context, (b >> 2) & 3);
}

// A text item's characters with put character, from the position the
// item's pair gave; a line break goes back to that x and down one line,
// and at the end the cursor goes back to that position.
void write_picture_text(GraphicsContext& context, std::span<const std::uint8_t> text) {
  const int x = context.cursor_x, y = context.cursor_y;
  for (std::uint8_t c : text) {
    if (c == PictureLineBreak) {
      context.cursor_x = static_cast<std::int16_t>(x);
      put_character(context, LineFeedCode);
    } else {
      put_character(context, c);
    }
  }
  move_cursor(context, x, y);
}

// The four sides of the outline from (x, y) to (x + w, y + h).
void draw_outline(GraphicsContext& context, int w, int h) {
  const int x = context.pen_x, y = context.pen_y;
  draw_line(context, x, y, x + w, y);
  draw_line(context, x + w, y, x + w, y + h);
  draw_line(context, x + w, y + h, x, y + h);
  draw_line(context, x, y + h, x, y);
  set_pen(context, x, y);
}

// What one whole item does, once its pair has moved the pen or cursor.
void act(GraphicsContext& context, const PictureItem& item, std::span<const std::uint8_t> list) {
  const PicturePair* pairs = item.pairs;
  switch (item.action) {
    case PictureAction::Text:
      write_picture_text(context, list.subspan(item.text_start, item.text_end - item.text_start));
      break;
    case PictureAction::Background:
      set_background(context, item.bytes[0] & 3);
      break;
    case PictureAction::ClearScreen:
      set_background(context, PictureColourMap[item.bytes[0] & 7]);
      clear_screen(context);
      break;
    case PictureAction::Dot:
      put_pixel(context, context.pen_x, context.pen_y);
      break;
    case PictureAction::Block:
      clear_rectangle(context, context.pen_x, context.pen_y, context.pen_x + pairs[1].dx, context.pen_y + pairs[1].dy);
      break;
    case PictureAction::Arc:
    case PictureAction::Circle: {
      // Both leave the pen at their centre.
      const int x = context.pen_x, y = context.pen_y;
      if (item.action == PictureAction::Arc) {
        draw_arc(context, x, y, pairs[1].dx, pairs[1].dy, item.number, pairs[2].dx, pairs[2].dy);
      } else {
        draw_arc(context, x, y, item.number, item.number, 0, 0, FullCircle);
      }
      set_pen(context, x, y);
      break;
    }
    case PictureAction::Outline:
      draw_outline(context, pairs[1].dx, pairs[1].dy);
      break;
    case PictureAction::Colour:
      set_packed_colour(context, item.bytes[0]);
      break;
    case PictureAction::Style:
      set_line_style(context, item.bytes[0] & 7);
      break;
    case PictureAction::Width:
      set_line_width(context, item.bytes[0] & 0x3F);
      break;
    case PictureAction::Flood:
      flood_fill(context, context.pen_x, context.pen_y, context.foreground);
      break;
    case PictureAction::Line:
      line_by(context, pairs[0].dx, pairs[0].dy);
      break;
    case PictureAction::WidthStyleColour:
      set_line_width(context, (((item.bytes[0] << 8) | item.bytes[1]) >> 10) & 0x3F);
      set_line_style(context, item.bytes[2] & 7);
      set_packed_colour(context, item.bytes[3]);
      break;
    case PictureAction::SkipThenColour:
      set_packed_colour(context, item.bytes[3]);
      break;
    case PictureAction::Move:
    case PictureAction::Skip:
    case PictureAction::NoOp:
    case PictureAction::Ignored:
    case PictureAction::Cut:
      break;
  }
}

}  // namespace

void run_picture(Window& window, std::span<const std::uint8_t> list) {
  GraphicsContext& context = window.context;
  set_pen(context, 0, 0);
  move_cursor(context, 0, 0);
  PictureWalk walk{list};
  PictureItem item;
  while (next_picture_item(walk, item)) {
    if (item.action == PictureAction::Cut) continue;
    // A polyline's further pairs draw from the pen; every other pair moves
    // the pen or the cursor before the item acts.
    if (item.action != PictureAction::Line) {
      switch (picture_motion(item.action)) {
        case PictureMotion::Pen:
          move_pen_by(context, item.pairs[0].dx, item.pairs[0].dy);
          break;
        case PictureMotion::Cursor:
          move_cursor_by(context, item.pairs[0].dx, item.pairs[0].dy);
          break;
        case PictureMotion::None:
          break;
      }
    }
    act(context, item, list);
  }
}

int read_picture_member(const ArchiveReader& reader, const char* name, std::span<std::uint8_t> buffer, int& failure) {
  const MemberLookup lookup = find_member(reader, name);
  if (lookup.result != Lookup::Found) {
    failure = lookup.result == Lookup::NotFound ? MemberMissingNumber : dos_failure_number();
    return -1;
  }
  std::array<std::uint8_t, PictureLengthSize> length_bytes{};
  int got = read_at(reader, lookup.offset, length_bytes);
  if (got < 0) {
    failure = dos_failure_number();
    return -1;
  }
  const int length = got == PictureLengthSize ? picture_list_length(length_bytes.data()) : 0;
  if (got < PictureLengthSize || length > static_cast<int>(buffer.size())) {
    failure = BadPictureNumber;
    return -1;
  }
  got = reader.read(reader.source, buffer.data(), length);
  if (got < 0) {
    failure = dos_failure_number();
    return -1;
  }
  if (got < length) {
    failure = BadPictureNumber;
    return -1;
  }
  return length;
}

void show_picture(Window& window, const char* name) {
  OpenLessonFile file;
  if (!open_lesson_file(file)) fatal_unwind(dos_failure_number());
  int failure = 0;
  const int length = read_picture_member(lesson_file_reader(file), name, PictureBuffer, failure);
  close_lesson_file(file);
  if (length < 0) fatal_unwind(failure);
  const std::int16_t cursor_x = window.context.cursor_x, cursor_y = window.context.cursor_y;
  run_picture(window, std::span<const std::uint8_t>(PictureBuffer).first(static_cast<std::size_t>(length)));
  move_cursor(window.context, cursor_x, cursor_y);
}
