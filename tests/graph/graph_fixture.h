// A fresh LISP machine, a cleared stand-in screen with the windows as at
// start, and both graph areas as the program starts with them, for every
// graph test.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "graph/axes.h"
#include "graph/graph_state.h"
#include "graph/graph_test_reset.h"
#include "graph/pixel_mapping.h"
#include "lisp/stores.h"
#include "platform/bios.h"
#include "platform/callouts.h"
#include "platform/keyguide_service.h"
#include "screen/frame_buffer.h"
#include "screen/windows.h"
#include "support/frame_probe.h"

class GraphTest : public ::testing::Test {
 protected:
  void SetUp() override {
    lisp_initialise();
    reset_screen_and_graphs_for_test();
    replay_graphs_hook = nullptr;
  }

  void TearDown() override {
    replay_graphs_hook = nullptr;
    reset_graph_states();
    reset_drawing_target();
    reset_callouts();
  }

  // The calculator's area in force with the default limits, as after the
  // first drawing command.
  static void use_calculator_defaults() {
    select_calculator_graph_state();
    set_default_graph_limits(CalculatorGraphState);
  }

  static int pixel(int x, int y) { return pixel_at(CgaMemory.data(), x, y); }

  // Where `text` stands in `colour` anywhere on the screen.
  static std::vector<TextPosition> places_of(const std::string& text, int colour = AxisColour) {
    return find_text(CgaMemory.data(), text, colour);
  }

  // Whether `text` stands in `colour` with its top-left at (x, y).
  static bool shows(const std::string& text, int x, int y, int colour = AxisColour) {
    return text_at(CgaMemory.data(), text, x, y, colour);
  }

  // How many pixels of colour `colour` lie outside the rectangle
  // left..right, bottom..top.
  static int pixels_outside(int left, int top, int right, int bottom, int colour) {
    int count = 0;
    for (int y = 0; y < ScreenHeight; ++y) {
      for (int x = 0; x < ScreenWidth; ++x) {
        bool inside = x >= left && x <= right && y >= bottom && y <= top;
        if (!inside && pixel(x, y) == colour) ++count;
      }
    }
    return count;
  }

  // How many pixels of the screen have colour `colour`.
  static int count_colour(int colour) { return pixels_outside(0, -1, -1, 0, colour); }

  // How many pixels of the rectangle are not background.
  static int lit_pixels(int left, int top, int right, int bottom) {
    int count = 0;
    for (int y = bottom; y <= top; ++y) {
      for (int x = left; x <= right; ++x) count += pixel(x, y) != 0;
    }
    return count;
  }
};
