// The string writer: text written into a window's context, with a few
// control and picture bytes of the system's character set.
#pragma once

#include "screen/graphics_context.h"

// Writes NUL-terminated bytes at the cursor:
//   0x0A        to the start of the next text line (13, then 10)
//   0x8D        records a menu item at the cursor and writes a blank
//   0x02        the down arrow in inverse colours (0 on 3)
//   0x8A 0x8B   the Enter key picture in colour 3 on 0
// every other byte through put_character (8 and 13 included). The
// context's colours are as they were afterwards.
void write_string(GraphicsContext& context, const char* text);
// write_string, then carriage return and line feed.
void write_line(GraphicsContext& context, const char* text);
