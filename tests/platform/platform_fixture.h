// What the platform tests share: a fixture that puts the stand-in PC back as
// the process started, a scratch directory, and small file helpers.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/callouts.h"
#include "platform/frontend.h"
#include "platform/options.h"

// A scratch directory made for one test and removed after it.
struct ScratchDirectory {
  std::filesystem::path path;

  ScratchDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "velmar-platform-XXXXXX").string();
    if (!mkdtemp(pattern.data())) ADD_FAILURE() << "cannot make a scratch directory";
    path = pattern;
  }
  ~ScratchDirectory() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
  std::string file(const std::string& name) const { return (path / name).string(); }
};

inline std::string read_whole_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream contents;
  contents << in.rdbuf();
  return contents.str();
}

inline void write_whole_file(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

class PlatformTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform_options = PlatformOptions{};
    reset_callouts();
    reset_platform();
  }
  void TearDown() override {
    reset_platform();
    platform_options = PlatformOptions{};
  }
};
