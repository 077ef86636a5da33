// A lesson data file read whole for a subcommand, with its check done.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "author/lesson_file_check.h"
#include "lessons/archive_reader.h"

struct LessonFileInput {
  std::string path;
  std::vector<std::uint8_t> bytes;
  Findings findings;
  MemoryArchive archive;
  ArchiveReader reader;
};

// Reads and checks the file; false with a message when it cannot be read.
bool read_lesson_file(const std::string& path, LessonFileInput& input);

// The index of the directory entry that `name` finds, as find_member finds
// it; -1 with a message (the container's errors, or that no member has the
// name) when none does.
int entry_for(LessonFileInput& input, const char* name);

// The decoded bytes of compressed member `name` of the lesson data file at
// `path`, as the lesson loader decodes them; false after a message (the
// file cannot be read, the member is missing or is no compressed member,
// the container's errors, the loader's reason for refusing it).
bool decoded_member(const std::string& path, const char* name, std::vector<std::uint8_t>& bytes);
