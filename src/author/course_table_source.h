// The course table's source, contents.txt, and its compilation into the
// 1753-byte member "contents"; and the table printed back as source.
//
//   # a comment, to the end of the line; blank lines are allowed
//   course T1                               the course identifier (first)
//   activity levels=1-0-0 member=intro      one line per activity record
//   activity levels=2-1 member=alg1 kind=1 step=1
//   end                                     the end record (optional)
//
// An activity names its menu levels (b1, b1-b2 or b1-b2-b3, the missing ones
// 0), its lesson member, and, where they are not 1, its kind and its step.
// Without an `end` line the record after the last activity is the end
// record, as every record the source does not give is zero; 125 activities
// leave no room for it and are refused. Lines after `end` give records past
// the end, which navigation never reaches. A value may be written in double
// quotes with \xHH escapes (a member name or identifier with bytes after
// its NUL); an end record may carry member= and step= for the same reason,
// so that every table with an end record prints as a source that compiles
// back to the same bytes.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "lessons/course_table.h"

using CourseTableBytes = std::array<std::uint8_t, ContentsSize>;

// One error of a source, at its line and column (both from 1).
struct CourseSourceError {
  int line, column;
  std::string message;
};

// Whether a member name (its bytes up to the first NUL) finds a lesson
// member of the course; empty: names are not checked.
using MemberCheck = std::function<bool(std::string_view name)>;

// Compiles `source` into `table`; false with the errors in `errors`.
bool compile_course_table(std::string_view source, const MemberCheck& member_exists, CourseTableBytes& table,
                          std::vector<CourseSourceError>& errors);

// The table as source: the identifier, each record up to the last one that
// is not all zero (an end record among them as `end`).
std::string print_course_table(std::span<const std::uint8_t, ContentsSize> table);
