// The texts of the web front end's events.
#include "platform/web_events.h"

#include <vector>

namespace {

// One server-sent event with a one-line `data`.
std::string event_text(const char* name, const std::string& data) {
  // The blank line ends the event. `data` must hold no line break, as the rest would be read as a
  // separate field; numbers and base64 text have none.
  return std::string("event: ") + name + "\ndata: " + data + "\n\n";
}

}  // namespace

std::string base64_encode(std::span<const std::uint8_t> bytes) {
  static constexpr char Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string text;
  // Rounds up to whole groups of three: 16000 bytes need 5334 groups, 21336 characters.
  text.reserve((bytes.size() + 2) / 3 * 4);
  std::size_t at = 0;
  for (; at + 3 <= bytes.size(); at += 3) {
    // Three bytes form 24 bits, cut into four 6-bit indexes from the top: 4D 61 6E gives "TWFu".
    const unsigned group = unsigned{bytes[at]} << 16 | unsigned{bytes[at + 1]} << 8 | bytes[at + 2];
    text += Alphabet[group >> 18];
    text += Alphabet[(group >> 12) & 63];
    text += Alphabet[(group >> 6) & 63];
    text += Alphabet[group & 63];
  }
  // One or two bytes left over are filled up with zero bits and padded with '=' to four
  // characters: a lone FF becomes "/w==".
  if (const std::size_t left = bytes.size() - at; left > 0) {
    const unsigned group = unsigned{bytes[at]} << 16 | (left == 2 ? unsigned{bytes[at + 1]} << 8 : 0u);
    text += Alphabet[group >> 18];
    text += Alphabet[(group >> 12) & 63];
    text += left == 2 ? Alphabet[(group >> 6) & 63] : '=';
    text += '=';
  }
  return text;
}

// Reads `cga_memory` up to byte 16191. Both banks are joined before encoding because 8000 is not a
// multiple of three, so encoding them apart would leave padding in the middle of the text.
std::string graphics_frame_event(const std::uint8_t* cga_memory, std::uint8_t colour_select, int crt_position) {
  std::vector<std::uint8_t> pixels(cga_memory, cga_memory + CgaBankPixelBytes);
  pixels.insert(pixels.end(), cga_memory + CgaBankSize, cga_memory + CgaBankSize + CgaBankPixelBytes);
  return event_text("frame", "g " + std::to_string(colour_select) + " " + std::to_string(crt_position) + " " +
                                 base64_encode(pixels));
}

// Rows are joined without separators, so the character at column 0 of row 1 is byte 80.
std::string text_frame_event(const TextScreenRows& text, int crt_position) {
  std::vector<std::uint8_t> characters;
  characters.reserve(static_cast<std::size_t>(TextColumns) * TextRows);
  for (const auto& row : text) characters.insert(characters.end(), row.begin(), row.end());
  return event_text("frame", "t " + std::to_string(crt_position) + " " + base64_encode(characters));
}

std::string font_event(std::span<const std::uint8_t> glyphs) { return event_text("font", base64_encode(glyphs)); }

std::string tone_event(int hertz, int milliseconds) {
  return event_text("tone", std::to_string(hertz) + " " + std::to_string(milliseconds));
}

std::string end_event(int exit_code) { return event_text("end", std::to_string(exit_code)); }

std::string hello_event(std::uint64_t stream) { return event_text("hello", std::to_string(stream)); }

// The "-" only fills the data: browsers do not dispatch an event whose data is empty.
std::string replaced_event() { return event_text("replaced", "-"); }
