// The directory read and the member lookup. Nothing is cached: every
// lookup reads the directory again.
#include "lessons/member_directory.h"

#include <algorithm>
#include <span>

// Finds a member of the lesson data file by name. read_directory takes the directory's place from
// the header and fills DirectoryBuffer, directory_entries counts the usable entries, and
// first_matching_entry searches just that many. The buffer is shared, so an entry pointer shows
// other data after the next directory read.
std::array<std::uint8_t, DirectoryBufferSize> DirectoryBuffer;

namespace {

// a-z as A-Z; every other byte as it is.
std::uint8_t upper_cased(std::uint8_t c) { return c >= 'a' && c <= 'z' ? static_cast<std::uint8_t>(c - 'a' + 'A') : c; }

}  // namespace

// The inverse of word_swapped_number: 0x12345678 is stored as 34 12 78 56.
void store_word_swapped_number(std::uint8_t* bytes, std::uint32_t value) {
  bytes[0] = static_cast<std::uint8_t>(value >> 16);
  bytes[1] = static_cast<std::uint8_t>(value >> 24);
  bytes[2] = static_cast<std::uint8_t>(value);
  bytes[3] = static_cast<std::uint8_t>(value >> 8);
}

DirectoryRead read_directory(const ArchiveReader& reader) {
  DirectoryRead directory;
  std::array<std::uint8_t, 8> fields{};
  const int got_fields = read_at(reader, DirectoryFieldsOffset, fields);
  if (got_fields < 0) {
    directory.failed = true;
    return directory;
  }
  directory.header_whole = got_fields == static_cast<int>(fields.size());
  // A short header is not a failure: got stays 0, so a lookup ends as NotFound.
  if (!directory.header_whole) return directory;
  directory.offset = word_swapped_number(fields.data());
  directory.size = word_swapped_number(fields.data() + 4);
  // A stored size of 0x10C90 counts as 0x0C90, that is 3216, and is then cut to the buffer's 3200.
  directory.asked = std::min<int>(static_cast<int>(directory.size & 0xFFFF), DirectoryBufferSize);
  const int got = read_at(reader, directory.offset, std::span<std::uint8_t>(DirectoryBuffer).first(directory.asked));
  if (got < 0) {
    directory.failed = true;
    return directory;
  }
  directory.got = got;
  return directory;
}

DirectoryEntries directory_entries(const DirectoryRead& directory) {
  DirectoryEntries entries;
  // A partial entry at the end is dropped: 40 bytes read make 2 entries.
  const int whole = directory.got / DirectoryEntrySize;
  while (entries.count < whole) {
    if (directory_entry(entries.count)[0] == 0) {
      entries.ended = true;
      break;
    }
    ++entries.count;
  }
  return entries;
}

const std::uint8_t* directory_entry(int index) { return DirectoryBuffer.data() + index * DirectoryEntrySize; }

bool member_names_match(const char* requested, const std::uint8_t* entry_name) {
  for (int i = 0; i < MemberNameLength; ++i) {
    const std::uint8_t wanted = upper_cased(static_cast<std::uint8_t>(requested[i]));
    if (wanted != upper_cased(entry_name[i])) return false;
    // Stopping here keeps a requested name shorter than 8 characters from being read past its NUL.
    if (wanted == 0) return true;
  }
  return true;
}

int first_matching_entry(int count, const char* name) {
  for (int i = 0; i < count; ++i) {
    if (member_names_match(name, directory_entry(i))) return i;
  }
  return -1;
}

MemberLookup find_member(const ArchiveReader& reader, const char* name) {
  MemberLookup lookup;
  const DirectoryRead directory = read_directory(reader);
  if (directory.failed) {
    lookup.result = Lookup::Failed;
    return lookup;
  }
  const int index = first_matching_entry(directory_entries(directory).count, name);
  if (index < 0) return lookup;
  lookup.result = Lookup::Found;
  lookup.offset = entry_offset(directory_entry(index));
  lookup.size = entry_size(directory_entry(index));
  return lookup;
}
