// The video mode switches: the 320x200 four-colour graphics mode that the
// system draws in, and the 80x25 text mode used on the way out and by the
// LISP error loop.
#pragma once

// The graphics mode is current; cleared when the LISP error handler
// switches to text.
extern bool GraphicsActive;

void enter_graphics_mode();
void enter_text_mode();
