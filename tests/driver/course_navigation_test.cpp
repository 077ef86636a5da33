// Course navigation in-process on the fixture course: the member loads a
// walk makes (a member started again is not read again), the restart
// points as the MENU key and the end of the course use them, and random
// course tables, bookmarks and keys that no walk can lead out of the table
// or into a crash.
#include "driver/course_navigation.h"

#include <fcntl.h>

#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "driver/course_fixture.h"
#include "driver/member_start.h"
#include "lisp/catch.h"
#include "lisp/value_stack.h"

namespace {

using namespace course_test;

// Opens of the lesson data file, and their count at each look.
int lesson_file_opens = 0;
std::vector<int> opens_at_look;
int counting_open(const char* path, int flags, mode_t mode) {
  if (std::strstr(path, "LESSONS.DAT")) ++lesson_file_opens;
  return ::open(path, flags, mode);
}
void record_look() {
  record_frame();
  opens_at_look.push_back(lesson_file_opens);
}

const std::string Look = "{F10}{Ctrl+Break}";


class Navigation : public CourseTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(CourseTest::SetUp());
    write_host_file(LessonFile, fixture_course_file());
    CurrentMemberName.fill('\0');
    host_file_calls.open = counting_open;
    ctrl_break_handler = record_look;
    lesson_file_opens = 0;
    opens_at_look.clear();
  }
};

TEST_F(Navigation, AMemberStartedAgainIsNotReadAgain) {
  write_bytes(ListFile, user_list_bytes("SMITH", {}, {{1, "ANN", 2, 1, 0, 1}}));
  // The greeting, alg2a, MENU to its level-3 menu, MENU to level 2 and to
  // level 1: "menu" is read for the greeting and again after alg2a, not
  // for the menus that follow it.
  type_keys("{Enter}ann{Enter}" + Look + "{Enter}" + Look + "{F4}y" + Look + "{F4}" + Look + "{F4}" + Look);
  EXPECT_EQ(run(run_course), ScriptRanOut);
  ASSERT_EQ(opens_at_look.size(), 5u);
  EXPECT_TRUE(!find_text(frames[0].data(), "BACK", 0).empty());
  EXPECT_TRUE(!find_text(frames[1].data(), "alg2a", 0).empty());
  EXPECT_TRUE(!find_text(frames[2].data(), "LEVEL 3", 0).empty());
  EXPECT_TRUE(!find_text(frames[3].data(), "LEVEL 2", 0).empty());
  EXPECT_TRUE(!find_text(frames[4].data(), "LEVEL 1", 0).empty());
  EXPECT_EQ(opens_at_look[1] - opens_at_look[0], 1) << "alg2a is read";
  EXPECT_EQ(opens_at_look[2] - opens_at_look[1], 1) << "menu is read again";
  EXPECT_EQ(opens_at_look[3] - opens_at_look[2], 0) << "menu is in the segment";
  EXPECT_EQ(opens_at_look[4] - opens_at_look[3], 0) << "menu is in the segment";
}

TEST_F(Navigation, ArrivalsLeaveTheStacksAsTheyWere) {
  write_bytes(ListFile, user_list_bytes("SMITH", {}, {{1, "ANN", 2, 1, 0, 1}}));
  // The level-3 menu reached by MENU from alg2a, twice: each arrival cuts
  // the value stack and the catch frames back to its point, so the second
  // finds them as the first did.
  static std::vector<std::pair<int, int>> depths;
  depths.clear();
  ctrl_break_handler = [] { depths.push_back({StackTop, CatchStack.depth}); };
  type_keys("{Enter}ann{Enter}{Enter}{F4}y" + Look + "{Enter}{F4}y" + Look);
  EXPECT_EQ(run(run_course), ScriptRanOut);
  ASSERT_EQ(depths.size(), 2u);
  EXPECT_EQ(depths[0], depths[1]);
}

TEST_F(Navigation, AHelpPageLeavesNoMemberNameStandingForItsBytes) {
  // alg1 in the segment, then help0 over it: while the page runs no name
  // stands for the segment; the name comes back with the lesson, also when
  // the page is left by EXIT.
  type_keys("{Enter}");
  ASSERT_EQ(run([] { load_and_run_member("alg1"); }), ReturnedNormally);
  ASSERT_EQ(std::string(CurrentMemberName.data()), "alg1");
  for (const std::string keys : {"{Enter}", "{Esc}y"}) {
    SCOPED_TRACE(keys);
    ASSERT_TRUE(callouts.load_help_member("help0"));
    EXPECT_EQ(CurrentMemberName[0], '\0');
    KeyGuideMask = {0x0100, 0};
    type_keys(keys);
    EXPECT_EQ(run([] { callouts.run_help_member(); }), keys == "{Enter}" ? ReturnedNormally : fatal(-1));
    EXPECT_EQ(std::string(CurrentMemberName.data()), "alg1");
  }
}

// The fixture's file with its course table made of `table`.
std::string course_with_table(const std::vector<Activity>& table) {
  std::string file = fixture_course_file();
  const Bytes fixture_table = contents_bytes(TestCourse);
  const std::size_t at = file.find(std::string(fixture_table.begin(), fixture_table.begin() + 40));
  const Bytes contents = contents_bytes(table);
  if (at != std::string::npos) file.replace(at, contents.size(), std::string(contents.begin(), contents.end()));
  return file;
}

TEST_F(Navigation, AChoiceWithoutARecordBringsItsMenuBack) {
  // No record for 2-2-2: Part b on the level-3 menu leads nowhere, and the
  // level-3 menu comes back, where Part a starts alg2a.
  write_host_file(LessonFile, course_with_table({TestCourse[0], TestCourse[1], TestCourse[2]}));
  write_bytes(ListFile, user_list_bytes("SMITH", {}, {{1, "ANN", 2, 1, 0, 1}}));
  type_keys("{Enter}ann{Enter}{Enter}{F4}y{Down}{Enter}" + Look + "{Up}{Enter}" + Look);
  EXPECT_EQ(run(run_course), ScriptRanOut);
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_FALSE(find_text(frames[0].data(), "LEVEL 3", 0).empty());
  EXPECT_FALSE(find_text(frames[1].data(), "alg2a", 0).empty());
}

TEST_F(Navigation, AMenuWithoutAChoiceGivesWayToTheMenuAbove) {
  // An activity at 3-0-5 (no level-2 item, a level-3 item): MENU there goes
  // to the level-3 menu under level-2 item 0, which offers nothing, then to
  // the level-2 menu under item 3, which the menu member does not draw
  // either, and so to the level-1 menu, which reads a key. Coming back to
  // the empty level-3 menu instead would loop without reading one.
  write_host_file(LessonFile, course_with_table({TestCourse[2], {1, 3, 0, 5, "alg1"}}));
  write_bytes(ListFile, user_list_bytes("SMITH", {}, {{1, "ANN", 2, 2, 1, 1}}));
  type_keys("{Enter}ann{Enter}{Enter}{F4}y" + Look);
  EXPECT_EQ(run(run_course), ScriptRanOut);
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_FALSE(find_text(frames[0].data(), "LEVEL 1", 0).empty());
}

// Random course tables over the fixture's members (and a missing one),
// random bookmarks and random keys: every run ends in a way a run may end,
// and CurrentActivity never leaves the table.
TEST_F(Navigation, RandomCoursesBookmarksAndKeysStayInsideTheTable) {
  const std::string names[] = {"intro", "alg1", "alg2a", "alg2b", "menu", "gone"};
  const std::string keys[] = {"{Enter}", "{Down}", "{Up}", "{F4}", "y", "n", "{F2}", "{F3}", "{PgDn}", " "};
  std::mt19937 random(1807);
  for (int round = 0; round < 150; ++round) {
    std::vector<Activity> table;
    const int count = static_cast<int>(random() % 8);
    for (int i = 0; i < count; ++i) {
      table.push_back({static_cast<std::uint8_t>(random() % 3), static_cast<std::uint8_t>(random() % 4),
                       static_cast<std::uint8_t>(random() % 3), static_cast<std::uint8_t>(random() % 3),
                       names[random() % 6], static_cast<std::uint8_t>(random() % 4)});
    }
    write_host_file(LessonFile, course_with_table(table));
    write_bytes(ListFile, user_list_bytes("SMITH", {}, {{1, "ANN", static_cast<std::uint8_t>(random() % 4),
                                                        static_cast<std::uint8_t>(random() % 3),
                                                        static_cast<std::uint8_t>(random() % 3), 0, 0,
                                                        static_cast<std::uint8_t>(random() % 2)}}));
    std::string script = "{Enter}ann{Enter}";
    for (int k = 0; k < 30; ++k) script += keys[random() % 10];
    reset_course_records();
    reset_menu_restarts();
    CurrentMemberName.fill('\0');
    SigningOn = MenuActive = InCalculator = false;
    type_keys(script);
    const Outcome outcome = run(run_course);
    ASSERT_TRUE(outcome == ScriptRanOut || outcome == fatal(110) || outcome == fatal(106) || outcome == fatal(-1))
        << round << ": " << testing::PrintToString(outcome);
    ASSERT_GE(CurrentActivity, 0);
    ASSERT_LT(CurrentActivity, ActivityRecordCount);
    close_all_windows();
  }
}

}  // namespace
