// The course directory that `build` reads:
//   contents.bin               "contents", stored as it is (1753 bytes)
//   contents.txt               course table source, compiled into "contents"
//   lessons/NAME.bin, .les     lesson byte code or lesson source, stored
//                              compressed as NAME
//   help/NAME.bin, .les        help pages: as lessons, within the help limits
//   pictures/NAME.pic|png|bin  picture source, 4-colour image, or member bytes
// NAME is 1 to 8 letters, digits or _, kept in its case and different
// case-blind across the course. In pictures/, "title" and "STOPSIGN" (any
// case) become members; other pictures are compiled and checked only.
// A course has at most one of contents.bin and contents.txt.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum class SourceKind : std::uint8_t {
  Contents,
  ContentsSource,
  Lesson,
  Help,
  PictureSource,
  PictureImage,
  PictureMember
};

struct CourseSource {
  SourceKind kind;
  std::string name;  // the member's name, kept in its case
  std::string path;  // the file, as messages name it
  bool stored;       // becomes a member of the lesson data file
};

// Finds the course's sources, in name order; false after one message per
// broken rule.
bool scan_course_directory(const std::string& directory, std::vector<CourseSource>& sources);

// The name upper-cased (a-z only), as the directory compares names.
std::string upper_cased_name(const std::string& name);
