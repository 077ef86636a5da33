// dis FILE.DAT NAME | FILE.bin: a lesson or help member as lesson source,
// or the course table "contents" as course table source, on standard
// output.
#include "author/author_io.h"
#include "author/course_table_source.h"
#include "author/lesson_disassembler.h"
#include "author/lesson_file_input.h"
#include "author/lesson_file_view.h"
#include "author/subcommands.h"
#include "lessons/member_directory.h"

namespace {

// The course table of the lesson data file at `path` as the source that
// compiles to it; false after the check's errors or the reason.
bool course_table_text(const std::string& path, const char* name, std::string& text) {
  LessonFileInput input;
  if (!read_lesson_file(path, input)) return false;
  const int index = entry_for(input, name);
  if (index < 0 || report_errors(input.findings, NoEntry)) return false;
  const std::uint8_t* entry = directory_entry(index);
  const std::span<const std::uint8_t> stored = bytes_at(input.bytes, entry_offset(entry), entry_size(entry));
  if (stored.size() != ContentsSize) {
    report(printable_name(name) + text_of(": error: %zu bytes; the course table is exactly %d", stored.size(),
                                          ContentsSize));
    return false;
  }
  text = print_course_table(stored.first<ContentsSize>());
  return true;
}

}  // namespace

int run_dis(std::span<const std::string> arguments) {
  Invocation invocation;
  if (!read_invocation(arguments, {1, 2, false, false, false, false}, invocation)) return ExitUsage;
  if (invocation.words.size() == 2 && member_kind_of(invocation.words[1].c_str()) == MemberKind::Table) {
    std::string text;
    if (!course_table_text(invocation.words[0], invocation.words[1].c_str(), text)) return ExitRefused;
    return write_output("", text) ? ExitDone : ExitRefused;
  }
  std::vector<std::uint8_t> bytes;
  const bool read = invocation.words.size() == 2
                        ? decoded_member(invocation.words[0], invocation.words[1].c_str(), bytes)
                        : read_whole_file(invocation.words[0], bytes, LargestInputFile);
  if (!read) return ExitRefused;
  return write_output("", disassemble_lesson(bytes)) ? ExitDone : ExitRefused;
}
