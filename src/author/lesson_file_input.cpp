// Reading a lesson data file for a subcommand and finding a member in it.
#include "author/lesson_file_input.h"

#include "author/author_io.h"
#include "author/lesson_file_view.h"
#include "lessons/member_directory.h"

bool read_lesson_file(const std::string& path, LessonFileInput& input) {
  input.path = path;
  if (!read_whole_file(path, input.bytes, LargestInputFile)) return false;
  input.findings = check_lesson_file(input.bytes);
  input.archive = MemoryArchive{input.bytes};
  input.reader = memory_archive_reader(input.archive);
  return true;
}

int entry_for(LessonFileInput& input, const char* name) {
  const DirectoryRead directory = read_directory(input.reader);
  const int index = first_matching_entry(directory_entries(directory).count, name);
  if (index < 0) {
    if (!report_errors(input.findings, NoEntry)) report(input.path + ": no member " + printable_name(name));
  }
  return index;
}
