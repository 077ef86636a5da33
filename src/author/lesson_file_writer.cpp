// Laying out the container.
#include "author/lesson_file_writer.h"

#include <algorithm>

#include "lessons/member_directory.h"

// Builds the container in one growing buffer, filling each directory entry just before the
// member's bytes are appended.
std::vector<std::uint8_t> lay_out_lesson_file(const std::vector<BuiltMember>& members) {
  // The one entry more is the end entry, which stays zero.
  const std::uint32_t directory_size = DirectoryEntrySize * static_cast<std::uint32_t>(members.size() + 1);
  std::vector<std::uint8_t> file(ArchiveHeaderSize + directory_size, 0);
  std::copy(std::begin(FileIdentity), std::end(FileIdentity), file.begin());
  store_word_swapped_number(file.data() + 4, ArchiveHeaderSize);
  store_word_swapped_number(file.data() + 8, directory_size);
  for (std::size_t i = 0; i < members.size(); ++i) {
    std::uint8_t* entry = file.data() + ArchiveHeaderSize + DirectoryEntrySize * i;
    const std::string& name = members[i].name;
    std::copy_n(name.begin(), std::min<std::size_t>(name.size(), MemberNameLength), entry);
    // The size before the append is this member's offset, so the entry must be written first; the
    // append may also move the buffer and invalidate `entry`.
    store_word_swapped_number(entry + 8, static_cast<std::uint32_t>(file.size()));
    store_word_swapped_number(entry + 12, static_cast<std::uint32_t>(members[i].bytes.size()));
    file.insert(file.end(), members[i].bytes.begin(), members[i].bytes.end());
  }
  return file;
}
