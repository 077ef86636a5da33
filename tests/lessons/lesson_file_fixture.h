// What the tests of the lesson data file share: small files made byte by
// byte (a header, a directory, members), a fresh directory to put them in,
// the driver's file layer behind the callouts record with its opens and
// closes counted, and a few code trees.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "driver/file_layer.h"
#include "lessons/load_areas.h"
#include "platform/callouts.h"
#include "platform/dos_files.h"
#include "support/temp_directory.h"

namespace lesson_file_test {

using Bytes = std::vector<std::uint8_t>;

// The container's order of a 32-bit number: two little-endian words, the
// more significant first.
inline Bytes word_swapped(std::uint32_t value) {
  return {static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 24),
          static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8)};
}

inline void append(Bytes& to, const Bytes& bytes) { to.insert(to.end(), bytes.begin(), bytes.end()); }
inline Bytes operator+(Bytes a, const Bytes& b) {
  append(a, b);
  return a;
}

// A 16-byte directory entry.
inline Bytes directory_entry_bytes(const std::string& name, std::uint32_t offset, std::uint32_t size) {
  Bytes entry(8, 0);
  for (std::size_t i = 0; i < name.size() && i < 8; ++i) entry[i] = static_cast<std::uint8_t>(name[i]);
  append(entry, word_swapped(offset));
  append(entry, word_swapped(size));
  return entry;
}

struct Member {
  std::string name;
  Bytes bytes;
};

// A well-formed file: "VL" 01 00, the directory at 12 with its end entry,
// the members back to back after it.
inline Bytes lesson_file(const std::vector<Member>& members) {
  const std::uint32_t directory_size = 16 * static_cast<std::uint32_t>(members.size() + 1);
  Bytes file = {'V', 'L', 1, 0};
  append(file, word_swapped(12));
  append(file, word_swapped(directory_size));
  std::uint32_t offset = 12 + directory_size;
  for (const Member& m : members) {
    append(file, directory_entry_bytes(m.name, offset, static_cast<std::uint32_t>(m.bytes.size())));
    offset += static_cast<std::uint32_t>(m.bytes.size());
  }
  append(file, Bytes(16, 0));
  for (const Member& m : members) append(file, m.bytes);
  return file;
}

// Tree nodes: an internal node's children, a leaf's value.
inline Bytes node(int zero, int one) {
  return {static_cast<std::uint8_t>(zero >> 8), static_cast<std::uint8_t>(zero), static_cast<std::uint8_t>(one >> 8),
          static_cast<std::uint8_t>(one)};
}
inline Bytes leaf(std::uint8_t value) { return {0, 0, 0, value}; }
inline Bytes tree_of(std::initializer_list<Bytes> nodes) {
  Bytes tree;
  for (const Bytes& n : nodes) append(tree, n);
  return tree;
}

// A, B, C with the codes 0, 10, 11.
inline const Bytes AbcTree = tree_of({node(1, 2), leaf('A'), node(3, 4), leaf('B'), leaf('C')});
// "ABAC": N = 4, then 0 10 0 11 and two fill bits.
inline const Bytes Abac = {4, 0, 0x4C};

inline int FileOpens = 0;
inline int FileCloses = 0;
inline int counting_file_open(const char* name, int mode) {
  const int handle = file_open(name, mode);
  if (handle >= 0) ++FileOpens;
  return handle;
}
inline int counting_file_close(int handle) {
  ++FileCloses;
  return file_close(handle);
}
inline std::uint16_t recorded_dos_error() { return LastDosError; }

// A fresh directory holding the lesson data file LESSONS.DAT, reached
// through the file layer.
class LessonFileTest : public TempDirectoryTest {
 protected:
  static constexpr const char* FileName = "LESSONS.DAT";

  void SetUp() override {
    TempDirectoryTest::SetUp();
    reset_callouts();
    reset_disk_records();
    reset_host_file_calls();
    callouts.file_open = counting_file_open;
    callouts.file_close = counting_file_close;
    callouts.file_read = file_read;
    callouts.file_seek = file_seek;
    callouts.last_dos_error = recorded_dos_error;
    set_lesson_file_name(FileName);
    FileOpens = FileCloses = 0;
  }

  void TearDown() override {
    dos_close_all();
    reset_host_file_calls();
    reset_callouts();
    reset_disk_records();
    TempDirectoryTest::TearDown();
  }

  void write_lesson_file(const Bytes& bytes) {
    write_host_file(FileName, std::string(bytes.begin(), bytes.end()));
  }

  // Every file the loader opened it closed again.
  static void expect_closed() { EXPECT_EQ(FileOpens, FileCloses); }
};

}  // namespace lesson_file_test
