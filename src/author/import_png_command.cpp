// import-png IMAGE.png [--at=X,Y] [-o OUT.pic]: the image as picture source.
#include "author/author_io.h"
#include "author/png_import.h"
#include "author/subcommands.h"

// Reads one image path with an optional position and output name, converts the image to picture
// source text and writes it; a failed conversion or write answers ExitRefused.
int run_import_png(std::span<const std::string> arguments) {
  Invocation invocation;
  if (!read_invocation(arguments, {1, 1, true, false, true, false}, invocation)) return ExitUsage;
  std::string source;
  if (!import_png(invocation.words[0], invocation.at_x, invocation.at_y, source)) return ExitRefused;
  return write_output(invocation.output, source)
             ? ExitDone
             : ExitRefused;
}
