// The title strip across the top of the screen.
#pragma once

#include "screen/windows.h"

// Draws `text` centred in a strip of colour 3 over the top 21 pixel rows
// (y 179..199), written in colour 0 and underlined by a line of colour 0
// at y 179. The window's colours and write mode are as they were.
void draw_title(Window& window, const char* text);
