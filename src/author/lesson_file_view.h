// Looking at a lesson data file held in memory: the kinds of its members
// (known by name, as the system reads them), names as text, and the bytes
// a member's offset and size reach.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "lessons/load_areas.h"

inline constexpr char MenuMemberName[] = "menu";
inline constexpr char TitleMemberName[] = "title";
inline constexpr char StopSignMemberName[] = "STOPSIGN";

// The container records no kinds: "huffman", "contents", "title" and
// "STOPSIGN" are known by name, every other member is compressed.
enum class MemberKind : std::uint8_t { Tree, Table, Picture, Compressed };
MemberKind member_kind_of(const char* name);
const char* member_kind_word(MemberKind kind);

// An entry's name as a NUL-terminated request for find_member.
struct MemberName {
  std::array<char, 9> text{};
};
MemberName member_name_of(const std::uint8_t* entry);

// A name as one printable word: bytes other than ! to ~ as \xHH.
std::string printable_name(const char* name);

// The bytes of the file from `offset` on, at most `count`, as far as the
// file reaches.
std::span<const std::uint8_t> bytes_at(std::span<const std::uint8_t> file, std::uint32_t offset, std::size_t count);

// The destination compressed members are decoded into by the tool.
std::span<std::uint8_t> decoding_destination();
