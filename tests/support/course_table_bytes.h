// A course table's bytes made from its records, for the tests of the
// course and of the authoring tool.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "lessons/course_table.h"

// One activity record: the kind, the three levels, the member's name (its
// bytes, at most 9) and the step.
struct CourseRecord {
  std::uint8_t kind, b1, b2, b3;
  std::string name;
  std::uint8_t step = 1;
};

// The 1753 bytes of a table: the identifier, the records, zeros after them.
inline std::vector<std::uint8_t> course_table_bytes(const std::string& identifier,
                                                    const std::vector<CourseRecord>& records) {
  std::vector<std::uint8_t> table(ContentsSize, 0);
  std::copy_n(identifier.begin(), std::min<std::size_t>(identifier.size(), CourseIdentifierSize), table.begin());
  for (std::size_t i = 0; i < records.size() && i < ActivityRecordCount; ++i) {
    std::uint8_t* r = table.data() + CourseIdentifierSize + i * ActivityRecordSize;
    const CourseRecord& record = records[i];
    r[0] = record.kind;
    r[1] = record.b1;
    r[2] = record.b2;
    r[3] = record.b3;
    std::copy_n(record.name.begin(), std::min<std::size_t>(record.name.size(), ActivityNameSize), r + ActivityNameOffset);
    r[13] = record.step;
  }
  return table;
}
