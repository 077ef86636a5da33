// Reading a lesson data file for a subcommand and finding a member in it.
#include "author/lesson_file_input.h"

#include "author/author_io.h"
#include "author/lesson_file_view.h"
#include "lessons/member_directory.h"
#include "lessons/member_loader.h"

// Loads a lesson data file once for a subcommand and answers questions about its members from that
// one copy. Reading fills the bytes first, then the findings, then an archive built from the bytes
// and a reader over that archive. The later lookups go through this reader, so they need a
// successful read before them.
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

bool decoded_member(const std::string& path, const char* name, std::vector<std::uint8_t>& bytes) {
  LessonFileInput input;
  if (!read_lesson_file(path, input)) return false;
  if (entry_for(input, name) < 0) return false;
  if (member_kind_of(name) != MemberKind::Compressed) {
    report(input.path + ": " + printable_name(name) + " is a " + member_kind_word(member_kind_of(name)) +
           " member, stored as it is (extract gives its bytes)");
    return false;
  }
  // Errors of single members do not stop the work here; the loader judges this member by its own
  // fault below.
  if (report_errors(input.findings, NoEntry)) return false;
  const LoadOutcome outcome = load_compressed_from(input.reader, name, decoding_destination());
  if (outcome.fault != LoadFault::None) {
    report(printable_name(name) + ": error: the loader refuses it: " + load_fault_text(outcome));
    return false;
  }
  // All decodes share one destination, so the result must be copied out before the next decode
  // overwrites it.
  const auto decoded = decoding_destination().first(static_cast<std::size_t>(outcome.value));
  bytes.assign(decoded.begin(), decoded.end());
  return true;
}
