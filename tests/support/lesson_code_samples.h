// What the randomized tests of lesson code share: a bound on a run's time,
// random bytes that often begin well as lesson code, and the decoded
// lesson and help members of the test courses the build makes.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "lessons/archive_reader.h"
#include "lessons/load_areas.h"
#include "lessons/member_directory.h"
#include "lessons/member_loader.h"

namespace lesson_code_samples {

// A bound on each randomized run, so that the sanitizer build stays quick.
struct TimeBound {
  std::chrono::steady_clock::time_point end;
  explicit TimeBound(int seconds) : end(std::chrono::steady_clock::now() + std::chrono::seconds(seconds)) {}
  bool over() const { return std::chrono::steady_clock::now() > end; }
};

// Bytes that begin well often: opcodes and leading expression bytes that
// mean something, page-tree and table bytes, and any byte now and then.
inline std::vector<std::uint8_t> random_code(std::mt19937& random, std::size_t length) {
  constexpr std::uint8_t common[] = {0x6A, 0x84, 0x7A, 0x40, 0x25, 0x3C, 0x3B, 0x1C, 0x88, 0x59, 0x2D, 0x52, 0x4C, 0x10,
                                     0x01, 0xFC, 0xFD, 0xEA, 0xD1, 0x7B, 0x00, 0x5F, 0x12, 0x09, 0x21, 0x1D, 0x53, 0x8B,
                                     0x47, 0x19, 0x2B, 0x1E, 0x7D, 0x35, 0x70, 0x3D, 0x89, 0x6B, 0x20};
  std::vector<std::uint8_t> bytes(length);
  for (std::uint8_t& b : bytes) b = random() % 4 ? common[random() % std::size(common)] : static_cast<std::uint8_t>(random());
  return bytes;
}

// The decoded bytes of the compressed members of the built test courses,
// each with its course and name.
struct CourseMember {
  std::string where;
  std::vector<std::uint8_t> bytes;
};

inline std::vector<CourseMember> course_members() {
  namespace fs = std::filesystem;
  std::vector<CourseMember> members;
  for (const fs::directory_entry& course : fs::directory_iterator(VELMAR_TEST_COURSES)) {
    if (course.path().extension() != ".dat") continue;
    std::vector<std::uint8_t> file;
    FILE* in = std::fopen(course.path().c_str(), "rb");
    if (!in) continue;
    for (int c; (c = std::fgetc(in)) != EOF;) file.push_back(static_cast<std::uint8_t>(c));
    std::fclose(in);
    MemoryArchive archive{file};
    const ArchiveReader reader = memory_archive_reader(archive);
    const DirectoryRead directory = read_directory(reader);
    for (int i = 0; i < directory_entries(directory).count; ++i) {
      char name[9] = {};
      std::copy_n(reinterpret_cast<const char*>(directory_entry(i)), 8, name);
      const std::string member(name);
      if (member == "huffman" || member == "contents" || member == "title" || member == "STOPSIGN") continue;
      std::vector<std::uint8_t> decoded(LessonSegmentSize);
      const LoadOutcome outcome = load_compressed_from(reader, name, decoded);
      if (outcome.fault != LoadFault::None) continue;
      decoded.resize(static_cast<std::size_t>(outcome.value));
      members.push_back({course.path().filename().string() + " " + member, std::move(decoded)});
    }
  }
  return members;
}

}  // namespace lesson_code_samples
