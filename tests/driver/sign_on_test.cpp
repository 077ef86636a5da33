// Sign-on driven by typed keys: who is signed on with which mode and
// bookmark, what the user list holds afterwards, and the screens on the
// way (looked at with a dead key and a Ctrl-Break typed while each waits).
#include "driver/sign_on.h"

#include <gtest/gtest.h>

#include <ostream>
#include <random>

#include "driver/course_fixture.h"
#include "driver/user_list.h"
#include "support/test_names.h"

namespace {

using namespace course_test;

// A look at the screen: a dead key, then the Ctrl-Break that records it.
const std::string Look = "{F10}{Ctrl+Break}";

// Who sign-on left in CurrentUser.
struct SignedOnUser {
  std::string name;
  CourseMode mode;
  std::uint8_t b1, b2, b3;
};

struct SignOnCase {
  std::string name;
  std::vector<Student> students;
  ListOptions options;
  std::string argument;  // after U=
  std::string keys;
  Outcome outcome;
  SignedOnUser user;  // when sign-on returned
  // The list afterwards: the students expected (the same as before when
  // nothing is written).
  std::vector<Student> students_after;
  std::vector<std::string> messages;
  std::vector<ShownText> shown;
};
void PrintTo(const SignOnCase& c, std::ostream* os) { *os << c.name; }

// The title, then the name typed and Enter.
std::string typed_name(const std::string& name) { return "{Enter}" + name + "{Enter}"; }

const std::vector<Student> Class = {{1, "ANN", 2, 1, 0, 4, 400}, {2, "BOB", 0, 0, 0, 1, 10},
                                    {3, "CAROL", 2, 2, 1, 2, 20, 1}, {4, "DAN", 9, 9, 9}};

// A full list: 50 students.
std::vector<Student> full_class() {
  std::vector<Student> students;
  for (int slot = 1; slot <= LastStudentSlot; ++slot) students.push_back({slot, "S" + std::to_string(slot)});
  return students;
}

std::vector<Student> with(std::vector<Student> students, const Student& added) {
  students.push_back(added);
  return students;
}

const std::vector<ShownText> StopSignTitle = {{0, "CALL YOUR TEACHER", 91, 194, 0, 3}};
std::vector<ShownText> plus(std::vector<ShownText> a, const std::vector<ShownText>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

class SigningOn : public CourseTest, public testing::WithParamInterface<SignOnCase> {};

TEST_P(SigningOn, SignsOnTheRightUserAndKeepsTheList) {
  const SignOnCase& c = GetParam();
  write_course(TestCourse);
  write_bytes(ListFile, user_list_bytes("SMITH", c.options, c.students));
  Arguments.user_name = c.argument;
  type_keys(c.keys);
  EXPECT_EQ(run(sign_on), c.outcome);
  if (c.outcome == ReturnedNormally) {
    EXPECT_EQ(std::string(CurrentUser.name.data()), c.user.name);
    EXPECT_EQ(CurrentUser.mode, static_cast<std::uint8_t>(c.user.mode));
    EXPECT_EQ((std::array<int, 3>{CurrentUser.b1, CurrentUser.b2, CurrentUser.b3}),
              (std::array<int, 3>{c.user.b1, c.user.b2, c.user.b3}));
    // The kind is the bookmark record's, and CurrentActivity is at it.
    EXPECT_EQ(CurrentUser.kind, 1);
    const std::uint8_t* record = activity_record_at(CurrentActivity);
    EXPECT_EQ((std::array<int, 3>{record[1], record[2], record[3]}), (std::array<int, 3>{c.user.b1, c.user.b2, c.user.b3}));
  } else {
    EXPECT_EQ(CurrentUser.name[0], 0) << "no name is accepted";
  }
  EXPECT_EQ(read_bytes(ListFile), user_list_bytes("SMITH", c.options, c.students_after));
  EXPECT_EQ(messages, c.messages);
  expect_shown(c.shown);
}

INSTANTIATE_TEST_SUITE_P(
    Names, SigningOn,
    testing::Values(
        SignOnCase{"a new name with blanks is added in capitals",
                   Class, {}, "", "{Enter} ann  lee {Enter}" + Look + "y",
                   ReturnedNormally, {"ANN LEE", CourseMode::FirstActivity, 1, 0, 0},
                   with(Class, {5, "ANN LEE"}), {},
                   {{0, "NEW NAME", 127, 194, 0, 3}, {0, "Is ", 8, 169, 0, 1}, {0, "ANN LEE", 32, 169, 3, 1},
                    {0, "Yes", 24, 99, 0, 1}, {0, "No", 24, 79, 0, 1}}},
        SignOnCase{"the confirmation chosen with the arrows", Class, {}, "", typed_name("eve") + "{Down}{Enter}",
                   ReturnedNormally, {"EVE", CourseMode::FirstActivity, 1, 0, 0}, with(Class, {5, "EVE"}), {}, {}},
        SignOnCase{"No at the confirmation stores nothing", Class, {}, "", typed_name("eve") + "n" + Look,
                   ScriptRanOut, {}, Class, {},
                   {{0, "SIGN-ON", 131, 194, 0, 3}, {0, "Please type your name:", 72, 139, 0, 1}}},
        SignOnCase{"a name the teacher does not let students add", Class, {0, 0, 0, 1}, "",
                   typed_name("eve") + Look + "{Enter}" + Look, ScriptRanOut, {}, Class, {},
                   plus(StopSignTitle, {{0, "The program does not know the name", 8, 59, 0, 1},
                                        {0, "EVE", 8, 49, 3, 1},
                                        {0, ".  Press ", 32, 49, 0, 1},
                                        {0, " name again, or call your teacher.", 0, 39, 0, 1},
                                        {1, "Please type your name:", 72, 139, 0, 1}})},
        SignOnCase{"a returning student", Class, {}, "", typed_name("ann"), ReturnedNormally,
                   {"ANN", CourseMode::ReturningStudent, 2, 1, 0}, Class, {}, {}},
        SignOnCase{"a student without a bookmark starts at the first activity", Class, {}, "", typed_name("bob"),
                   ReturnedNormally, {"BOB", CourseMode::FirstActivity, 1, 0, 0}, Class, {}, {}},
        SignOnCase{"an assigned activity", Class, {}, "", typed_name("carol"), ReturnedNormally,
                   {"CAROL", CourseMode::AssignedActivity, 2, 2, 1}, Class, {}, {}},
        SignOnCase{"a bookmark not in the course", Class, {}, "", typed_name("dan") + Look, ScriptRanOut, {}, Class,
                   {},
                   plus(StopSignTitle, {{0, "  Your bookmark or assignment is", 0, 59, 0, 1},
                                        {0, "  not compatible with this course.", 0, 49, 0, 1}})},
        SignOnCase{"a returning student after a gap keeps one record",
                   {{3, "ANN", 2, 2, 2}}, {}, "", typed_name("ann"), ReturnedNormally,
                   {"ANN", CourseMode::ReturningStudent, 2, 2, 2}, {{3, "ANN", 2, 2, 2}}, {}, {}},
        SignOnCase{"a new student takes the first gap", {{3, "ANN", 2, 2, 2}}, {}, "", typed_name("eve") + "y",
                   ReturnedNormally, {"EVE", CourseMode::FirstActivity, 1, 0, 0},
                   {{1, "EVE"}, {3, "ANN", 2, 2, 2}}, {}, {}},
        SignOnCase{"a full list with both options off", full_class(), {1, 0, 0, 1}, "",
                   typed_name("eve") + "y" + Look + "{Enter}", ScriptRanOut, {}, full_class(), {},
                   plus(StopSignTitle, {{0, "   The user list is full.  Please ask", 0, 59, 0, 1},
                                        {0, "   your teacher to erase a few names", 0, 49, 0, 1},
                                        {0, "   to make room for yours.", 0, 39, 0, 1}})},
        SignOnCase{"a full list students may make room in", full_class(), {1, 1, 0, 1}, "",
                   typed_name("eve") + "y" + Look + "{Enter}{Enter}", ScriptRanOut, {}, full_class(),
                   {},
                   {{0, "NEW NAME", 127, 194, 0, 3}, {0, "The USER LIST is full.  Please", 16, 159, 0, 1}}},
        SignOnCase{"Ctrl+T is a dead key without the recovery option", Class, {}, "",
                   "{Enter}{Ctrl+T}eve{Enter}y", ReturnedNormally, {"EVE", CourseMode::FirstActivity, 1, 0, 0},
                   with(Class, {5, "EVE"}), {}, {}},
        SignOnCase{"a U= name is used without the prompt", Class, {}, "ann", "{Enter}", ReturnedNormally,
                   {"ANN", CourseMode::ReturningStudent, 2, 1, 0}, Class, {}, {}},
        SignOnCase{"a U= name keeps its first ten characters", Class, {}, "abcdefghijkl", "{Enter}y",
                   ReturnedNormally, {"ABCDEFGHIJ", CourseMode::FirstActivity, 1, 0, 0},
                   with(Class, {5, "ABCDEFGHIJ"}), {}, {}},
        SignOnCase{"a U= name with a character the box cannot type is refused", Class, {}, "ann!",
                   "{Enter}" + Look + "bob{Enter}", ReturnedNormally, {"BOB", CourseMode::FirstActivity, 1, 0, 0},
                   Class, {}, {{0, "Please type your name:", 72, 139, 0, 1}}},
        SignOnCase{"a U= name with the teacher key is refused", Class, {}, "\xF4", "{Enter}" + Look, ScriptRanOut,
                   {}, Class, {}, {{0, "Please type your name:", 72, 139, 0, 1}}},
        SignOnCase{"the title takes only Enter and runs no hot key", Class, {}, "",
                   "{Esc}y{F1}{F4}x" + Look + "{Enter}ann{Enter}", ReturnedNormally,
                   {"ANN", CourseMode::ReturningStudent, 2, 1, 0}, Class, {}, {}},
        SignOnCase{"an empty name asks again", Class, {}, "", "{Enter}   {Enter}" + Look, ScriptRanOut, {}, Class, {},
                   {{0, "Please type your name:", 72, 139, 0, 1}}}),
    NameFromPrintedCase());

TEST_F(CourseTest, TheGreetingsStandWhereTheyAreWritten) {
  write_course(TestCourse);
  write_bytes(ListFile, user_list_bytes("SMITH", {}, Class));
  type_keys(typed_name("ann"));
  ASSERT_EQ(run(sign_on), ReturnedNormally);
  EXPECT_TRUE(text_at(CgaMemory.data(), "Welcome back, ANN.", 96, 89, 0, 1));
  type_keys(typed_name("eve") + "y");
  ASSERT_EQ(run(sign_on), ReturnedNormally);
  EXPECT_TRUE(text_at(CgaMemory.data(), "Thank you, EVE.", 8, 59, 0, 1));
}

TEST_F(CourseTest, TheListsOptionsGoToTheUserAndTheBeep) {
  write_course(TestCourse);
  for (std::uint8_t on : {0, 1}) {
    write_bytes(ListFile, user_list_bytes("SMITH", {1, 0, on, on}, Class));
    type_keys(typed_name("ann"));
    ASSERT_EQ(run(sign_on), ReturnedNormally);
    EXPECT_EQ(CurrentUser.print_score, on);
    EXPECT_EQ(CurrentUser.error_beep, on);
    EXPECT_EQ(ErrorBeepEnabled, on == 1);
  }
}

TEST_F(CourseTest, ANewRecordStartsClean) {
  write_course(TestCourse);
  // An erased record: its name gone, the rest of its bytes left over.
  Bytes list = user_list_bytes("SMITH", {}, {{1, "OLD", 2, 2, 2, 77, 777, 1}});
  list[UserListHeaderSize] = 0;
  write_bytes(ListFile, list);
  type_keys(typed_name("eve") + "y");
  ASSERT_EQ(run(sign_on), ReturnedNormally);
  EXPECT_EQ(read_bytes(ListFile), user_list_bytes("SMITH", {}, {{1, "EVE"}}));
}

// The teacher's way in through the hook record.
UserListImage list_seen_by_teacher_menu;
std::string user_seen_by_teacher_menu;
bool teacher_menu_gives_lesson(UserListImage& list) {
  list_seen_by_teacher_menu = list;
  user_seen_by_teacher_menu = CurrentUser.name.data();
  CurrentUser.mode = static_cast<std::uint8_t>(CourseMode::TeacherLesson);
  return true;
}

TEST_F(CourseTest, TheTeachersNameAndTheRecoveryKeyReachTheTeacherMenuAsTheTeacher) {
  write_course(TestCourse);
  const Bytes list = user_list_bytes("SMITH", {}, Class);
  write_bytes(ListFile, list);
  teacher_hooks.teacher_menu = teacher_menu_gives_lesson;
  struct Case {
    bool recovery;
    std::string keys;
  };
  for (const Case& c : {Case{false, typed_name("Smith")}, Case{true, "{Enter}{Ctrl+T}"}}) {
    SCOPED_TRACE(c.keys);
    platform_options.teacher_recovery = c.recovery;
    user_seen_by_teacher_menu.clear();
    type_keys(c.keys);
    ASSERT_EQ(run(sign_on), ReturnedNormally);
    EXPECT_EQ(user_seen_by_teacher_menu, "SMITH");
    EXPECT_EQ(std::string(CurrentUser.name.data()), "SMITH");
    // The list's teacher name is the teacher's own, whatever key opened it.
    EXPECT_EQ(slot_name(list_seen_by_teacher_menu, TeacherSlot), "SMITH");
    EXPECT_EQ(read_bytes(ListFile), list);
  }
}

TEST_F(CourseTest, SignOnFailsWithTheCourseTableOrTheListMissing) {
  struct Case {
    bool with_contents;
    bool with_list;
    int unwind;
  };
  for (const Case& c : {Case{false, true, 110}, Case{true, false, 2}}) {
    if (c.with_contents) {
      write_course(TestCourse);
    } else {
      write_bytes(LessonFile, lesson_file_bytes({{"title", {0, 0}}}));
    }
    if (c.with_list) {
      write_bytes(ListFile, user_list_bytes("SMITH", {}, Class));
    } else {
      unlink(ListFile);
    }
    type_keys("");
    EXPECT_EQ(run(sign_on), fatal(c.unwind));
  }
  // Without "title" or "STOPSIGN" the picture is missing: 110.
  write_bytes(LessonFile, lesson_file_bytes({{"contents", contents_bytes(TestCourse)}, {"title", {0, 0}}}));
  write_bytes(ListFile, user_list_bytes("SMITH", {0, 0, 0, 1}, Class));
  type_keys(typed_name("eve"));
  EXPECT_EQ(run(sign_on), fatal(110));
}

// Random U= arguments: sign-on takes each only when the box could type it,
// and never stores anything else.
TEST_F(CourseTest, RandomArgumentsAreTakenOnlyWhenTheBoxCouldTypeThem) {
  write_course(TestCourse);
  const Bytes list = user_list_bytes("SMITH", {0, 0, 0, 1}, Class);
  std::mt19937 random(1803);
  const std::string typable = "abcXYZ019 ";
  for (int round = 0; round < 120; ++round) {
    std::string argument;
    const int length = static_cast<int>(random() % 14);
    for (int i = 0; i < length; ++i) {
      argument += random() % 3 == 0 ? static_cast<char>(random() % 255 + 1) : typable[random() % typable.size()];
    }
    write_bytes(ListFile, list);
    reset_course_records();
    Arguments.user_name = argument;
    char name[NameBufferSize];
    name_from_argument(argument.c_str(), name);
    const std::string first_ten = argument.substr(0, NameLimit);
    const bool typable_argument =
        std::all_of(first_ten.begin(), first_ten.end(), [](char ch) { return name_box_character(ch); });
    ASSERT_EQ(std::string(name), typable_argument ? first_ten : "") << round;
    // Adding names is off: an unknown name meets the stop sign, and the
    // prompt follows in either case.
    type_keys("{Enter}{Enter}");
    const Outcome outcome = run(sign_on);
    ASSERT_TRUE(outcome == ScriptRanOut || outcome == ReturnedNormally) << round;
    ASSERT_EQ(read_bytes(ListFile), list) << round;
  }
}

}  // namespace
