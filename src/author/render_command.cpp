// render FILE.DAT NAME | SRC.pic | SRC.png -o OUT.png [--blue]: the
// picture drawn as the system draws it, as a PNG of the screen.
#include "author/author_io.h"
#include "author/picture_inputs.h"
#include "author/picture_render.h"
#include "author/subcommands.h"

namespace {

bool write_image(const std::string& path, const void* image) {
  return write_png(path, *static_cast<const RgbImage*>(image));
}

}  // namespace

int run_render(std::span<const std::string> arguments) {
  Invocation invocation;
  if (!read_invocation(arguments, {1, 2, true, true, false, true}, invocation)) return ExitUsage;
  std::vector<std::uint8_t> list;
  const bool read = invocation.words.size() == 2
                        ? read_picture_from_lesson_file(invocation.words[0], invocation.words[1].c_str(), list)
                        : compile_picture_input(invocation.words[0], 0, list);
  if (!read) return ExitRefused;
  const RgbImage image = render_picture(list, invocation.blue);
  return write_output_with(invocation.output, write_image, &image) ? ExitDone : ExitRefused;
}
