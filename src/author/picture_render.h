// Pictures drawn as the system draws them, into a picture of the screen.
#pragma once

#include <cstdint>
#include <span>

#include "platform/snapshot.h"

// Clears the screen to 0, runs `list` in the main window as the program
// starts it (3 on 0, replace, solid one-pixel lines, clip y 12..199) and
// answers the screen in the snapshot colours; with `blue`, colour 0 shows
// blue, as at sign-on.
RgbImage render_picture(std::span<const std::uint8_t> list, bool blue);
