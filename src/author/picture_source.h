// The picture language: readable picture source compiled into a display
// list, one command a line, every position written as the shortest step
// from where the list leaves the pen or the text cursor.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct PictureSourceError {
  int line, column;  // from 1; the column counts characters
  std::string message;
};

struct CompiledPicture {
  std::vector<std::uint8_t> list;
  std::vector<PictureSourceError> errors;  // at most one a line
};

// Compiles `source`; a list above `limit` bytes is an error (0: no limit).
CompiledPicture compile_picture_source(std::string_view source, int limit);

// "FILE:LINE:COLUMN: message".
std::string source_error_line(const std::string& file, const PictureSourceError& error);

// Appends the shortest form of the pair (dx, dy): 1 byte within -4..3, 2
// within -64..63, 3 within -1024..1023; false beyond.
bool append_pair(std::vector<std::uint8_t>& bytes, int dx, int dy);

// The colour words of the language, by colour.
inline constexpr const char* ColourWords[4] = {"black", "cyan", "magenta", "white"};
// The characters of texts that are not ASCII, with their font codes.
struct FontSymbol {
  char32_t character;
  std::uint8_t code;
  const char* utf8;
};
inline constexpr FontSymbol FontSymbols[] = {
    {U'\u03C0', 0x10, "\u03C0"}, {U'\u221A', 0x12, "\u221A"}, {U'\u00B7', 0x18, "\u00B7"},
    {U'\u2264', 0x1B, "\u2264"}, {U'\u2265', 0x1D, "\u2265"}, {U'\u2260', 0x1F, "\u2260"},
};
