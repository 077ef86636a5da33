// Mode switches. The frame buffer and its display come with the screen
// layer; here the mode is recorded for the code that restores it.
#include "screen/video_mode.h"

bool GraphicsActive = false;

void enter_graphics_mode() { GraphicsActive = true; }

void enter_text_mode() { GraphicsActive = false; }
