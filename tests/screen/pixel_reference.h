// What the randomized comparisons of the screen tests share: random
// pictures and contexts from a fixed seed, and the check that an operation
// on whole bytes leaves the same frame buffer as its pixel-by-pixel
// reference.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <random>

#include "platform/bios.h"
#include "screen/frame_buffer.h"
#include "screen/graphics_context.h"

// A number within [low, high].
inline int draw_between(std::mt19937& random, int low, int high) {
  return std::uniform_int_distribution<int>(low, high)(random);
}

// A frame buffer of random bytes.
inline void fill_randomly(std::mt19937& random, std::uint8_t* frame) {
  for (int i = 0; i < FrameBufferSize; ++i) frame[i] = static_cast<std::uint8_t>(random());
}

// A full-screen context with a random clip rectangle, colours and write
// mode.
inline GraphicsContext random_context(std::mt19937& random) {
  GraphicsContext context = full_screen_context();
  set_clip(context, draw_between(random, 0, 200), draw_between(random, 100, 199), draw_between(random, 100, 319),
           draw_between(random, 0, 100));
  set_foreground(context, draw_between(random, 0, 3));
  set_background(context, draw_between(random, 0, 3));
  set_write_mode(context, draw_between(random, 0, 3));
  return context;
}

// Puts a random picture on the display, runs `by_pixels` on a copy of it
// and `byte_wise` on the display itself, and says where the two frame
// buffers first differ.
template <typename ByteWise, typename ByPixels>
::testing::AssertionResult draw_the_same(std::mt19937& random, ByteWise byte_wise, ByPixels by_pixels) {
  fill_randomly(random, CgaMemory.data());
  std::array<std::uint8_t, FrameBufferSize> expected;
  std::memcpy(expected.data(), CgaMemory.data(), FrameBufferSize);
  set_drawing_target(expected.data());
  by_pixels();
  reset_drawing_target();
  byte_wise();
  for (int at = 0; at < FrameBufferSize; ++at) {
    if (CgaMemory[at] != expected[at]) {
      return ::testing::AssertionFailure() << "frame byte " << at << " is " << int{CgaMemory[at]}
                                           << ", the pixels say " << int{expected[at]};
    }
  }
  return ::testing::AssertionSuccess();
}
