// The course table: the member "contents" of the lesson data file, stored
// as it is. Three bytes of course identifier, then 125 activity records of
// 14 bytes (kind, the three level numbers, the member's name in 9 bytes,
// NUL-terminated when shorter, and the step to the next activity). The
// table ends at the first record whose bytes 0-3 are all zero.
#pragma once

#include <cstdint>
#include <span>

inline constexpr char ContentsMemberName[] = "contents";
inline constexpr int ContentsSize = 1753;
inline constexpr int CourseIdentifierSize = 3;
inline constexpr int ActivityRecordSize = 14;
inline constexpr int ActivityRecordCount = 125;
inline constexpr int ActivityNameOffset = 4;
inline constexpr int ActivityNameSize = 9;

// Record `index` of the table.
inline const std::uint8_t* activity_record(std::span<const std::uint8_t> table, int index) {
  return table.data() + CourseIdentifierSize + index * ActivityRecordSize;
}

// Whether a record is the end record.
inline bool is_end_record(const std::uint8_t* record) {
  return (record[0] | record[1] | record[2] | record[3]) == 0;
}

// How many records precede the end record of a whole table, or -1 when
// none of its records is one.
inline int activities_before_end(std::span<const std::uint8_t> table) {
  for (int i = 0; i < ActivityRecordCount; ++i) {
    if (is_end_record(activity_record(table, i))) return i;
  }
  return -1;
}
