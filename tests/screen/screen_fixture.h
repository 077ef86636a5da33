// A clean stand-in screen for every screen test: display memory cleared,
// drawing on the display, the window list holding only the main window,
// the key-guide service and the callouts as at start.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/bios.h"
#include "platform/callouts.h"
#include "platform/keyguide_service.h"
#include "screen/frame_buffer.h"
#include "screen/graphics_context.h"
#include "screen/windows.h"
#include "support/frame_probe.h"

class ScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::fill(CgaMemory.begin(), CgaMemory.end(), 0);
    reset_drawing_target();
    attach_window_memory(nullptr);
    reset_key_guide_service();
    reset_callouts();
    reset_windows();
    context = full_screen_context();
  }

  void TearDown() override {
    reset_drawing_target();
    attach_window_memory(nullptr);
    reset_callouts();
  }

  // The colour of a display pixel.
  static int pixel(int x, int y) { return pixel_at(CgaMemory.data(), x, y); }

  // How many display pixels have colour `colour`.
  static int count_colour(int colour) {
    int count = 0;
    for (int y = 0; y < ScreenHeight; ++y) {
      for (int x = 0; x < ScreenWidth; ++x) count += pixel(x, y) == colour;
    }
    return count;
  }

  GraphicsContext context;
};
