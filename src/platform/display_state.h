// What the stand-in display keeps beside the display memory: the teletype
// cursor and the last graphics frame and text screen, which the snapshots
// show when the program has already left that mode on its way out.
#pragma once

#include <array>
#include <cstdint>

#include "platform/bios.h"

using TextScreenRows = std::array<std::array<char, TextColumns>, TextRows>;

struct GraphicsFrame {
  std::array<std::uint8_t, CgaMemorySize> memory;
  std::uint8_t colour_select;
};

// Graphics-mode teletype grid: 40 columns by 20 lines of the 8x10 font.
inline constexpr int TeletypeGraphicsColumns = 40;
inline constexpr int TeletypeGraphicsRows = 20;

// The graphics frame to show: the display memory in graphics mode, else
// the frame as it was when graphics mode was left (blank if never shown).
GraphicsFrame snapshot_graphics_frame();
// The text screen to show: the text screen when something was written on
// it since text mode was set, else the last one that had been written.
TextScreenRows snapshot_text_screen();

// Where the teletype writes next (row and column of its grid).
int teletype_row();
int teletype_column();

// Puts the display back as the machine starts: text mode, cleared, with
// colour select 0 and the CRT at its centre position.
void reset_display();
