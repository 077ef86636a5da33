// The container of the lesson data file: its header, the directory of
// named members and the lookup of a member by name.
//
// Header: bytes 0-3 the file identity (its first little-endian word is the
// program-disk identity, non-zero), bytes 4-7 the directory's offset, bytes
// 8-11 its size. Directory: 16-byte entries (8 bytes of name, NUL-filled;
// the member's offset; its size), ended by an entry whose first byte is 0.
// Every 32-bit number is two little-endian words, the more significant
// word first; of every size only the low 16 bits count.
#pragma once

#include <array>
#include <cstdint>

#include "lessons/archive_reader.h"

inline constexpr int ArchiveHeaderSize = 12;
inline constexpr std::uint32_t DirectoryFieldsOffset = 4;
inline constexpr int DirectoryEntrySize = 16;
inline constexpr int MemberNameLength = 8;
// The directory is read whole into this buffer: at most 199 entries and the
// end entry.
inline constexpr int DirectoryBufferSize = 3200;
inline constexpr int MostDirectoryEntries = DirectoryBufferSize / DirectoryEntrySize - 1;

inline constexpr char HuffmanMemberName[] = "huffman";

// A 32-bit number in the container's order: 65827 (0x10123) is 01 00 23 01.
constexpr std::uint32_t word_swapped_number(const std::uint8_t* bytes) {
  const std::uint32_t high = bytes[0] | (bytes[1] << 8);
  const std::uint32_t low = bytes[2] | (bytes[3] << 8);
  return (high << 16) | low;
}
void store_word_swapped_number(std::uint8_t* bytes, std::uint32_t value);

// The directory as read: where it is, how many bytes were asked (its size's
// low 16 bits, at most the buffer) and how many the file gave.
struct DirectoryRead {
  bool header_whole = false;  // all 8 bytes of offset and size were read
  bool failed = false;        // a seek or read failed (a DOS error)
  std::uint32_t offset = 0;
  std::uint32_t size = 0;     // as stored, all 32 bits
  int asked = 0;
  int got = 0;
};

// The directory buffer, filled by every read of the directory.
extern std::array<std::uint8_t, DirectoryBufferSize> DirectoryBuffer;

// Reads the header's directory fields and then the directory into the
// directory buffer.
DirectoryRead read_directory(const ArchiveReader& reader);

// The entries that count: the whole entries read before the end entry (or
// before the read bytes are used up). `ended` tells whether an end entry
// was met among the read bytes.
struct DirectoryEntries {
  int count = 0;
  bool ended = false;
};
DirectoryEntries directory_entries(const DirectoryRead& directory);

// Entry `index` of the directory buffer and its fields.
const std::uint8_t* directory_entry(int index);
inline std::uint32_t entry_offset(const std::uint8_t* entry) { return word_swapped_number(entry + 8); }
inline std::uint16_t entry_size(const std::uint8_t* entry) {
  return static_cast<std::uint16_t>(word_swapped_number(entry + 12) & 0xFFFF);
}

// Whether the requested name finds an entry's name: both upper-cased
// (a-z only), compared over at most 8 characters, a NUL compared like any
// other byte, so that the comparison ends at the NUL both share.
bool member_names_match(const char* requested, const std::uint8_t* entry_name);

// The first of the `count` entries of the directory buffer that `name`
// finds, or -1.
int first_matching_entry(int count, const char* name);

enum class Lookup : std::uint8_t { Found, NotFound, Failed };
struct MemberLookup {
  Lookup result = Lookup::NotFound;
  std::uint32_t offset = 0;
  std::uint16_t size = 0;
};

// Reads the directory again and answers the first entry that `name` finds;
// Failed when a seek or read failed.
MemberLookup find_member(const ArchiveReader& reader, const char* name);
