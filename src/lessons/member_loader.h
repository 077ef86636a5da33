// Loading members of the lesson data file: the code tree and a compressed
// member into their areas of WindowBuffer, and the decoding of the member
// into its destination. The steps work over any ArchiveReader; the
// system's own loader opens the lesson data file through the file layer
// around them. Damage (a member that does not fit its area, a read that
// gives fewer bytes than the directory says, a stream the tree cannot
// decode) is refused without reading or writing outside an area.
#pragma once

#include <cstdint>
#include <span>

#include "lessons/archive_reader.h"

// The failure numbers of lesson members and "contents": a missing member,
// and damage (DOS's own number for a bad format).
inline constexpr int MemberMissingNumber = 110;
inline constexpr int InvalidDataNumber = 11;

enum class LoadFault : std::uint8_t {
  None,
  DosFailure,    // open, seek or read failed; value: the DOS error number
  NotFound,      // the name finds no entry of the directory
  // Damage from here on.
  TooLarge,      // value: the member's size, bound: its area
  TooSmall,      // the tree without a whole root node, the member without
                 // its length word; value: the size, bound: the least
  CutShort,      // value: the bytes the file gave, bound: the size
  ZeroLength,    // N = 0
  TooLong,       // value: N, bound: what the destination takes
  ChildOutside,  // value: the child index, bound: the tree's whole nodes
  BitsRunOut,    // value: the bytes decoded, bound: N
};

struct LoadOutcome {
  LoadFault fault = LoadFault::None;
  bool in_tree = false;  // the fault lies in "huffman", not in the member
  int value = 0;         // on success: the bytes read or decoded
  int bound = 0;
};

constexpr bool is_damage(LoadFault fault) { return fault >= LoadFault::TooLarge; }

// Finds `name` and reads its bytes whole into the start of `area`.
LoadOutcome read_whole_member(const ArchiveReader& reader, const char* name, std::span<std::uint8_t> area);
// "huffman" into the tree area.
LoadOutcome read_code_tree(const ArchiveReader& reader);
// A compressed member into the member area, refused above `limit` bytes.
LoadOutcome read_compressed_member(const ArchiveReader& reader, const char* name, int limit);
// Decodes the member read into the member area (`member_size` bytes) with
// the tree of `tree_size` bytes read into the tree area.
LoadOutcome decode_loaded_member(int tree_size, int member_size, std::span<std::uint8_t> destination);

// Every step of a load over `reader`: tree, member, decoding.
LoadOutcome load_compressed_from(const ArchiveReader& reader, const char* name, std::span<std::uint8_t> destination);

// The system's loader: opens the lesson data file, reads "huffman" and
// `name`, closes the file and decodes into `destination`. Answers 0, or the
// failure number for the caller to act on: LastDosError, 110 or 11.
int load_compressed_member(const char* name, std::span<std::uint8_t> destination);

// The same for a lesson member into LessonSegment, with LessonLength set to
// its decoded length (0 after a failure, when nothing of it may run).
int load_lesson_member(const char* name);

// The same steps with the file opened and closed around each: what
// `step` answers, or DosFailure when the file does not open.
LoadOutcome with_lesson_file(LoadOutcome (*step)(const ArchiveReader& reader, void* context), void* context);

// The number a failure of a lesson member or of "contents" unwinds with.
int lesson_failure_number(const LoadOutcome& outcome);
