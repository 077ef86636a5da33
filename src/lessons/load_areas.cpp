// The load areas and the lesson data file's name.
#include "lessons/load_areas.h"

// Fixed storage for loads, plus the data file's name; tree_area and member_area are views into
// WindowBuffer, so a later load overwrites what they show.
std::array<std::uint8_t, WindowBufferSize> WindowBuffer;
std::array<std::uint8_t, LessonSegmentSize> LessonSegment;
int LessonLength = 0;

namespace {

std::string LessonFileName;

}  // namespace

std::span<std::uint8_t> tree_area() { return std::span<std::uint8_t>(WindowBuffer).subspan(TreeAreaStart, TreeAreaSize); }

std::span<std::uint8_t> member_area() {
  return std::span<std::uint8_t>(WindowBuffer).subspan(MemberAreaStart, MemberAreaSize);
}

void set_lesson_file_name(std::string_view name) { LessonFileName = name; }

// Valid only until set_lesson_file_name runs again.
const char* lesson_file_name() { return LessonFileName.c_str(); }
