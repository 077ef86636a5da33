// list FILE.DAT: one line per directory entry, NAME KIND OFFSET SIZE DETAIL.
#include <cstdio>

#include "author/author_io.h"
#include "author/lesson_file_input.h"
#include "author/lesson_file_view.h"
#include "author/subcommands.h"
#include "lessons/course_table.h"
#include "lessons/huffman_decode.h"
#include "lessons/member_directory.h"
#include "lessons/picture_list.h"

namespace {

// The entry's detail: nodes, activities, L or N; "?" when its bytes cannot
// be read.
std::string member_detail(std::span<const std::uint8_t> file, MemberKind kind, std::uint32_t offset, int size) {
  // Shorter than `size` when the member runs past the end of the file; only tree details insist on
  // the whole of it.
  const std::span<const std::uint8_t> held = bytes_at(file, offset, static_cast<std::size_t>(size));
  const bool whole = static_cast<int>(held.size()) == size;
  switch (kind) {
    case MemberKind::Tree:
      return whole && size <= TreeAreaSize ? std::to_string(size / TreeNodeSize) : "?";
    case MemberKind::Table: {
      // The table is looked at over its fixed size, whatever size the entry gives, because the
      // search for its end needs all of it.
      const std::span<const std::uint8_t> table = bytes_at(file, offset, ContentsSize);
      const int activities = table.size() == ContentsSize ? activities_before_end(table) : -1;
      return activities >= 0 ? std::to_string(activities) : "?";
    }
    case MemberKind::Picture:
      // The length prefix is enough here: the number is what the member claims, even when the file
      // cuts its list short.
      return held.size() >= PictureLengthSize ? std::to_string(picture_list_length(held.data())) : "?";
    case MemberKind::Compressed:
      break;
  }
  return held.size() >= CompressedLengthSize ? std::to_string(compressed_length(held.data())) : "?";
}

}  // namespace

// Lists whatever entries can be reached, even in a file with errors. The findings come after the
// listing and alone decide between ExitRefused and ExitDone once the file has been read.
int run_list(std::span<const std::string> arguments) {
  Invocation invocation;
  if (!read_invocation(arguments, {1, 1, false, false, false, false}, invocation)) return ExitUsage;
  LessonFileInput input;
  if (!read_lesson_file(invocation.words[0], input)) return ExitRefused;
  const DirectoryRead directory = read_directory(input.reader);
  // Without a full header, or with a directory offset beyond the file, there are no entries to
  // trust, so the listing is empty and only the findings speak.
  const bool readable = input.bytes.size() >= ArchiveHeaderSize && directory.offset < input.bytes.size();
  const int count = readable ? directory_entries(directory).count : 0;
  for (int i = 0; i < count; ++i) {
    const std::uint8_t* entry = directory_entry(i);
    const MemberName name = member_name_of(entry);
    const MemberKind kind = member_kind_of(name.text.data());
    std::printf("%s %s %u %u %s\n", printable_name(name.text.data()).c_str(), member_kind_word(kind), entry_offset(entry),
                static_cast<unsigned>(entry_size(entry)),
                member_detail(input.bytes, kind, entry_offset(entry), entry_size(entry)).c_str());
  }
  // Standard output is buffered, so it is flushed to put the listing ahead of the errors on
  // standard error.
  std::fflush(stdout);
  return report_errors(input.findings, EveryEntry) ? ExitRefused : ExitDone;
}
