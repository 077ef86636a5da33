// A test fixture whose tests run in a fresh directory of their own: it is
// made under /tmp and entered before the test, and left and removed with
// all it holds afterwards, with helpers to put files into it and read
// them back.
#pragma once

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// The whole of the file at `path`; empty when it is missing.
inline std::string whole_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream all;
  all << in.rdbuf();
  return all.str();
}

// The names of the entries of the directory at `path` (not . and ..),
// sorted; none when it cannot be read.
inline std::vector<std::string> names_in_directory(const std::string& path) {
  std::vector<std::string> names;
  if (DIR* dir = opendir(path.c_str())) {
    while (const dirent* entry = readdir(dir)) {
      const std::string name = entry->d_name;
      if (name != "." && name != "..") names.push_back(name);
    }
    closedir(dir);
  }
  std::sort(names.begin(), names.end());
  return names;
}

class TempDirectoryTest : public ::testing::Test {
 protected:
  // Makes the fresh directory and makes it the current one.
  void SetUp() override {
    char pattern[] = "/tmp/velmar-test-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root = pattern;
    char here[PATH_MAX];
    ASSERT_NE(getcwd(here, sizeof here), nullptr);
    previous = here;
    ASSERT_EQ(chdir(root.c_str()), 0);
  }

  // Goes back to the directory that was current and removes the fresh one.
  void TearDown() override {
    ASSERT_EQ(chdir(previous.c_str()), 0);
    ASSERT_EQ(std::system(("rm -rf '" + root + "'").c_str()), 0);
  }

  // Writes `text` as the whole of the file at `path` inside the directory.
  void write_host_file(const std::string& path, const std::string& text) {
    std::ofstream(root + "/" + path, std::ios::binary) << text;
  }

  // The whole of the file at `path` inside the directory; empty when missing.
  std::string read_host_file(const std::string& path) { return whole_file(root + "/" + path); }

  // Makes the directory `path` inside the directory.
  void make_directory(const std::string& path) { ASSERT_EQ(mkdir((root + "/" + path).c_str(), 0755), 0); }

  std::string root;      // the fresh directory
  std::string previous;  // the directory that was current before it
};
