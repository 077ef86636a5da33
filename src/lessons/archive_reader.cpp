// The readers over memory and over the file layer.
#include "lessons/archive_reader.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "lessons/load_areas.h"
#include "platform/callouts.h"

namespace {

constexpr int ReadOnly = 0;
constexpr int FromStart = 0;
// DOS's "General failure".
constexpr int GeneralFailure = 31;

bool memory_seek(void* source, std::uint32_t offset) {
  static_cast<MemoryArchive*>(source)->position = offset;
  return true;
}

int memory_read(void* source, std::uint8_t* into, int count) {
  MemoryArchive& archive = *static_cast<MemoryArchive*>(source);
  if (count <= 0 || archive.position >= archive.bytes.size()) return 0;
  const std::size_t left = archive.bytes.size() - archive.position;
  const int taken = static_cast<int>(std::min<std::size_t>(left, static_cast<std::size_t>(count)));
  std::memcpy(into, archive.bytes.data() + archive.position, static_cast<std::size_t>(taken));
  archive.position += static_cast<std::uint32_t>(taken);
  return taken;
}

// Offsets of 2^31 and more cannot be given to the signed seek; no file of
// the system reaches them, so they hold no bytes.
bool file_seek_to(void* source, std::uint32_t offset) {
  OpenLessonFile& file = *static_cast<OpenLessonFile*>(source);
  file.beyond_seek = offset > static_cast<std::uint32_t>(INT32_MAX);
  if (file.beyond_seek) return true;
  return callouts.file_seek(file.handle, static_cast<std::int32_t>(offset), FromStart) >= 0;
}

// The file layer may answer a read in parts; this reads on until the count
// is reached or the file ends.
int file_read_from(void* source, std::uint8_t* into, int count) {
  OpenLessonFile& file = *static_cast<OpenLessonFile*>(source);
  if (file.beyond_seek) return 0;
  int total = 0;
  while (total < count) {
    const int got = callouts.file_read(file.handle, into + total, count - total);
    if (got < 0) return -1;
    if (got == 0) break;
    total += got;
  }
  return total;
}

}  // namespace

ArchiveReader memory_archive_reader(MemoryArchive& archive) { return {&archive, memory_seek, memory_read}; }

bool open_lesson_file(OpenLessonFile& file) {
  file.handle = callouts.file_open(lesson_file_name(), ReadOnly);
  file.beyond_seek = false;
  return file.handle >= 0;
}

void close_lesson_file(OpenLessonFile& file) {
  if (file.handle >= 0) callouts.file_close(file.handle);
  file.handle = -1;
}

ArchiveReader lesson_file_reader(OpenLessonFile& file) { return {&file, file_seek_to, file_read_from}; }

int read_at(const ArchiveReader& reader, std::uint32_t offset, std::span<std::uint8_t> into) {
  if (!reader.seek(reader.source, offset)) return -1;
  return reader.read(reader.source, into.data(), static_cast<int>(into.size()));
}

int dos_failure_number() {
  const int number = callouts.last_dos_error();
  return number != 0 ? number : GeneralFailure;
}
