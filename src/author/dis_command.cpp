// dis FILE.DAT NAME | FILE.bin: a lesson or help member as lesson source,
// on standard output.
#include "author/author_io.h"
#include "author/lesson_disassembler.h"
#include "author/lesson_file_input.h"
#include "author/subcommands.h"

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
