// asm FILE.les [-o FILE.bin]: lesson source assembled into the member's
// decoded bytes; nothing is written when the source has an error.
#include "author/author_io.h"
#include "author/lesson_assembler.h"
#include "author/subcommands.h"

bool assemble_lesson_file(const std::string& path, CodeBytes& bytes) {
  std::vector<std::uint8_t> source;
  if (!read_whole_file(path, source, LargestInputFile)) return false;
  const Assembly assembly =
      assemble_lesson(std::string_view(reinterpret_cast<const char*>(source.data()), source.size()),
                      assembly_options_for(path));
  for (const LessonSourceError& error : assembly.errors) report(lesson_source_error_line(path, error));
  if (!assembly.errors.empty()) return false;
  bytes = assembly.bytes;
  return true;
}

int run_asm(std::span<const std::string> arguments) {
  Invocation invocation;
  if (!read_invocation(arguments, {1, 1, true, false, false, false}, invocation)) return ExitUsage;
  CodeBytes bytes;
  if (!assemble_lesson_file(invocation.words[0], bytes)) return ExitRefused;
  return write_output(invocation.output, bytes) ? ExitDone : ExitRefused;
}
