// picture SRC.pic|SRC.png [-o OUT]: the picture member's bytes.
#include "author/author_io.h"
#include "author/picture_inputs.h"
#include "author/subcommands.h"
#include "lessons/picture_list.h"

// Compiles one picture source or image into a display list within PictureListLimit and writes it
// behind its length; when compiling fails, no output is written.
int run_picture(std::span<const std::string> arguments) {
  Invocation invocation;
  if (!read_invocation(arguments, {1, 1, true, false, false, false}, invocation)) return ExitUsage;
  std::vector<std::uint8_t> list;
  if (!compile_picture_input(invocation.words[0], PictureListLimit, list)) return ExitRefused;
  return write_output(invocation.output, picture_member_bytes(list)) ? ExitDone : ExitRefused;
}
