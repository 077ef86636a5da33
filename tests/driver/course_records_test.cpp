// The walks over the course table: the search for a bookmark's record, the
// step to the next activity, the end of the course, the member names, and
// random tables that no walk leaves.
#include "driver/course_records.h"

#include <gtest/gtest.h>

#include <ostream>
#include <random>

#include "driver/course_fixture.h"
#include "support/test_names.h"

namespace {

using namespace course_test;

// Lays the fixture's encoding of the records over the start of ContentsTable, the global table
// that the search and the steps read. std::copy checks no bound, so the encoding may not be longer
// than the table.
void load_table(const std::vector<Activity>& activities) {
  const Bytes table = contents_bytes(activities);
  std::copy(table.begin(), table.end(), ContentsTable.begin());
}

// `stops_at` is the index CurrentActivity must hold after the search, on a miss as well as on a
// hit: a miss leaves it on the end.
struct FindCase {
  std::string name;
  std::vector<Activity> table;
  std::array<std::uint8_t, 3> bookmark;
  bool found;
  int stops_at;
};
void PrintTo(const FindCase& c, std::ostream* os) { *os << c.name; }

class FindingActivities : public testing::TestWithParam<FindCase> {};

TEST_P(FindingActivities, StopAtTheFirstMatchOrAtTheEnd) {
  const FindCase& c = GetParam();
  load_table(c.table);
  UserRecord user{};
  user.kind = 77;  // the kind is not compared
  user.b1 = c.bookmark[0];
  user.b2 = c.bookmark[1];
  user.b3 = c.bookmark[2];
  EXPECT_EQ(find_activity(user), c.found);
  EXPECT_EQ(CurrentActivity, c.stops_at);
}

// A table of 125 records and no end record: the last one ends it.
std::vector<Activity> full_table() {
  std::vector<Activity> records;
  // Record i has the first level i + 1, so the bookmark {124, 0, 0} belongs to index 123.
  for (int i = 0; i < ActivityRecordCount; ++i) {
    records.push_back({1, static_cast<std::uint8_t>(i + 1), 0, 0, "a"});
  }
  return records;
}

// In the two-match case, records 1 and 2 differ in kind (3 and 1) but share the levels 2-0-0, and
// the lower index wins. A kind of 0 alone does not stop the search, as the hit at index 0 shows.
// In the full table {125, 0, 0} equals the last record and still misses, since that record serves
// as the end.
INSTANTIATE_TEST_SUITE_P(
    Tables, FindingActivities,
    testing::Values(FindCase{"the first record", TestCourse, {1, 0, 0}, true, 0},
                    FindCase{"a level-3 record", TestCourse, {2, 2, 2}, true, 3},
                    FindCase{"no such record stops at the end", TestCourse, {2, 3, 0}, false, 4},
                    FindCase{"the first of two with the levels",
                             {{1, 1, 0, 0, "a"}, {3, 2, 0, 0, "b"}, {1, 2, 0, 0, "c"}}, {2, 0, 0}, true, 1},
                    FindCase{"a kind-0 record before the end is searched",
                             {{0, 1, 0, 0, "a"}, {1, 2, 0, 0, "b"}}, {1, 0, 0}, true, 0},
                    FindCase{"records past the end are not",
                             {{1, 1, 0, 0, "a"}, {0, 0, 0, 0, ""}, {1, 5, 0, 0, "b"}}, {5, 0, 0}, false, 1},
                    FindCase{"an empty course", {}, {1, 0, 0}, false, 0},
                    FindCase{"the 125th record ends a table without an end record", full_table(), {125, 0, 0},
                             false, 124},
                    FindCase{"the 124th record is found in it", full_table(), {124, 0, 0}, true, 123}),
    NameFromPrintedCase());

struct StepCase {
  std::string name;
  std::vector<Activity> table;
  int from;
  bool next;
  int reaches;
};
void PrintTo(const StepCase& c, std::ostream* os) { *os << c.name; }

class SteppingOn : public testing::TestWithParam<StepCase> {};

TEST_P(SteppingOn, GoesByTheStepAndEndsAtKindZero) {
  const StepCase& c = GetParam();
  load_table(c.table);
  CurrentActivity = c.from;
  EXPECT_EQ(step_to_next_activity(), c.next);
  EXPECT_EQ(CurrentActivity, c.reaches);
}

// The sixth value of a record is its step. From index 0 a step of 3 reaches 3, a step of 200 in a
// table of two records stops at index 2, and a step of 0 moves on by one, so it cannot hold the
// walk in place. Unlike the search, a walk ends at a kind-0 record even when its levels are set.
INSTANTIATE_TEST_SUITE_P(
    Tables, SteppingOn,
    testing::Values(StepCase{"one record on", TestCourse, 0, true, 1},
                    StepCase{"the last activity reaches the end", TestCourse, 3, false, 4},
                    StepCase{"a step of three", {{1, 1, 0, 0, "a", 3}, {1, 2, 0, 0, "b"}, {1, 3, 0, 0, "c"},
                                                 {1, 4, 0, 0, "d"}}, 0, true, 3},
                    StepCase{"a step past the end lands on it", {{1, 1, 0, 0, "a", 200}, {1, 2, 0, 0, "b"}}, 0, false,
                             2},
                    StepCase{"a step of 0 goes on to the next record", {{1, 1, 0, 0, "a", 0}, {1, 2, 0, 0, "b"}}, 0,
                             true, 1},
                    StepCase{"a kind-0 record ends the walk", {{1, 1, 0, 0, "a"}, {0, 2, 0, 0, "b"}, {1, 3, 0, 0, "c"}},
                             0, false, 1},
                    StepCase{"no end record: the 125th ends", full_table(), 123, false, 124}),
    NameFromPrintedCase());

TEST(CourseRecords, AMemberNameIsItsBytesUpToTheFirstNulAtMostNine) {
  // The length 5 keeps the NUL inside the third name; without it the string would already end at
  // "ab" and the cut would not be tried.
  load_table({{1, 1, 0, 0, "intro"}, {1, 2, 0, 0, "abcdefghi"}, {1, 3, 0, 0, std::string("ab\0cd", 5)}});
  EXPECT_EQ(activity_member_name(0), "intro");
  // Nine bytes without a NUL: the step byte after them is not part of it.
  EXPECT_EQ(activity_member_name(1), "abcdefghi");
  EXPECT_EQ(activity_member_name(2), "ab");
}

TEST(CourseRecords, TheBookmarkTakesTheRecordsKindAndLevels) {
  load_table({{1, 1, 0, 0, "intro"}, {9, 2, 3, 4, "x"}});
  // Cleared first, so that values from an earlier test cannot pass for the bookmark.
  CurrentUser = UserRecord{};
  take_activity_as_bookmark(1);
  EXPECT_EQ((std::array<int, 4>{CurrentUser.kind, CurrentUser.b1, CurrentUser.b2, CurrentUser.b3}),
            (std::array<int, 4>{9, 2, 3, 4}));
}

// Random tables (records of random bytes, an end record or none) and
// random bookmarks: the search and every step stay within the records.
TEST(CourseRecords, NoWalkOfARandomTableLeavesItsRecords) {
  std::mt19937 random(125);
  for (int round = 0; round < 2000; ++round) {
    // About three bytes in eight come out 0 (1/4 + 3/4 * 1/6) and the rest lie in 1 to 5, the
    // range of the bookmarks below, so hits, misses and early ends all have a fair chance.
    for (std::uint8_t& b : ContentsTable) b = static_cast<std::uint8_t>(random() % 4 == 0 ? 0 : random() % 6);
    UserRecord user{};
    user.b1 = static_cast<std::uint8_t>(random() % 6);
    user.b2 = static_cast<std::uint8_t>(random() % 6);
    user.b3 = static_cast<std::uint8_t>(random() % 6);
    const int end = table_end_index();
    ASSERT_GE(end, 0);
    ASSERT_LT(end, ActivityRecordCount);
    const bool found = find_activity(user);
    // A miss leaves CurrentActivity on the end itself, so its place alone must tell the same as
    // the answer.
    ASSERT_EQ(found, CurrentActivity < end) << round;
    // The count bounds the loop even if a step were to answer true without moving on.
    for (int steps = 0; steps < ActivityRecordCount && step_to_next_activity(); ++steps) {
      ASSERT_LT(CurrentActivity, end) << round;
    }
    ASSERT_GE(CurrentActivity, 0);
    ASSERT_LE(CurrentActivity, end);
    ASSERT_LE(activity_member_name(CurrentActivity).size(), static_cast<std::size_t>(ActivityNameSize));
  }
}

}  // namespace
