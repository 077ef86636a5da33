// extract FILE.DAT NAME [-o OUT]: a member's bytes as stored, whatever the
// check says of them, so that a damaged member can be looked at.
#include "author/author_io.h"
#include "author/lesson_file_input.h"
#include "author/lesson_file_view.h"
#include "author/subcommands.h"
#include "lessons/member_directory.h"

int run_extract(std::span<const std::string> arguments) {
  Invocation invocation;
  if (!read_invocation(arguments, {2, 2, true, false, false, false}, invocation)) return ExitUsage;
  LessonFileInput input;
  if (!read_lesson_file(invocation.words[0], input)) return ExitRefused;
  const int index = entry_for(input, invocation.words[1].c_str());
  if (index < 0) return ExitRefused;
  if (report_errors(input.findings, NoEntry)) return ExitRefused;
  const std::uint8_t* entry = directory_entry(index);
  const std::span<const std::uint8_t> stored = bytes_at(input.bytes, entry_offset(entry), entry_size(entry));
  if (stored.size() < entry_size(entry)) {
    // The member's other findings do not keep its bytes from being given.
    report(printable_name(member_name_of(entry).text.data()) +
           text_of(": error: the file holds %zu of its %d bytes", stored.size(), entry_size(entry)));
    return ExitRefused;
  }
  return write_output(invocation.output, stored) ? ExitDone : ExitRefused;
}
