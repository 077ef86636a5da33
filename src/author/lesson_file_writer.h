// The bytes of a lesson data file: the header ("VL" 01 00, the directory's
// offset and size), the directory right after it with a zero end entry,
// and the members' bytes back to back in directory order.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct BuiltMember {
  std::string name;  // at most 8 characters
  std::vector<std::uint8_t> bytes;
};

inline constexpr std::uint8_t FileIdentity[4] = {'V', 'L', 1, 0};

std::vector<std::uint8_t> lay_out_lesson_file(const std::vector<BuiltMember>& members);
