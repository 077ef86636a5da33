// decode FILE.DAT NAME [-o OUT]: a compressed member decoded as the lesson
// loader decodes it, or the loader's reason for refusing it.
#include "author/author_io.h"
#include "author/lesson_file_input.h"
#include "author/lesson_file_view.h"
#include "author/subcommands.h"
#include "lessons/member_loader.h"

int run_decode(std::span<const std::string> arguments) {
  Invocation invocation;
  if (!read_invocation(arguments, {2, 2, true, false, false, false}, invocation)) return ExitUsage;
  LessonFileInput input;
  if (!read_lesson_file(invocation.words[0], input)) return ExitRefused;
  const char* name = invocation.words[1].c_str();
  const int index = entry_for(input, name);
  if (index < 0) return ExitRefused;
  if (member_kind_of(name) != MemberKind::Compressed) {
    report(input.path + ": " + printable_name(name) + " is a " + member_kind_word(member_kind_of(name)) +
           " member, stored as it is (extract gives its bytes)");
    return ExitRefused;
  }
  if (report_errors(input.findings, NoEntry)) return ExitRefused;
  const LoadOutcome outcome = load_compressed_from(input.reader, name, decoding_destination());
  if (outcome.fault != LoadFault::None) {
    report(printable_name(name) + ": error: the loader refuses it: " + load_fault_text(outcome));
    return ExitRefused;
  }
  return write_output(invocation.output, decoding_destination().first(static_cast<std::size_t>(outcome.value)))
             ? ExitDone
             : ExitRefused;
}
