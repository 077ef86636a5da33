// Pictures: display lists drawn into a window, from memory (lesson code
// embeds them) or from a picture member of the lesson data file ("title",
// "STOPSIGN").
#pragma once

#include <cstdint>
#include <span>

#include "lessons/archive_reader.h"
#include "screen/windows.h"

// Number a picture member unwinds with when its length is above
// PictureListLimit or the file holds fewer bytes than asked.
inline constexpr int BadPictureNumber = 106;

// Runs `list` in `window`: pen and text cursor start at (0, 0); the list's
// colours, write mode, line width and style and the pen stay in the
// window's context afterwards. Stops at a command byte 0 or at the end of
// the list, and reads nothing after it.
void run_picture(Window& window, std::span<const std::uint8_t> list);

// Reads picture member `name` (its length and then that many bytes,
// whatever the directory's size says) into `buffer`, which holds
// PictureListLimit bytes; answers the list's length, or -1 with `failure`
// set to the number the caller unwinds with: LastDosError, 110 or 106.
int read_picture_member(const ArchiveReader& reader, const char* name, std::span<std::uint8_t> buffer, int& failure);

// Reads picture member `name` from the lesson data file and runs it, with
// the window's text cursor put back afterwards. A failure closes the file
// and unwinds to FatalRestart with its number.
void show_picture(Window& window, const char* name);
