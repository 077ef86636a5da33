// One source line per item, positions tracked as the runner moves them.
// What the language has no words for (skips, no-op and ignored bytes, the
// compound commands, write mode 2, colour indexes 4-7, operand bits the
// runner drops, cut items, the end byte and what follows it) is written
// as raw bytes, which move nothing.
#include "author/picture_listing.h"

#include <algorithm>
#include <vector>

#include "author/author_io.h"
#include "author/picture_source.h"
#include "lessons/picture_list.h"

namespace {

constexpr int RawBytesPerLine = 16;

std::string point_text(int x, int y) { return text_of("(%d, %d)", x, y); }

// The raw line(s) of `bytes`.
void append_raw(std::string& out, std::span<const std::uint8_t> bytes) {
  for (std::size_t at = 0; at < bytes.size(); at += RawBytesPerLine) {
    out += "raw";
    for (std::size_t i = at; i < std::min(bytes.size(), at + RawBytesPerLine); ++i) out += text_of(" %02x", bytes[i]);
    out += '\n';
  }
}

// A text item's characters as a quoted text of the language.
std::string quoted_text(std::span<const std::uint8_t> characters) {
  std::string quoted = "\"";
  for (std::uint8_t c : characters) {
    const auto symbol = std::find_if(std::begin(FontSymbols), std::end(FontSymbols),
                                     [&](const FontSymbol& s) { return s.code == c; });
    if (c == PictureLineBreak) {
      quoted += "\\n";
    } else if (c == '"' || c == '\\') {
      quoted += '\\';
      quoted += static_cast<char>(c);
    } else if (c >= 0x20 && c < 0x7F) {
      quoted += static_cast<char>(c);
    } else if (symbol != std::end(FontSymbols)) {
      quoted += symbol->utf8;
    } else {
      quoted += text_of("\\x%02x", c);
    }
  }
  return quoted + "\"";
}

// The line of a one-byte setting, empty when the language cannot say it.
std::string setting_line(const PictureItem& item) {
  const std::uint8_t b = item.bytes[0];
  switch (item.action) {
    case PictureAction::Background:
      return b <= 3 ? text_of("background %s", ColourWords[b]) : "";
    case PictureAction::ClearScreen:
      return b <= 3 ? text_of("clear %s", ColourWords[PictureColourMap[b]]) : "";
    case PictureAction::Colour: {
      const int mode = (b >> 2) & 3;
      if ((b & 0xC3) != 0 || mode == 2) return "";
      static constexpr const char* ModeSuffix[4] = {"", " transparent", "", " xor"};
      return text_of("colour %s%s", ColourWords[PictureColourMap[(b >> 4) & 3]], ModeSuffix[mode]);
    }
    case PictureAction::Style:
      return b <= 7 ? text_of("style %d", b) : "";
    case PictureAction::Width:
      return b <= 63 ? text_of("width %d", b) : "";
    default:
      return "";
  }
}

// The source line of one item at the positions it leaves; empty for raw.
std::string item_line(const PictureItem& item, const PicturePositions& at, std::span<const std::uint8_t> list) {
  const PicturePair* pairs = item.pairs;
  const std::string pen = point_text(at.pen_x, at.pen_y);
  // The far corner as a 16-bit position, so that the step back is the size.
  const std::string corner =
      point_text(static_cast<std::int16_t>(at.pen_x + pairs[1].dx), static_cast<std::int16_t>(at.pen_y + pairs[1].dy));
  switch (item.action) {
    case PictureAction::Text:
      return text_of("text %s %s", point_text(at.cursor_x, at.cursor_y).c_str(),
                     quoted_text(list.subspan(item.text_start, item.text_end - item.text_start)).c_str());
    case PictureAction::Dot:
      return "dot " + pen;
    case PictureAction::Flood:
      return "flood " + pen;
    case PictureAction::Block:
      return "block " + pen + " " + corner;
    case PictureAction::Outline:
      return "rect " + pen + " " + corner;
    case PictureAction::Circle:
      return text_of("circle %s %d", pen.c_str(), item.number);
    case PictureAction::Arc: {
      const std::string turn = item.number != 0 ? text_of(" turn %d", item.number) : "";
      return text_of("arc %s %d %d%s from %d to %d", pen.c_str(), pairs[1].dx, pairs[1].dy, turn.c_str(), pairs[2].dx,
                     pairs[2].dy);
    }
    default:
      return setting_line(item);
  }
}

}  // namespace

std::string list_picture_source(std::span<const std::uint8_t> list) {
  std::string out;
  PictureWalk walk{list};
  PictureItem item;
  PicturePositions at;
  // A polyline's points are gathered until its command ends.
  std::string polyline;
  int polyline_points = 0;
  auto end_polyline = [&] {
    if (polyline_points > 0) out += (polyline_points == 1 ? "move" : "line") + polyline + "\n";
    polyline.clear();
    polyline_points = 0;
  };
  while (next_picture_item(walk, item)) {
    if (item.action != PictureAction::Line) end_polyline();
    apply_picture_motion(at, item);
    if (item.action == PictureAction::Move || item.action == PictureAction::Line) {
      polyline += ' ';
      polyline += point_text(at.pen_x, at.pen_y);
      ++polyline_points;
      continue;
    }
    const std::string line = item_line(item, at, list);
    if (line.empty()) {
      append_raw(out, list.subspan(item.start, item.end - item.start));
    } else {
      out += line + "\n";
    }
  }
  end_polyline();
  // A command byte 0 ends the list: it and what follows it stay as bytes.
  if (walk.end_byte >= 0) append_raw(out, list.subspan(static_cast<std::size_t>(walk.end_byte)));
  return out;
}
