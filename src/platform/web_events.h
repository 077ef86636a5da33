// The events the web front end sends the page over its event stream, as
// the text of server-sent events ("event: NAME\ndata: ...\n\n"). An event
// stream carries UTF-8 text only, so the bytes of the screen travel in
// base64.
//
//   frame  "g SELECT CRT PIXELS": graphics mode, the colour select value,
//          the CRT's horizontal position and the 16 000 bytes of the two
//          banks that hold pixels (bank 0, then bank 1);
//          "t CRT CHARACTERS": text mode and its 80x25 characters, row by row
//   font   the 256 glyphs of the system font, 10 rows of a byte each
//   tone   "HERTZ MILLISECONDS" for the speaker
//   end    the program's exit code: it has ended
//   hello  the number of the stream, which the page's key events name
//   replaced  a newer page of the same browser took over
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "platform/display_state.h"

// The bytes of one bank of display memory that hold pixels (100 scan lines
// of 80 bytes); the other 192 of its 8192 are never shown.
inline constexpr std::size_t CgaBankPixelBytes = 8000;
inline constexpr std::size_t CgaBankSize = 0x2000;

std::string base64_encode(std::span<const std::uint8_t> bytes);

std::string graphics_frame_event(const std::uint8_t* cga_memory, std::uint8_t colour_select, int crt_position);
std::string text_frame_event(const TextScreenRows& text, int crt_position);
// `glyphs`: 256 glyphs of 10 bytes, glyph by glyph.
std::string font_event(std::span<const std::uint8_t> glyphs);
std::string tone_event(int hertz, int milliseconds);
std::string end_event(int exit_code);
std::string hello_event(std::uint64_t stream);
std::string replaced_event();
