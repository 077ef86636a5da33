// The teacher's screens driven by typed keys from sign-on: the TEACHER
// MENU's choices, the user-list editor, printing the list and the program
// options; what the user list, the printer and the screen hold afterwards.
#include "driver/teacher_menu.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "driver/course_fixture.h"
#include "driver/user_list_editor.h"
#include "platform/printer_port.h"
#include "screen/printer.h"
#include "support/test_names.h"

namespace {

using namespace course_test;

const std::string Look = "{F10}{Ctrl+Break}";
// The title, the teacher's name, and the TEACHER MENU on its resting place.
const std::string AsTeacher = "{Enter}smith{Enter}";
const std::string Exit = "{Esc}y";

std::string repeated(const std::string& keys, int times) {
  std::string all;
  for (int i = 0; i < times; ++i) all += keys;
  return all;
}
// The menu's choice `to` with the cursor on item `from` (the menu comes
// back with the cursor on the choice last made; 0 is its resting place).
enum MenuItem { Resting, Edit, Print, Lesson, Options, Finished };
std::string choose(MenuItem from, MenuItem to) {
  return (to > from ? repeated("{Down}", to - from) : repeated("{Up}", from - to)) + "{Enter}";
}
const std::string EditList = choose(Resting, Edit);

// The class of the done-when list: ANN LEE, BOB, CAROL.
const std::vector<Student> Class = {{1, "ANN LEE", 1, 0, 0, 1, 3725},
                                    {2, "BOB", 2, 1, 0, 12, 65},
                                    {3, "CAROL", 2, 2, 1, 3, 0, 1}};
const ListOptions ClassOptions = {1, 0, 1, 1};

struct TeacherCase {
  std::string name;
  std::vector<Student> students;
  std::string keys;
  Outcome outcome;
  std::string teacher_after;  // the list's teacher name afterwards
  std::vector<Student> students_after;
  ListOptions options_after;
  std::vector<std::string> messages;
  std::vector<ShownText> shown;
};
void PrintTo(const TeacherCase& c, std::ostream* os) { *os << c.name; }

class TeacherScreens : public CourseTest, public testing::WithParamInterface<TeacherCase> {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(CourseTest::SetUp());
    SigningOn = true;
    write_course(TestCourse);
  }
  void TearDown() override {
    SigningOn = false;
    disconnect_printer();
    PrinterReady = false;
    CourseTest::TearDown();
  }
};

TEST_P(TeacherScreens, LeaveTheListAsTheTeacherMadeIt) {
  const TeacherCase& c = GetParam();
  write_bytes(ListFile, user_list_bytes("SMITH", ClassOptions, c.students));
  type_keys(c.keys);
  EXPECT_EQ(run(sign_on), c.outcome);
  EXPECT_EQ(read_bytes(ListFile), user_list_bytes(c.teacher_after, c.options_after, c.students_after));
  EXPECT_EQ(messages, c.messages);
  expect_shown(c.shown);
  EXPECT_FALSE(MenuActive);
}

const std::vector<ShownText> MenuShown = {{0, "TEACHER MENU", 111, 194, 0, 3},
                                          {0, "Edit USER LIST", 40, 159, 0, 1},
                                          {0, "Print USER LIST", 40, 139, 0, 1},
                                          {0, "Do a Lesson", 40, 119, 0, 1},
                                          {0, "Change Program Options", 40, 99, 0, 1},
                                          {0, "Finished", 40, 79, 0, 1}};

// The list with one student changed.
std::vector<Student> with_student(std::vector<Student> students, const Student& changed) {
  for (Student& s : students) {
    if (s.slot == changed.slot) {
      s = changed;
      return students;
    }
  }
  students.push_back(changed);
  return students;
}

// Editor keys: the row of slot k on the first page from the default item
// (Next Page, item 13), then Enter.
std::string row(int slot) { return repeated("{Up}", 12 - slot) + "{Enter}"; }
// From the default item: Finished.
const std::string EditorFinished = "{Right}{Right}{Enter}";

INSTANTIATE_TEST_SUITE_P(
    Choices, TeacherScreens,
    testing::Values(
        TeacherCase{"the menu and Finished", Class, AsTeacher + Look + choose(Resting, Finished), fatal(-1), "SMITH", Class,
                    ClassOptions, {}, MenuShown},
        TeacherCase{"EXIT on the menu", Class, AsTeacher + Exit, fatal(-1), "SMITH", Class, ClassOptions, {}, {}},
        TeacherCase{"MENU on the menu is refused", Class, AsTeacher + "{F4}" + choose(Resting, Finished), fatal(-1), "SMITH", Class,
                    ClassOptions, {}, {}},
        TeacherCase{"an erased student: compacted and written",
                    Class, AsTeacher + EditList + row(2) + "   {Enter}" + EditorFinished + choose(Edit, Finished), fatal(-1),
                    "SMITH", {{1, "ANN LEE", 1, 0, 0, 1, 3725}, {2, "CAROL", 2, 2, 1, 3, 0, 1}}, ClassOptions, {},
                    {}},
        TeacherCase{"the editor's pages and the page start",
                    Class, AsTeacher + EditList + Look + Exit, fatal(-1), "SMITH", Class, ClassOptions, {},
                    {{0, "USER LIST", 123, 194, 0, 3},
                     {0, "NAME        BOOKMARK     COUNT  TIME", 24, 175, 0, 1},
                     {0, "SMITH", 24, 161, 0, 3},
                     {0, "ANN LEE", 24, 150, 0, 1},
                     {0, "01-00-00         1  1:02", 120, 150, 0, 1},
                     {0, "02-01-00        12  0:01", 120, 139, 0, 1},
                     {0, "CAROL", 24, 128, 0, 1},
                     {0, "*", 186, 128, 0, 1},
                     {0, "00-00-00         0  0:00", 120, 117, 0, 1},
                     {0, "Next Page", 24, 25, 0, 1}}},
        TeacherCase{"a sorted list: new names go to their place",
                    Class, AsTeacher + EditList + row(4) + "abe{Enter}{Enter}" + EditorFinished + choose(Edit, Finished), fatal(-1),
                    "SMITH",
                    {{1, "ABE", 0, 0, 0, 0, 0, 1}, {2, "ANN LEE", 1, 0, 0, 1, 3725}, {3, "BOB", 2, 1, 0, 12, 65},
                     {4, "CAROL", 2, 2, 1, 3, 0, 1}},
                    ClassOptions, {}, {}},
        TeacherCase{"the teacher renamed", Class,
                    AsTeacher + EditList + row(0) + "jones{Enter}" + EditorFinished + choose(Edit, Finished), fatal(-1), "JONES",
                    Class, ClassOptions, {}, {}},
        TeacherCase{"the teacher's name on a student row: 97 and the old name again",
                    Class, AsTeacher + EditList + row(2) + "smith{Enter}{Enter}" + Look + "{Enter}{Enter}" +
                               EditorFinished + choose(Edit, Finished),
                    fatal(-1), "SMITH", Class, ClassOptions, {"That name has already been used."},
                    {{0, "OB", 33, 138, 0, AnyGround}}},
        TeacherCase{"blanks on the teacher's row: 96", Class,
                    AsTeacher + EditList + row(0) + "      {Enter}{Enter}" + EditorFinished + choose(Edit, Finished), fatal(-1),
                    "SMITH", Class, ClassOptions, {"You cannot delete the teacher name."}, {}},
        TeacherCase{"a bookmark with no activity: 98 and the old one kept",
                    Class, AsTeacher + EditList + row(2) + "{Enter}0102{Enter}{Enter}" + EditorFinished + choose(Edit, Finished),
                    fatal(-1), "SMITH", Class, ClassOptions, {"Bookmark invalid for this course."}, {}},
        TeacherCase{"a bookmark of the course: stored as an assignment",
                    Class, AsTeacher + EditList + row(2) + "{Enter}020202{Enter}" + Look + EditorFinished + choose(Edit, Finished),
                    fatal(-1), "SMITH", with_student(Class, {2, "BOB", 2, 2, 2, 12, 65, 1}), ClassOptions, {},
                    {{0, "02-02-02", 120, 139, 0, 1}, {0, "*", 186, 139, 0, 1}}},
        TeacherCase{"the bookmark's cursor keys skip the dashes",
                    Class,
                    AsTeacher + EditList + row(2) + "{Enter}{Right}{Right}{Right}2{Left}{Left}{Left}{Right} {Right}{Right}2{Right}{Enter}" +
                        EditorFinished + choose(Edit, Finished),
                    fatal(-1), "SMITH", with_student(Class, {2, "BOB", 2, 2, 2, 12, 65, 1}), ClassOptions, {}, {}},
        TeacherCase{"a new name without a bookmark is an assignment of nothing",
                    Class, AsTeacher + EditList + row(4) + "zoe{Enter}{Enter}" + EditorFinished + choose(Edit, Finished),
                    fatal(-1), "SMITH", with_student(Class, {4, "ZOE", 0, 0, 0, 0, 0, 1}), ClassOptions, {}, {}},
        TeacherCase{"MENU in the editor writes nothing", Class,
                    AsTeacher + EditList + row(2) + "   {Enter}{F4}" + Look + choose(Edit, Finished), fatal(-1), "SMITH", Class,
                    ClassOptions, {}, MenuShown},
        TeacherCase{"MENU while a name is typed writes nothing", Class,
                    AsTeacher + EditList + row(2) + "x{F4}" + choose(Edit, Finished), fatal(-1), "SMITH", Class, ClassOptions, {},
                    {}},
        TeacherCase{"the error beep switched off, written by Finished",
                    Class, AsTeacher + choose(Resting, Options) + "{Down}{Down}{Down}{Down}{Enter}{Down}{Enter}" +
                        choose(Options, Finished), fatal(-1),
                    "SMITH", Class, {1, 0, 1, 0}, {}, {}},
        TeacherCase{"every option toggled", Class,
                    AsTeacher + choose(Resting, Options) +
                        "{Down}{Enter}{Down}{Enter}{Down}{Enter}{Down}{Enter}{Down}{Enter}" + choose(Options, Finished),
                    fatal(-1), "SMITH", Class, {0, 1, 0, 0}, {}, {}},
        TeacherCase{"an option toggled twice writes what it was", Class,
                    AsTeacher + choose(Resting, Options) + "{Down}{Enter}{Enter}{Down}{Down}{Down}{Down}{Enter}" +
                        choose(Options, Finished), fatal(-1),
                    "SMITH", Class, ClassOptions, {}, {}},
        TeacherCase{"MENU on the options screen leaves them unwritten", Class,
                    AsTeacher + choose(Resting, Options) + "{Down}{Enter}{F4}" + choose(Options, Finished), fatal(-1), "SMITH", Class, ClassOptions, {},
                    {}},
        TeacherCase{"the options screen", Class, AsTeacher + choose(Resting, Options) + "{Down}{Enter}" + Look + Exit, fatal(-1),
                    "SMITH", Class, ClassOptions, {},
                    {{0, "CHANGE PROGRAM OPTIONS", 71, 194, 0, 3},
                     {0, "NO", 256, 119, 0, 3},
                     {0, "YES", 208, 119, 0, 1},
                     {0, "NO", 256, 99, 0, 3},
                     {0, "YES", 208, 79, 0, 3},
                     {0, "ON", 208, 69, 0, 3},
                     {0, "OFF", 256, 69, 0, 1}}}),
    NameFromPrintedCase());

// Who CurrentUser is when the teacher menu is left.
struct LeavingCase {
  std::string name;
  std::string keys;
  Outcome outcome;
  std::string user;     // CurrentUser's name afterwards
  std::string teacher;  // the list's teacher name afterwards
};
void PrintTo(const LeavingCase& c, std::ostream* os) { *os << c.name; }

class LeavingTheTeacherMenu : public CourseTest, public testing::WithParamInterface<LeavingCase> {};

TEST_P(LeavingTheTeacherMenu, LeavesTheTeacherSignedOn) {
  const LeavingCase& c = GetParam();
  write_course(TestCourse);
  write_bytes(ListFile, user_list_bytes("SMITH", ClassOptions, Class));
  SigningOn = true;
  type_keys(c.keys);
  EXPECT_EQ(run(sign_on), c.outcome);
  SigningOn = false;
  EXPECT_EQ(std::string(CurrentUser.name.data()), c.user);
  if (c.outcome == ReturnedNormally) {
    EXPECT_EQ(CurrentUser.mode, static_cast<std::uint8_t>(CourseMode::TeacherLesson));
  }
  EXPECT_FALSE(MenuActive);
  EXPECT_EQ(read_bytes(ListFile), user_list_bytes(c.teacher, ClassOptions, Class));
}

const std::string RenameTeacher = EditList + row(0) + "jones{Enter}" + EditorFinished;

INSTANTIATE_TEST_SUITE_P(
    Ways, LeavingTheTeacherMenu,
    testing::Values(LeavingCase{"Do a Lesson", AsTeacher + choose(Resting, Lesson), ReturnedNormally, "SMITH", "SMITH"},
                    LeavingCase{"Do a Lesson after a rename", AsTeacher + RenameTeacher + choose(Edit, Lesson),
                                ReturnedNormally, "JONES", "JONES"},
                    LeavingCase{"EXIT after a rename", AsTeacher + RenameTeacher + Exit, fatal(-1), "JONES", "JONES"},
                    LeavingCase{"EXIT after a rename abandoned by MENU",
                                AsTeacher + EditList + row(0) + "jones{Enter}{F4}" + Exit, fatal(-1), "SMITH",
                                "SMITH"}),
    NameFromPrintedCase());

}  // namespace

namespace {

// ---- pages ---------------------------------------------------------------------

struct PageStartCase {
  int start, normalised;
};
void PrintTo(const PageStartCase& c, std::ostream* os) { *os << c.start << " gives " << c.normalised; }

class PageStarts : public testing::TestWithParam<PageStartCase> {};

TEST_P(PageStarts, AreThePagesOfTheList) {
  EXPECT_EQ(normalised_page_start(GetParam().start), GetParam().normalised);
}

INSTANTIATE_TEST_SUITE_P(Table, PageStarts,
                         testing::Values(PageStartCase{0, 0}, PageStartCase{12, 12}, PageStartCase{24, 24},
                                         PageStartCase{36, 36}, PageStartCase{48, 40}, PageStartCase{40, 40},
                                         PageStartCase{52, 0}, PageStartCase{-12, 40}, PageStartCase{28, 28},
                                         PageStartCase{16, 16}, PageStartCase{4, 4}, PageStartCase{-8, 0},
                                         PageStartCase{39, 39}, PageStartCase{40 - 12 + 12, 40}),
                         NameFromPrintedCase());

// 50 students S01..S50, their slots in name order.
std::vector<Student> full_class() {
  std::vector<Student> students;
  for (int slot = 1; slot <= LastStudentSlot; ++slot) {
    students.push_back({slot, (slot < 10 ? "S0" : "S") + std::to_string(slot)});
  }
  return students;
}

// The name on the first row, and whether END OF LIST stands on the page.
struct PageShown {
  std::string first_row;
  int end_of_list_row;  // -1 when not on the page
};

TEST_F(CourseTest, NextAndPreviousPageWalkThePages) {
  write_course(TestCourse);
  write_bytes(ListFile, user_list_bytes("SMITH", ClassOptions, full_class()));
  SigningOn = true;
  // Next Page is the default item; Previous Page is one to the right.
  const std::string next = "{Enter}" + Look, previous = "{Right}{Enter}" + Look;
  type_keys(AsTeacher + EditList + Look + next + next + next + next + next + previous + previous + previous +
            previous + previous + previous + Exit);
  EXPECT_EQ(run(sign_on), fatal(-1));
  SigningOn = false;
  // Page starts 0, 12, 24, 36, 40, 0, then back: 40, 28, 16, 4, 0, 40.
  const std::vector<PageShown> pages = {{"SMITH", -1}, {"S12", -1}, {"S24", -1}, {"S36", -1}, {"S40", 11},
                                        {"SMITH", -1}, {"S40", 11}, {"S28", -1}, {"S16", -1}, {"S04", -1},
                                        {"SMITH", -1}, {"S40", 11}};
  ASSERT_EQ(frames.size(), pages.size());
  for (std::size_t i = 0; i < pages.size(); ++i) {
    const std::uint8_t* frame = frames[i].data();
    EXPECT_FALSE(find_text(frame, pages[i].first_row, 0).empty() ||
                 find_text(frame, pages[i].first_row, 0).front().y != 161)
        << "page " << i << " starts with " << pages[i].first_row;
    const auto end = find_text(frame, "END OF LIST", 0, 3);
    if (pages[i].end_of_list_row < 0) {
      EXPECT_TRUE(end.empty()) << "page " << i;
    } else {
      ASSERT_EQ(end.size(), 1u) << "page " << i;
      EXPECT_EQ(end.front(), (TextPosition{24, 161 - 11 * pages[i].end_of_list_row})) << "page " << i;
    }
  }
}

// ---- compact_and_sort ------------------------------------------------------------

struct CompactCase {
  std::string name;
  std::vector<Student> before, after;
};
void PrintTo(const CompactCase& c, std::ostream* os) { *os << c.name; }

class CompactAndSort : public testing::TestWithParam<CompactCase> {};

UserListImage image_of(const std::vector<Student>& students) {
  const Bytes bytes = user_list_bytes("SMITH", {1, 1, 0, 1}, students);
  UserListFile file;
  std::copy(bytes.begin(), bytes.end(), file.begin());
  UserListImage image;
  image_from_file(file, image);
  return image;
}

TEST_P(CompactAndSort, MovesTheNamesUpInByteOrder) {
  UserListImage image = image_of(GetParam().before);
  // The header's kept byte and the trailing bytes must survive.
  image[15] = 0x5A;
  user_slot(image, TrailingSlot)[0] = 0xDE;
  user_slot(image, TrailingSlot)[3] = 0xEF;
  UserListImage expected = image_of(GetParam().after);
  expected[15] = 0x5A;
  user_slot(expected, TrailingSlot)[0] = 0xDE;
  user_slot(expected, TrailingSlot)[3] = 0xEF;
  compact_and_sort(image);
  EXPECT_EQ(image, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, CompactAndSort,
    testing::Values(
        CompactCase{"an empty list", {}, {}},
        CompactCase{"one student at the end", {{50, "ZED", 1, 2, 3, 4, 5, 1}}, {{1, "ZED", 1, 2, 3, 4, 5, 1}}},
        CompactCase{"gaps closed, records whole", {{2, "BOB", 2, 1, 0, 12, 65}, {7, "ANN", 1, 0, 0, 1, 3725, 1}},
                    {{1, "ANN", 1, 0, 0, 1, 3725, 1}, {2, "BOB", 2, 1, 0, 12, 65}}},
        CompactCase{"byte order: digits, blanks and prefixes",
                    {{1, "B"}, {2, "AB"}, {3, "A B"}, {4, "A"}, {5, "9"}, {6, "AA"}},
                    {{1, "9"}, {2, "A"}, {3, "A B"}, {4, "AA"}, {5, "AB"}, {6, "B"}}},
        CompactCase{"already in order", {{1, "A"}, {2, "B"}}, {{1, "A"}, {2, "B"}}},
        CompactCase{"reversed", {{1, "E"}, {2, "D"}, {3, "C"}, {4, "B"}, {5, "A"}},
                    {{1, "A"}, {2, "B"}, {3, "C"}, {4, "D"}, {5, "E"}}}),
    NameFromPrintedCase());

TEST(CompactAndSortFull, SortsAFullListAndLeavesNoStaleBytes) {
  std::vector<Student> before, after;
  for (int slot = 1; slot <= LastStudentSlot; ++slot) {
    before.push_back({slot, "N" + std::to_string(100 - slot), static_cast<std::uint8_t>(slot)});
  }
  for (int slot = 1; slot <= LastStudentSlot; ++slot) {
    after.push_back({slot, "N" + std::to_string(49 + slot), static_cast<std::uint8_t>(51 - slot)});
  }
  UserListImage image = image_of(before);
  compact_and_sort(image);
  EXPECT_EQ(image, image_of(after));
  // A freed slot keeps nothing of the record that was there.
  UserListImage gapped = image_of({{1, "B", 1, 1, 1, 9, 9, 1}, {2, "A", 2, 2, 2}});
  user_slot(gapped, 1)[0] = 0;  // erased: only the first byte cleared
  compact_and_sort(gapped);
  EXPECT_EQ(gapped, image_of({{1, "A", 2, 2, 2}}));
}

}  // namespace

namespace {

// ---- HELP ----------------------------------------------------------------------

// Pages 1 and 2 of the instructions, each ended with Enter.
const std::string HelpPages = "{F1}{Enter}{Enter}";

struct HelpCase {
  std::string name;
  std::string keys;  // with a look before and after the instructions, and one on page 2
};
void PrintTo(const HelpCase& c, std::ostream* os) { *os << c.name; }

class HelpInTheEditor : public CourseTest, public testing::WithParamInterface<HelpCase> {};

TEST_P(HelpInTheEditor, GivesTheScreenBack) {
  write_course(TestCourse);
  write_bytes(ListFile, user_list_bytes("SMITH", ClassOptions, Class));
  SigningOn = true;
  type_keys(GetParam().keys);
  EXPECT_EQ(run(sign_on), fatal(-1));
  SigningOn = false;
  ASSERT_EQ(frames.size(), 3u);
  EXPECT_TRUE(text_at(frames[1].data(), "USER LIST EDITING INSTRUCTIONS  2 of 2", 7, 194, 0, 3));
  EXPECT_TRUE(text_at(frames[1].data(), "* To ADD an entry, move the cursor to", 0, 169, 0, 1));
  EXPECT_TRUE(frames[0] == frames[2]) << "the screen after the instructions is the one before";
  // And the editor carries on: nothing was changed or written.
  EXPECT_EQ(read_bytes(ListFile), user_list_bytes("SMITH", ClassOptions, Class));
}

INSTANTIATE_TEST_SUITE_P(
    Places, HelpInTheEditor,
    testing::Values(HelpCase{"on a page", AsTeacher + EditList + Look + "{F1}{Enter}" + Look + "{Enter}" + Look + Exit},
                    HelpCase{"inside a name input", AsTeacher + EditList + row(2) + "x" + Look + "{F1}{Enter}" + Look +
                                                        "{Enter}" + Look + "{Enter}" + Exit},
                    HelpCase{"inside a bookmark", AsTeacher + EditList + row(2) + "{Enter}9" + Look + "{F1}{Enter}" +
                                                      Look + "{Enter}" + Look + "{Enter}" + Exit}),
    NameFromPrintedCase());

TEST_F(CourseTest, AnyKeyButEnterOnThe2ndPageShowsThe1stAgain) {
  write_course(TestCourse);
  write_bytes(ListFile, user_list_bytes("SMITH", ClassOptions, Class));
  SigningOn = true;
  // BACK (F2) hands its code back while signing on.
  type_keys(AsTeacher + EditList + "{F1}{Enter}{F2}" + Look + Exit);
  EXPECT_EQ(run(sign_on), fatal(-1));
  SigningOn = false;
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_TRUE(text_at(frames[0].data(), "USER LIST EDITING INSTRUCTIONS  1 of 2", 7, 194, 0, 3));
  EXPECT_TRUE(text_at(frames[0].data(), " The USER LIST holds up to 50 names and", 0, 169, 0, 1));
}

// ---- the student's editor --------------------------------------------------------

// A full class whose students may erase names: EVE is not in it.
class StudentsEditor : public CourseTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(CourseTest::SetUp());
    write_course(TestCourse);
    write_bytes(ListFile, user_list_bytes("SMITH", {1, 1, 0, 1}, full_class()));
    SigningOn = true;
  }
  void TearDown() override {
    SigningOn = false;
    CourseTest::TearDown();
  }
};

// EVE confirms her name, reads the notice and both pages of instructions.
const std::string EveInAFullList = "{Enter}eve{Enter}y{Enter}{Enter}{Enter}";

TEST_F(StudentsEditor, AnEraseMakesRoomForTheStudent) {
  // S02 erased, then EVE signs on into the freed slot.
  type_keys(EveInAFullList + row(2) + "   {Enter}" + EditorFinished + "eve{Enter}y");
  EXPECT_EQ(run(sign_on), ReturnedNormally);
  std::vector<Student> after = full_class();
  after.erase(after.begin() + 1);
  for (Student& s : after) s.slot = &s - after.data() + 1;
  after.push_back({50, "EVE"});
  EXPECT_EQ(read_bytes(ListFile), user_list_bytes("SMITH", {1, 1, 0, 1}, after));
  EXPECT_EQ(std::string(CurrentUser.name.data()), "EVE");
}

TEST_F(StudentsEditor, RefusesTheTeachersRowRenamesAndBookmarks) {
  // Enter on the teacher's row: 96. A new name on S02's row beeps and
  // starts the input again with S02; its unchanged name leads to no
  // bookmark. Then Finished writes nothing, and EVE is still turned away.
  type_keys(EveInAFullList + row(0) + "{Enter}" + row(2) + "zz{Enter}" + Look + "{Enter}" + "1" + Look +
            EditorFinished + "eve{Enter}y" + Look);
  EXPECT_EQ(run(sign_on), ScriptRanOut);
  EXPECT_EQ(messages, std::vector<std::string>{"You cannot delete the teacher name."});
  EXPECT_EQ(read_bytes(ListFile), user_list_bytes("SMITH", {1, 1, 0, 1}, full_class()));
  ASSERT_EQ(frames.size(), 3u);
  // The input again, with the old name.
  EXPECT_TRUE(text_at(frames[0].data(), "02", 33, 138, 0, AnyGround));
  // After the unchanged name the cursor is back on the page (no bookmark
  // input): the key 1 is refused there.
  EXPECT_TRUE(text_at(frames[1].data(), "00-00-00", 120, 139, 0, 1));
  EXPECT_TRUE(text_at(frames[2].data(), "NEW NAME", 127, 194, 0, 3));
}

}  // namespace

namespace {

// ---- printing the list ------------------------------------------------------------

constexpr long long NoPrinter = -2, NeverFails = -1;

// The list as printed for the done-when class (a line end is CR LF).
const std::string ClassPrinted =
    "\r\n\r\n NAME        BOOKMARK     COUNT   TIME\r\n\r\n SMITH\r\n"
    " ANN LEE     01-00-00         1   1:02\r\n"
    " BOB         02-01-00        12   0:01\r\n"
    " CAROL       02-02-01         3   0:00\r\n"
    "\r\n End of List\r\n\r\n";

struct PrintCase {
  std::string name;
  std::vector<Student> students;
  long long fail_after;
  std::string keys;  // after the teacher's name
  std::string printed;
  std::vector<std::string> messages;
};
void PrintTo(const PrintCase& c, std::ostream* os) { *os << c.name; }

class PrintingTheList : public CourseTest, public testing::WithParamInterface<PrintCase> {
 protected:
  void TearDown() override {
    disconnect_printer();
    PrinterReady = false;
    SigningOn = false;
    CourseTest::TearDown();
  }
};

TEST_P(PrintingTheList, SendsEveryStudentOrStopsAtTheFailure) {
  const PrintCase& c = GetParam();
  write_course(TestCourse);
  write_bytes(ListFile, user_list_bytes("SMITH", ClassOptions, c.students));
  const std::string printer = root + "/out.prn";
  if (c.fail_after != NoPrinter) {
    std::string message;
    ASSERT_TRUE(connect_printer_file(printer, c.fail_after, message)) << message;
  }
  SigningOn = true;
  type_keys(AsTeacher + c.keys + Exit);
  EXPECT_EQ(run(sign_on), fatal(-1));
  disconnect_printer();
  EXPECT_EQ(read_host_file("out.prn"), c.printed);
  EXPECT_EQ(messages, c.messages);
  EXPECT_EQ(read_bytes(ListFile), user_list_bytes("SMITH", ClassOptions, c.students));
}

const std::string PrintAndEnter = choose(Resting, Print) + "{Enter}";

INSTANTIATE_TEST_SUITE_P(
    Cases, PrintingTheList,
    testing::Values(
        PrintCase{"the class", Class, NeverFails, PrintAndEnter, ClassPrinted, {}},
        PrintCase{"no printer", Class, NoPrinter, PrintAndEnter + "{Enter}", "", {"Please check your printer."}},
        PrintCase{"a failure after 20 bytes", Class, 20, PrintAndEnter + "{Enter}", ClassPrinted.substr(0, 20),
                  {"Problem with printer."}},
        PrintCase{"a failure within a student's line", Class, 70, PrintAndEnter + "{Enter}",
                  ClassPrinted.substr(0, 70), {"Problem with printer."}},
        PrintCase{"a failure at the last byte", Class, static_cast<long long>(ClassPrinted.size()) - 1,
                  PrintAndEnter + "{Enter}", ClassPrinted.substr(0, ClassPrinted.size() - 1),
                  {"Problem with printer."}},
        PrintCase{"a list with a gap prints everyone",
                  {{1, "ANN LEE", 1, 0, 0, 1, 3725}, {3, "BOB", 2, 1, 0, 12, 65}, {50, "CAROL", 2, 2, 1, 3, 0, 1}},
                  NeverFails, PrintAndEnter, ClassPrinted, {}},
        PrintCase{"an empty class", {}, NeverFails, PrintAndEnter,
                  "\r\n\r\n NAME        BOOKMARK     COUNT   TIME\r\n\r\n SMITH\r\n\r\n End of List\r\n\r\n", {}},
        PrintCase{"the widest figures", {{1, "ABCDEFGHIJ", 99, 99, 99, 65535, 65535}}, NeverFails, PrintAndEnter,
                  "\r\n\r\n NAME        BOOKMARK     COUNT   TIME\r\n\r\n SMITH\r\n"
                  " ABCDEFGHIJ  99-99-99     65535  18:12\r\n\r\n End of List\r\n\r\n",
                  {}},
        PrintCase{"MENU on the instructions prints nothing", Class, NeverFails, choose(Resting, Print) + "{F4}", "",
                  {}},
        PrintCase{"printed twice", Class, NeverFails, PrintAndEnter + "{Enter}{Enter}", ClassPrinted + ClassPrinted,
                  {}}),
    NameFromPrintedCase());

}  // namespace

namespace {

// ---- the options reach the signed-on user at once ------------------------------------

TEST_F(CourseTest, TheBeepAndThePrintOptionChangeAtOnceAndStayAfterMenu) {
  write_course(TestCourse);
  write_bytes(ListFile, user_list_bytes("SMITH", ClassOptions, Class));
  SigningOn = true;
  // Print score off, the beep off, then MENU: nothing written, but the
  // signed-on teacher's options and the beep have changed, and stay in the
  // list the teacher menu works on.
  type_keys(AsTeacher + choose(Resting, Options) + "{Down}{Down}{Down}{Enter}{Down}{Enter}{F4}" +
            choose(Options, Lesson));
  EXPECT_EQ(run(sign_on), ReturnedNormally);
  SigningOn = false;
  EXPECT_FALSE(ErrorBeepEnabled);
  EXPECT_EQ(CurrentUser.error_beep, 0);
  EXPECT_EQ(CurrentUser.print_score, 0);
  EXPECT_EQ(read_bytes(ListFile), user_list_bytes("SMITH", ClassOptions, Class));
}

TEST_F(CourseTest, OptionChangesKeptThroughMenuAreWrittenWithTheNextWrite) {
  write_course(TestCourse);
  write_bytes(ListFile, user_list_bytes("SMITH", ClassOptions, Class));
  SigningOn = true;
  // The beep off and MENU; then an erase in the editor writes the list,
  // and the option with it.
  type_keys(AsTeacher + choose(Resting, Options) + "{Down}{Down}{Down}{Down}{Enter}{F4}" + choose(Options, Edit) +
            row(2) + "   {Enter}" + EditorFinished + Exit);
  EXPECT_EQ(run(sign_on), fatal(-1));
  SigningOn = false;
  EXPECT_EQ(read_bytes(ListFile), user_list_bytes("SMITH", {1, 0, 1, 0},
                                                  {{1, "ANN LEE", 1, 0, 0, 1, 3725}, {2, "CAROL", 2, 2, 1, 3, 0, 1}}));
}

}  // namespace
