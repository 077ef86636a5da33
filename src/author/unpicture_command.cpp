// unpicture FILE.DAT NAME | MEMBER.bin: the list as picture source.
#include <string_view>

#include "author/author_io.h"
#include "author/picture_inputs.h"
#include "author/picture_listing.h"
#include "author/subcommands.h"

// Reads a picture's bytes, turns them into source text and writes that to the chosen output; bad
// arguments end in ExitUsage, a failed read or write in ExitRefused.
int run_unpicture(std::span<const std::string> arguments) {
  Invocation invocation;
  if (!read_invocation(arguments, {1, 2, true, false, false, false}, invocation)) return ExitUsage;
  std::vector<std::uint8_t> list;
  // Any count but two takes the member-file branch, which uses words[0], so at least one word must
  // have passed read_invocation.
  const bool read = invocation.words.size() == 2
                        ? read_picture_from_lesson_file(invocation.words[0], invocation.words[1].c_str(), list)
                        : read_picture_member_file(invocation.words[0], list);
  // Leaving here keeps a failed read from reaching write_output.
  if (!read) return ExitRefused;
  const std::string source = list_picture_source(list);
  return write_output(invocation.output, source)
             ? ExitDone
             : ExitRefused;
}
