// The course's menu tree against its "menu" member: which tables the code
// from offset 0 fills (falling through, jumping, calling; not the code a
// table entry names), and the findings for each entry the records need.
#include "author/course_menu_check.h"

#include <gtest/gtest.h>

#include <ostream>

#include "author/lesson_assembler.h"
#include "support/course_table_bytes.h"
#include "support/test_names.h"

namespace {

// Tests the menu check in two separate halves that share one form of data, an array with a count
// of filled entries for each table number. The first half assembles small menus and compares the
// counts found by following the code from offset 0. The second half assembles nothing: it passes
// counts and course records straight to course_menu_findings and compares the messages. Source
// errors in a menu are reported as test failures, and the bytes are still returned, so the
// comparison runs as well.
CodeBytes assembled(const std::string& source) {
  const Assembly assembly = assemble_lesson(source, {});
  for (const LessonSourceError& e : assembly.errors) ADD_FAILURE() << e.line << ": " << e.message;
  return assembly.bytes;
}

struct FillCase {
  std::string name;
  std::string menu;
  std::vector<std::pair<int, int>> filled;  // table, count; all others 0
};
void PrintTo(const FillCase& c, std::ostream* os) { *os << c.name; }

class TablesFilled : public testing::TestWithParam<FillCase> {};

TEST_P(TablesFilled, FromOffsetZero) {
  // The braces set every count to 0, so a table the case does not list must come out unfilled.
  std::array<int, EntryTableCount> expected{};
  for (const auto& [table, count] : GetParam().filled) expected[static_cast<std::size_t>(table)] = count;
  EXPECT_EQ(tables_filled_from_start(assembled(GetParam().menu)), expected);
}

// A count is the number of labels given: "entries 3 a a" fills two entries of table 3. In "after a
// jump", table 4 is stepped over and stays 0. Where one table is filled twice, with 2 and then 1,
// the larger count stands, and the two ways of a conditional jump are added together.
INSTANTIATE_TEST_SUITE_P(
    Menus, TablesFilled,
    testing::Values(FillCase{"nothing", "return\n", {}},
                    FillCase{"straight on", "entries 2 a\nentries 3 a a\nreturn\na:\nreturn\n", {{2, 1}, {3, 2}}},
                    FillCase{"after a jump", "jump on\nentries 4 a\non:\nentries 2 a\nreturn\na:\nreturn\n", {{2, 1}}},
                    FillCase{"in a subroutine called", "call 0 fill\nreturn\nfill:\nentries 3 a a a\nreturn\na:\nreturn\n",
                             {{3, 3}}},
                    FillCase{"not in code only an entry names",
                             "entries 2 later\nreturn\nlater:\nentries 3 later later\nreturn\n", {{2, 1}}},
                    FillCase{"the largest count of two", "entries 3 a a\nentries 3 a\nreturn\na:\nreturn\n", {{3, 2}}},
                    FillCase{"both ways of a jump-if-nil",
                             "jump-if-nil other\nentries 2 a\nreturn\nother:\nentries 4 a\nreturn\na:\nreturn\n",
                             {{2, 1}, {4, 1}}}),
    NameFromPrintedCase());

// A course table from (b1, b2, b3) records.
std::vector<std::uint8_t> table_of(const std::vector<std::array<int, 3>>& levels) {
  // The records differ only in their three level numbers; each has the same first byte and names
  // the lesson "a".
  std::vector<CourseRecord> records;
  for (const auto& [b1, b2, b3] : levels) {
    records.push_back({1, static_cast<std::uint8_t>(b1), static_cast<std::uint8_t>(b2), static_cast<std::uint8_t>(b3), "a"});
  }
  return course_table_bytes("C", records);
}

// `filled` is given by hand, so a case can describe a menu without code that would produce it.
struct TreeCase {
  std::string name;
  std::vector<std::array<int, 3>> records;
  std::vector<std::pair<int, int>> filled;
  std::vector<std::string> findings;
};
void PrintTo(const TreeCase& c, std::ostream* os) { *os << c.name; }

class MenuTree : public testing::TestWithParam<TreeCase> {};

TEST_P(MenuTree, NamesEveryEntryTheRecordsNeed) {
  std::array<int, EntryTableCount> filled{};
  for (const auto& [table, count] : GetParam().filled) filled[static_cast<std::size_t>(table)] = count;
  // Compares the whole lists, so a finding that is repeated, surplus or out of order fails as
  // well.
  EXPECT_EQ(course_menu_findings(table_of(GetParam().records), filled), GetParam().findings);
}

// Needs table 2 entry 1 for the top menu, table 3 entry 2 because records lie under level-1 item
// 2, and table 4 entry 2 for the records under level-2 item 2.
const std::vector<std::array<int, 3>> FixtureLevels = {{1, 0, 0}, {2, 1, 0}, {2, 2, 1}, {2, 2, 2}};

// A record b1-b2-b3 needs table 3 entry b1 if b2 is not 0, and table 4 entry b2 if b3 is not 0.
// Thus 1-0-3 raises nothing about table 3, but asks table 4 for entry 0, below its range of 1 to
// 39. Records 2 to 4 of the fixture share one missing menu and only record 2 is named. Table 4 is
// indexed by the level-2 item alone, so 1-2-1 and 3-2-1 want the same entry and clash.
INSTANTIATE_TEST_SUITE_P(
    Courses, MenuTree,
    testing::Values(
        TreeCase{"the fixture course with its menu", FixtureLevels, {{2, 1}, {3, 2}, {4, 2}}, {}},
        TreeCase{"an empty course needs nothing", {}, {}, {}},
        TreeCase{"no level-1 menu", {{1, 0, 0}}, {}, {"the level-1 menu, table 2 entry 1, is not filled by \"menu\""}},
        TreeCase{"a level-2 menu missing, named once",
                 FixtureLevels,
                 {{2, 1}, {3, 1}, {4, 2}},
                 {"record 2 (2-1-0) needs the level-2 menu under level-1 item 2, table 3 entry 2, which \"menu\" does "
                  "not fill"}},
        TreeCase{"a level-3 menu missing",
                 FixtureLevels,
                 {{2, 1}, {3, 2}, {4, 1}},
                 {"record 3 (2-2-1) needs the level-3 menu under level-2 item 2, table 4 entry 2, which \"menu\" does "
                  "not fill"}},
        TreeCase{"a level-1 item above what a table holds",
                 {{40, 1, 0}},
                 {{2, 1}, {3, 39}},
                 {"record 1 (40-1-0) needs the level-2 menu under level-1 item 40, which table 3 cannot hold (entries 1 "
                  "to 39)"}},
        TreeCase{"a level-2 item 0 under a level-3 record",
                 {{1, 0, 3}},
                 {{2, 1}, {4, 5}},
                 {"record 1 (1-0-3) needs the level-3 menu under level-2 item 0, which table 4 cannot hold (entries 1 "
                  "to 39)"}},
        TreeCase{"one level-2 item under two level-1 items",
                 {{1, 2, 1}, {3, 2, 1}, {3, 2, 2}},
                 {{2, 1}, {3, 3}, {4, 2}},
                 {"record 2 (3-2-1): level-2 item 2 has level-3 records under level-1 items 1 and 3, but table 4 has "
                  "one level-3 menu for each level-2 item"}}),
    NameFromPrintedCase());

}  // namespace
