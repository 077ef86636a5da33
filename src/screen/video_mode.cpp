// Mode and palette switches through the BIOS video service.
#include "screen/video_mode.h"

#include <cstdint>

#include "platform/bios.h"

bool GraphicsActive = false;

namespace {

constexpr int GraphicsMode = 4;
constexpr int TextMode = 3;
constexpr std::uint8_t BlueHighIntensity = 0x11;
constexpr std::uint8_t BlackHighIntensity = 0x10;

}  // namespace

void enter_graphics_mode() {
  // The real machine first marks colour 40-column in the BIOS equipment
  // byte; the stand-in BIOS has no equipment byte to adjust.
  bios_set_video_mode(GraphicsMode);
  bios_set_colour_select(BlackHighIntensity);
  GraphicsActive = true;
}

void enter_text_mode() {
  bios_set_video_mode(TextMode);
  GraphicsActive = false;
}

void set_palette_blue() { bios_set_colour_select(BlueHighIntensity); }

void set_palette_black() { bios_set_colour_select(BlackHighIntensity); }
