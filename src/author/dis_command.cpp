// dis FILE.DAT NAME | FILE.bin: a lesson or help member as lesson source,
// on standard output.
#include <cstdio>

#include "author/author_io.h"
#include "author/lesson_disassembler.h"
#include "author/lesson_file_input.h"
#include "author/lesson_file_view.h"
#include "author/subcommands.h"
#include "lessons/member_loader.h"

namespace {

// The decoded bytes of member `name` of the lesson data file at `path`;
// false after the check's findings or the loader's reason.
bool decoded_member(const std::string& path, const char* name, std::vector<std::uint8_t>& bytes) {
  LessonFileInput input;
  if (!read_lesson_file(path, input)) return false;
  const int index = entry_for(input, name);
  if (index < 0) return false;
  if (member_kind_of(name) != MemberKind::Compressed) {
    report(input.path + ": " + printable_name(name) + " is a " + member_kind_word(member_kind_of(name)) +
           " member, not lesson code");
    return false;
  }
  if (report_errors(input.findings, NoEntry)) return false;
  const LoadOutcome outcome = load_compressed_from(input.reader, name, decoding_destination());
  if (outcome.fault != LoadFault::None) {
    report(printable_name(name) + ": error: the loader refuses it: " + load_fault_text(outcome));
    return false;
  }
  const auto decoded = decoding_destination().first(static_cast<std::size_t>(outcome.value));
  bytes.assign(decoded.begin(), decoded.end());
  return true;
}

}  // namespace

int run_dis(std::span<const std::string> arguments) {
  Invocation invocation;
  if (!read_invocation(arguments, {1, 2, false, false, false, false}, invocation)) return ExitUsage;
  std::vector<std::uint8_t> bytes;
  const bool read = invocation.words.size() == 2
                        ? decoded_member(invocation.words[0], invocation.words[1].c_str(), bytes)
                        : read_whole_file(invocation.words[0], bytes, LargestInputFile);
  if (!read) return ExitRefused;
  return write_output("", disassemble_lesson(bytes)) ? ExitDone : ExitRefused;
}
