// The two fixed memory areas that loads from the lesson data file use, and
// the name of that file as the driver handed it down at start-up.
//
// WindowBuffer is also the window memory of the screen layer (the saved
// screen and off-screen composition): no load may run while a composition
// is open.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

inline constexpr int WindowBufferSize = 16384;
inline constexpr int LessonSegmentSize = 65536;

// Where a load puts its bytes in WindowBuffer: the shared code tree first,
// the compressed member after it, up to the end of the buffer.
inline constexpr int TreeAreaStart = 0;
inline constexpr int TreeAreaSize = 2100;
inline constexpr int MemberAreaStart = TreeAreaStart + TreeAreaSize;
inline constexpr int MemberAreaSize = WindowBufferSize - MemberAreaStart;

// A help page is at most HelpLimit bytes, compressed and decoded, because
// the help viewer keeps the first HelpLimit bytes of the lesson aside while
// the page runs.
inline constexpr int HelpLimit = 5000;

// Save area for the whole graphics screen and load buffer of members.
extern std::array<std::uint8_t, WindowBufferSize> WindowBuffer;
// Decoded bytes of the current lesson member.
extern std::array<std::uint8_t, LessonSegmentSize> LessonSegment;
// How many of them the member holds (its decoded length N): the lesson
// loader sets it, the help viewer swaps it with the bytes it puts aside,
// and the lesson interpreter reads nothing at or past it.
extern int LessonLength;

// The parts of WindowBuffer that hold the tree and the compressed member.
std::span<std::uint8_t> tree_area();
std::span<std::uint8_t> member_area();

// The lesson data file's name (DatArchive), set once at start-up.
void set_lesson_file_name(std::string_view name);
const char* lesson_file_name();
