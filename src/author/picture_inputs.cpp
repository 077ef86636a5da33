// Reading and compiling the inputs of the picture subcommands.
#include "author/picture_inputs.h"

#include <algorithm>

#include "author/author_io.h"
#include "author/lesson_file_input.h"
#include "author/lesson_file_view.h"
#include "author/picture_source.h"
#include "author/png_import.h"
#include "lessons/picture_list.h"
#include "lessons/pictures.h"

namespace {

// Reports a compilation's errors; answers whether there were none.
bool compiled_cleanly(const std::string& path, const CompiledPicture& compiled) {
  // Each error gets its own line, so one run shows all that must be corrected.
  for (const PictureSourceError& error : compiled.errors) report(source_error_line(path, error));
  return compiled.errors.empty();
}

}  // namespace

// `list` is replaced only after a compilation without errors; on failure it keeps what the caller
// had in it.
bool compile_picture_file(const std::string& path, int limit, std::vector<std::uint8_t>& list) {
  std::vector<std::uint8_t> source;
  if (!read_whole_file(path, source, LargestInputFile)) return false;
  CompiledPicture compiled =
      compile_picture_source(std::string_view(reinterpret_cast<const char*>(source.data()), source.size()), limit);
  if (!compiled_cleanly(path, compiled)) return false;
  list = std::move(compiled.list);
  return true;
}

bool compile_picture_image(const std::string& path, int x, int y, int limit, std::vector<std::uint8_t>& list) {
  std::string source;
  // The image becomes source text first, so it passes through the same compiler and the same limit
  // as a written picture.
  if (!import_png(path, x, y, source)) return false;
  CompiledPicture compiled = compile_picture_source(source, limit);
  if (!compiled_cleanly(path, compiled)) return false;
  list = std::move(compiled.list);
  return true;
}

bool compile_picture_input(const std::string& path, int limit, std::vector<std::uint8_t>& list) {
  if (has_extension(path, ".pic")) return compile_picture_file(path, limit, list);
  // The command line gives no position on this path, so the image is placed at (0, 199).
  if (has_extension(path, ".png")) return compile_picture_image(path, 0, 199, limit, list);
  report(path + ": neither picture source (.pic) nor an image (.png)");
  return false;
}

bool read_picture_member_file(const std::string& path, std::vector<std::uint8_t>& list) {
  std::vector<std::uint8_t> bytes;
  if (!read_whole_file(path, bytes, LargestInputFile)) return false;
  // A file too short for the length prefix counts as length 0 and then fails the size test below,
  // so the prefix is not read past the end.
  const int length = bytes.size() >= PictureLengthSize ? picture_list_length(bytes.data()) : 0;
  if (bytes.size() < static_cast<std::size_t>(PictureLengthSize + length)) {
    report(path + text_of(": %zu bytes, fewer than a picture member's length and the %d bytes it says", bytes.size(),
                          length));
    return false;
  }
  // Bytes after the stated length are dropped: with a two-byte prefix saying 5, a file of 10 bytes
  // gives list bytes 2 to 6.
  list.assign(bytes.begin() + PictureLengthSize, bytes.begin() + PictureLengthSize + length);
  return true;
}

// Goes from the container inward: file, entry, kind, the check's errors, then the member itself.
// Each step relies on the one before, and `list` changes only at the end.
bool read_picture_from_lesson_file(const std::string& path, const char* name, std::vector<std::uint8_t>& list) {
  LessonFileInput input;
  if (!read_lesson_file(path, input)) return false;
  const int index = entry_for(input, name);
  if (index < 0) return false;
  if (member_kind_of(name) != MemberKind::Picture) {
    report(path + ": " + printable_name(name) + " is a " + member_kind_word(member_kind_of(name)) +
           " member, not a picture");
    return false;
  }
  // Only the header, the directory and this entry count; errors in other members do not keep this
  // picture from being read.
  if (report_errors(input.findings, index)) return false;
  // The buffer has the largest size a picture list may have; `length` then tells how much of it
  // was filled.
  std::vector<std::uint8_t> buffer(PictureListLimit);
  int failure = 0;
  const int length = read_picture_member(input.reader, name, buffer, failure);
  if (length < 0) {
    report(path + text_of(": %s cannot be read as a picture (%d)", printable_name(name).c_str(), failure));
    return false;
  }
  list.assign(buffer.begin(), buffer.begin() + length);
  return true;
}

std::vector<std::uint8_t> picture_member_bytes(const std::vector<std::uint8_t>& list) {
  std::vector<std::uint8_t> member(PictureLengthSize + list.size());
  // A list of 300 bytes gets the prefix 01 2C. The prefix has sixteen bits, so the list must not
  // be longer than 65535 bytes.
  member[0] = static_cast<std::uint8_t>(list.size() >> 8);
  member[1] = static_cast<std::uint8_t>(list.size());
  std::copy(list.begin(), list.end(), member.begin() + PictureLengthSize);
  return member;
}
