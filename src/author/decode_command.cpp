// decode FILE.DAT NAME [-o OUT]: a compressed member decoded as the lesson
// loader decodes it, or the loader's reason for refusing it.
#include "author/author_io.h"
#include "author/lesson_file_input.h"
#include "author/subcommands.h"

int run_decode(std::span<const std::string> arguments) {
  Invocation invocation;
  if (!read_invocation(arguments, {2, 2, true, false, false, false}, invocation)) return ExitUsage;
  std::vector<std::uint8_t> bytes;
  if (!decoded_member(invocation.words[0], invocation.words[1].c_str(), bytes)) return ExitRefused;
  return write_output(invocation.output, bytes) ? ExitDone : ExitRefused;
}
