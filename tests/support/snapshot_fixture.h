// A test fixture for runs of the built program whose key scripts leave
// {snap} pictures in the test's own directory: each picture read back as a
// frame, and text looked for on it.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "support/frame_probe.h"
#include "support/temp_directory.h"

using Frame = std::vector<std::uint8_t>;

class SnapshotTest : public TempDirectoryTest {
 protected:
  // The screen of the snapshot `name`; an empty screen when it cannot be
  // read (the failure is recorded).
  Frame snapshot(const std::string& name) {
    Frame frame;
    EXPECT_TRUE(frame_from_png(root + "/" + name + ".png", frame)) << name;
    if (frame.size() != 16384) frame.assign(16384, 0);
    return frame;
  }

  static bool shows(const Frame& frame, const std::string& text, int colour = 3) {
    return !find_text(frame.data(), text, colour).empty();
  }
};
