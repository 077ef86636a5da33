// The scan-line flood fill.
#pragma once

#include "screen/graphics_context.h"

// Sets the foreground colour to `colour` and fills, within the clip, the
// region of the colour found at (x, y). Its seed stack holds 512 points and
// wraps around when full, overwriting its oldest entries, so a very ragged
// region may be left partly unfilled.
void flood_fill(GraphicsContext& context, int x, int y, int colour);
