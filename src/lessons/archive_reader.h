// The small reader that every look into a lesson data file goes through:
// the file layer while the system runs, bytes in memory for the authoring
// tool and the tests. Positions are unsigned 32-bit offsets from the start;
// a position at or past the end holds no bytes (reads give 0), which is not
// a failure.
#pragma once

#include <cstdint>
#include <span>

struct ArchiveReader {
  void* source;
  // Moves to `offset`; false when the move failed (a DOS error).
  bool (*seek)(void* source, std::uint32_t offset);
  // Reads up to `count` bytes at the position and moves past them; answers
  // how many were read (fewer only at the end), -1 on a DOS error.
  int (*read)(void* source, std::uint8_t* into, int count);
};

// Bytes in memory as a lesson data file.
struct MemoryArchive {
  std::span<const std::uint8_t> bytes;
  std::uint32_t position = 0;
};
ArchiveReader memory_archive_reader(MemoryArchive& archive);

// The lesson data file opened through the file layer (callouts record).
struct OpenLessonFile {
  int handle = -1;
  // The position lies beyond what the file layer's signed seek can reach,
  // so beyond any end: reads give nothing.
  bool beyond_seek = false;
};
// Opens the file named at start-up for reading; false with LastDosError
// set when it cannot be opened.
bool open_lesson_file(OpenLessonFile& file);
void close_lesson_file(OpenLessonFile& file);
ArchiveReader lesson_file_reader(OpenLessonFile& file);

// Moves to `offset` and reads `into.size()` bytes or up to the end; answers
// how many were read, -1 when the seek or a read failed.
int read_at(const ArchiveReader& reader, std::uint32_t offset, std::span<std::uint8_t> into);

// LastDosError for a failure of the file layer, never 0: a failure that
// recorded no number is reported as DOS's general failure.
int dos_failure_number();
