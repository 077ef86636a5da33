// The video mode switches: the 320x200 four-colour graphics mode that the
// system draws in, and the 80x25 text mode used on the way out and by the
// LISP error loop; the two background and palette settings.
#pragma once

// The graphics mode is current; cleared when the LISP error handler
// switches to text.
extern bool GraphicsActive;

// BIOS mode 4 with a black background and the high-intensity palette
// (colour select 0x10); sets GraphicsActive.
void enter_graphics_mode();
// BIOS mode 3; clears GraphicsActive.
void enter_text_mode();

// Colour select 0x11: blue background, high-intensity palette.
void set_palette_blue();
// Colour select 0x10: black background, high-intensity palette.
void set_palette_black();
