// check FILE.DAT: one line per finding on standard output.
#include <cstdio>

#include "author/author_io.h"
#include "author/lesson_file_input.h"
#include "author/subcommands.h"

int run_check(std::span<const std::string> arguments) {
  Invocation invocation;
  if (!read_invocation(arguments, {1, 1, false, false, false, false}, invocation)) return ExitUsage;
  LessonFileInput input;
  if (!read_lesson_file(invocation.words[0], input)) return ExitRefused;
  for (const Finding& finding : input.findings) std::printf("%s\n", finding_line(finding).c_str());
  std::fflush(stdout);
  return has_errors(input.findings) ? ExitRefused : ExitDone;
}
