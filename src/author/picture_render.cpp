// Drawing off the display, into a frame of the tool's own.
#include "author/picture_render.h"

#include <array>

#include "lessons/pictures.h"
#include "screen/frame_buffer.h"
#include "screen/windows.h"

namespace {

// Draws into one static frame by redirecting the shared drawing target, then turns the frame into
// an image. The target is set before the windows are reset and the list is run, and put back
// afterwards.
constexpr std::uint8_t BlackColourSelect = 0x10;
constexpr std::uint8_t BlueColourSelect = 0x11;

std::array<std::uint8_t, FrameBufferSize> RenderFrame;

}  // namespace

RgbImage render_picture(std::span<const std::uint8_t> list, bool blue) {
  RenderFrame.fill(0);
  set_drawing_target(RenderFrame.data());
  reset_windows();
  run_picture(MainWindow, list);
  reset_drawing_target();
  return frame_buffer_image(RenderFrame.data(), blue ? BlueColourSelect : BlackColourSelect);
}
