// Drawing one character of the system font at the text cursor.
#pragma once

#include <cstdint>

#include "screen/graphics_context.h"

// Control codes of put_character: nothing is drawn.
inline constexpr std::uint8_t BackspaceCode = 8;
inline constexpr std::uint8_t LineFeedCode = 10;
inline constexpr std::uint8_t CarriageReturnCode = 13;

// Draws glyph `code` with its top-left pixel at the cursor, clipped, in the
// context's write mode, and moves the cursor 8 pixels right. Codes 8, 13
// and 10 move the cursor instead (left one cell, to the clip's left edge,
// down one line).
void put_character(GraphicsContext& context, std::uint8_t code);
