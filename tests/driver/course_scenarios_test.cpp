// The fixture course end to end, as a class meets it: the program run with
// a key script over the course and a user list, the list's bytes and the
// exit code afterwards, and the screens at the script's {snap} points.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>

#include "driver/course_fixture.h"
#include "support/frame_probe.h"
#include "support/run_program.h"
#include "support/temp_directory.h"
#include "support/test_names.h"

namespace {

using course_test::Bytes;
using course_test::fixture_course_file;
using course_test::ListOptions;
using course_test::Student;
using course_test::user_list_bytes;

// The items of the fixture's menus: the resting place at y 150, item 1 at
// y 130, item 2 at y 110, each a box at x 0.
constexpr int ItemTops[] = {150, 130, 110};


// Gives each test a directory of its own, `root`, with the course and an empty directory for defer
// files. The user list class.bkm is not made here: a test writes it, or has the author tool create
// it, before it calls play(). Snapshots land in `root` too, so snap() and list() are read after
// the run.
class CourseRun : public TempDirectoryTest {
 protected:
  void SetUp() override {
    // A fatal failure in the base's SetUp returns from that function only; the macro ends this one
    // as well, before it writes into a directory that may not be there.
    ASSERT_NO_FATAL_FAILURE(TempDirectoryTest::SetUp());
    const std::string course = fixture_course_file();
    ASSERT_FALSE(course.empty()) << "the fixture course is built with the tests";
    write_host_file("course.dat", course);
    make_directory("defers");
  }

  // Runs the course headless with `keys` typed, the platform options and
  // the U= argument given.
  ProgramRun play(const std::string& keys, const std::vector<std::string>& options = {},
                  const std::string& argument = "") {
    // Each call overwrites k.keys, so one test can run the program several times, each time with
    // its own script.
    write_host_file("k.keys", keys);
    std::vector<std::string> args = {"--headless", "--keys=k.keys"};
    args.insert(args.end(), options.begin(), options.end());
    // The options come first, then the course, the user list and the defer directory in this
    // order. An empty `argument` leaves U= out altogether, which is how most scenarios reach the
    // name prompt.
    args.insert(args.end(), {"course.dat", "class.bkm", "defers"});
    if (!argument.empty()) args.push_back("U=" + argument);
    return run_velmar(args, "", root);
  }

  // The screen of snapshot `name`.
  std::vector<std::uint8_t> snap(const std::string& name) {
    std::vector<std::uint8_t> frame;
    // EXPECT and not ASSERT, since a function that returns a value cannot use ASSERT. The test
    // therefore goes on after a missing picture, and the next line gives it a blank screen of full
    // size, so that the probes have memory to read.
    EXPECT_TRUE(frame_from_png(root + "/" + name + ".png", frame)) << name;
    if (frame.empty()) frame.assign(CgaMemorySize, 0);
    return frame;
  }

  // Reads the file anew at each call; a result kept from before a run is the state before it.
  Bytes list() {
    const std::string bytes = read_host_file("class.bkm");
    return Bytes(bytes.begin(), bytes.end());
  }
};

// Which menu item the cursor stands on: the item whose box is filled.
int marked_item(const std::vector<std::uint8_t>& frame) {
  // Counts the pixels of colour 2 in each item's box, 8 wide and 10 high: for item 1 these are the
  // rows 130 down to 121. The fullest box wins and a tie goes to the earlier item. With no such
  // pixel in a box the answer stays -1, so a screen without a cursor does not pass for one at the
  // resting place, item 0.
  int marked = -1, most = 0;
  for (int item = 0; item < 3; ++item) {
    int filled = 0;
    for (int x = 0; x < 8; ++x) {
      for (int y = ItemTops[item]; y > ItemTops[item] - 10; --y) filled += pixel_at(frame.data(), x, y) == 2;
    }
    if (filled > most) {
      most = filled;
      marked = item;
    }
  }
  return marked;
}

// A text expected on a snapshot: anywhere in its ink, or at its place in
// its ink and paper; or a marked menu item.
struct Shown {
  // The short form {"greeting", "NEW"} leaves x at -1, which means a search over the whole screen
  // in ink 0 on any paper. With x and y given, the text must stand exactly there. `present` false
  // turns either check round: the text must be missing.
  std::string snap;
  std::string text;
  int x = -1, y = -1, ink = 0, paper = AnyGround;
  int marked = -1;   // the menu item marked (text empty)
  bool present = true;
};

// One run from start to end. `students` and `after` are both turned into list bytes with the same
// teacher and the same `options`, so a scenario can expect changed students but not changed
// options. `keys` must carry the run to its end, the exit questions included.
struct Scenario {
  std::string name;
  std::vector<Student> students;
  ListOptions options;
  std::vector<std::string> platform_options;
  std::string argument;
  std::string keys;
  int exit_code;
  // The list afterwards: the students as they are then (the seconds spent
  // are not compared).
  std::vector<Student> after;
  std::vector<Shown> shown;
};
void PrintTo(const Scenario& s, std::ostream* os) { *os << s.name; }

// A user list's bytes with every record's seconds spent left out.
Bytes without_times(Bytes list) {
  // The length is tested before a byte is touched, so a list of the wrong size comes back as it is
  // and the comparison with the expected bytes then fails, instead of an index running past its
  // end. Slots count from 1, so slot 1 begins right after the header.
  for (int slot = 1; slot <= LastStudentSlot && list.size() == UserListFileSize; ++slot) {
    const int at = UserListHeaderSize + (slot - 1) * UserSlotSize + TimeField;
    list[at] = list[at + 1] = 0;
  }
  return list;
}

// Fills slots 1 to LastStudentSlot with S1, S2 and so on. No slot is left for a new name, and EVE,
// the name typed in the scenario, is not among them.
std::vector<Student> full_class() {
  std::vector<Student> students;
  for (int slot = 1; slot <= LastStudentSlot; ++slot) students.push_back({slot, "S" + std::to_string(slot)});
  return students;
}

class CourseScenario : public CourseRun, public testing::WithParamInterface<Scenario> {};

TEST_P(CourseScenario, RunsAsTheClassSeesIt) {
  const Scenario& s = GetParam();
  // The list is written before the run, because the program reads and changes this same file. A
  // scenario that expects no change gives the same students in `after`.
  const Bytes before = user_list_bytes("SMITH", s.options, s.students);
  write_host_file("class.bkm", std::string(before.begin(), before.end()));
  const ProgramRun run = play(s.keys, s.platform_options, s.argument);
  EXPECT_EQ(run.exit_code, s.exit_code) << run.err;
  // Both sides lose their times, since how long a run takes is not fixed. The other bytes must
  // agree, so a stray write into another student's slot shows up here too.
  EXPECT_EQ(without_times(list()), without_times(user_list_bytes("SMITH", s.options, s.after)));
  for (const Shown& shown : s.shown) {
    // One scenario can check the same snapshot several times; the trace says which snapshot and
    // which text a failure belongs to.
    SCOPED_TRACE(shown.snap + ": " + (shown.text.empty() ? "marked item" : shown.text));
    const std::vector<std::uint8_t> frame = snap(shown.snap);
    // This case has to be asked first: a marked-item check also leaves x at -1 and would otherwise
    // become a search for an empty text.
    if (shown.text.empty()) {
      EXPECT_EQ(marked_item(frame), shown.marked);
    } else if (shown.x < 0) {
      // An empty result of find_text means the text is nowhere on the screen. So with `present`
      // false the check passes just when nothing was found.
      EXPECT_EQ(!find_text(frame.data(), shown.text, shown.ink, shown.paper).empty(), shown.present);
    } else {
      EXPECT_EQ(text_at(frame.data(), shown.text, shown.x, shown.y, shown.ink, shown.paper), shown.present);
    }
  }
}

const std::string Exit = "{Esc}y{Enter}";  // EXIT confirmed, then the exit screen's Enter
const std::string ExitUnnamed = "{Esc}y";  // nobody signed on: no exit screen

// A student is written as slot, name, three levels and kind, with further fields 0 or left out.
// The levels decide where a run begins: the bookmark 2-2-1 is alg2a, so the next activity is
// alg2b. Once that is done the bookmark becomes 2-2-2, the following step meets the end, and
// FINISHED leads to the level-1 menu on item 2. With 2-2-2 from the start no activity runs first,
// and the menu stands on item 1. Scripts end with Exit when a student is signed on and with
// ExitUnnamed when nobody is.
INSTANTIATE_TEST_SUITE_P(
    Class, CourseScenario,
    testing::Values(
        Scenario{"a new student is added and starts at the first activity",
                 {},
                 {},
                 {},
                 "",
                 "{Enter} ann lee{Enter}y{snap greeting}{Enter}{snap intro}{Enter}{snap alg1}" + Exit,
                 255,
                 {{1, "ANN LEE", 1, 0, 0, 1}},
                 {{"greeting", "NEW"}, {"intro", "intro"}, {"alg1", "alg1"}}},
        Scenario{"a returning student goes to the activity after the bookmark",
                 {{1, "ANN LEE", 1, 0, 0, 1, 5}},
                 {},
                 {},
                 "",
                 "{Enter}ann lee{Enter}{snap greeting}{Enter}{snap activity}" + Exit,
                 255,
                 {{1, "ANN LEE", 1, 0, 0, 1, 5}},
                 {{"greeting", "BACK"}, {"activity", "alg1"}, {"activity", "LEVEL", -1, -1, 0, AnyGround, -1, false}}},
        Scenario{"BACK in a greeting ends it as its Enter would",
                 {{1, "ANN LEE", 1, 0, 0, 1, 5}},
                 {},
                 {},
                 "",
                 "{Enter}ann lee{Enter}{F2}{snap activity}" + Exit,
                 255,
                 {{1, "ANN LEE", 1, 0, 0, 1, 5}},
                 {{"activity", "alg1"}}},
        Scenario{"EXIT at the question shows no reminder of a name not in the list",
                 {{1, "ANN"}},
                 {},
                 {},
                 "",
                 "{Enter}eve{Enter}{Esc}y",
                 255,
                 {{1, "ANN"}},
                 {}},
        Scenario{"an assigned activity runs itself and its flag is cleared",
                 {{1, "ANN", 2, 2, 1, 3, 100, 1}},
                 {},
                 {},
                 "",
                 "{Enter}ann{Enter}{snap greeting}{Enter}{snap assigned}{Enter}{snap next}" + Exit,
                 255,
                 {{1, "ANN", 2, 2, 1, 4, 0, 0}},
                 {{"greeting", "ASSIGNED"}, {"assigned", "alg2a"}, {"next", "alg2b"}}},
        Scenario{"a full list with both options off meets the stop sign after the question",
                 full_class(),
                 {1, 0, 0, 1},
                 {},
                 "",
                 "{Enter}eve{Enter}{snap question}y{snap stop}{Enter}{snap prompt}" + ExitUnnamed,
                 255,
                 full_class(),
                 {{"question", "NEW NAME", 127, 194, 0, 3},
                  {"question", "EVE", 32, 169, 3, 1},
                  {"stop", "CALL YOUR TEACHER", 91, 194, 0, 3},
                  {"stop", "   The user list is full.  Please ask", 0, 59, 0, 1},
                  {"stop", "STOP", 144, 124, 3},
                  {"prompt", "Please type your name:", 72, 139, 0, 1}}},
        Scenario{"a new name the teacher does not let students add",
                 {{1, "ANN"}},
                 {0, 0, 0, 1},
                 {},
                 "",
                 "{Enter}eve{Enter}{snap stop}{Enter}" + ExitUnnamed,
                 255,
                 {{1, "ANN"}},
                 {{"stop", "The program does not know the name", 8, 59, 0, 1}, {"stop", "EVE", 8, 49, 3, 1}}},
        Scenario{"No at the question stores nothing",
                 {{1, "ANN"}},
                 {},
                 {},
                 "",
                 "{Enter}eve{Enter}n{snap prompt}" + ExitUnnamed,
                 255,
                 {{1, "ANN"}},
                 {{"prompt", "Please type your name:", 72, 139, 0, 1},
                  {"prompt", "EVE", -1, -1, 0, AnyGround, -1, false}}},
        Scenario{"the teacher's name opens the teacher menu",
                 {{1, "ANN"}},
                 {},
                 {},
                 "",
                 "{Enter}smith{Enter}{snap menu}{Esc}y{snap exit}{Enter}",
                 255,
                 {{1, "ANN"}},
                 {{"menu", "TEACHER MENU", 111, 194, 0, 3}, {"exit", "SMITH", 52, 128, 0, 3}}},
        Scenario{"a bookmark not in the course meets the stop sign",
                 {{1, "ANN", 9, 9, 9}},
                 {},
                 {},
                 "",
                 "{Enter}ann{Enter}{snap stop}{Enter}{snap prompt}" + ExitUnnamed,
                 255,
                 {{1, "ANN", 9, 9, 9}},
                 {{"stop", "  Your bookmark or assignment is", 0, 59, 0, 1},
                  {"stop", "  not compatible with this course.", 0, 49, 0, 1},
                  {"prompt", "Please type your name:", 72, 139, 0, 1}}},
        Scenario{"a bookmark on the last activity ends the course: the level-1 menu on item 1",
                 {{1, "ANN", 2, 2, 2, 4}},
                 {},
                 {},
                 "",
                 "{Enter}ann{Enter}{snap finished}{Enter}{snap menu}" + Exit,
                 255,
                 {{1, "ANN", 2, 2, 2, 4}},
                 {{"finished", "FINISHED"}, {"menu", "LEVEL 1"}, {"menu", "", -1, -1, 0, AnyGround, 1}}},
        Scenario{"walking past the last activity: the level-1 menu on item 2",
                 {{1, "ANN", 2, 2, 1, 2}},
                 {},
                 {},
                 "",
                 "{Enter}ann{Enter}{Enter}{snap last}{Enter}{snap finished}{Enter}{snap menu}" + Exit,
                 255,
                 {{1, "ANN", 2, 2, 2, 3}},
                 {{"last", "alg2b"}, {"finished", "FINISHED"}, {"menu", "LEVEL 1"},
                  {"menu", "", -1, -1, 0, AnyGround, 2}}},
        Scenario{"MENU goes one level up each time, and not above level 1",
                 {{1, "ANN", 2, 1, 0, 1}},
                 {},
                 {},
                 "",
                 "{Enter}ann{Enter}{Enter}{snap activity}{F4}y{snap level3}{F4}{snap level2}{F4}{snap level1}{F4}"
                 "{snap still}" +
                     Exit,
                 255,
                 {{1, "ANN", 2, 1, 0, 1}},
                 {{"activity", "alg2a"},
                  {"level3", "LEVEL 3"},
                  {"level3", "", -1, -1, 0, AnyGround, 1},
                  {"level2", "LEVEL 2"},
                  {"level2", "", -1, -1, 0, AnyGround, 2},
                  {"level1", "LEVEL 1"},
                  {"level1", "", -1, -1, 0, AnyGround, 2},
                  {"level1", "MENU", -1, -1, 0, 3, -1, false},
                  {"still", "LEVEL 1"}}},
        Scenario{"item 1's own record starts at once, with no level-2 menu",
                 {{1, "ANN", 2, 2, 2, 4}},
                 {},
                 {},
                 "",
                 "{Enter}ann{Enter}{Enter}{Enter}{snap intro}" + Exit,
                 255,
                 {{1, "ANN", 2, 2, 2, 4}},
                 {{"intro", "intro"}, {"intro", "LEVEL 2", -1, -1, 0, AnyGround, -1, false}}},
        Scenario{"the menus lead down to a level-3 activity",
                 {{1, "ANN", 2, 2, 2, 4}},
                 {},
                 {},
                 "",
                 "{Enter}ann{Enter}{Enter}{Down}{Enter}{snap level2}{Down}{Down}{Enter}{snap level3}{Down}{Down}"
                 "{Enter}{snap activity}" +
                     Exit,
                 255,
                 {{1, "ANN", 2, 2, 2, 4}},
                 {{"level2", "LEVEL 2"},
                  {"level2", "", -1, -1, 0, AnyGround, 0},
                  {"level3", "LEVEL 3"},
                  {"activity", "alg2b"}}},
        Scenario{"Ctrl+T is dead without the teacher-recovery option",
                 {{1, "ANN"}},
                 {},
                 {},
                 "",
                 "{Enter}{Ctrl+T}{snap prompt}" + ExitUnnamed,
                 255,
                 {{1, "ANN"}},
                 {{"prompt", "SIGN-ON", 131, 194, 0, 3}, {"prompt", "Please type your name:", 72, 139, 0, 1}}},
        Scenario{"Ctrl+T with the option opens the teacher's screens as the teacher",
                 {{1, "ANN"}},
                 {},
                 {"--teacher-recovery"},
                 "",
                 "{Enter}{Ctrl+T}{snap menu}{Esc}y{snap exit}{Enter}",
                 255,
                 {{1, "ANN"}},
                 {{"menu", "TEACHER MENU", 111, 194, 0, 3}, {"exit", "SMITH", 52, 128, 0, 3}}},
        Scenario{"a U= name signs on without the prompt",
                 {{1, "ANN", 1, 0, 0, 1}},
                 {},
                 {},
                 "ann",
                 "{Enter}{snap greeting}{Enter}{snap activity}" + Exit,
                 255,
                 {{1, "ANN", 1, 0, 0, 1}},
                 {{"greeting", "BACK"}, {"activity", "alg1"}}},
        Scenario{"a U= name the box could not type meets the empty prompt",
                 {{1, "ANN", 1, 0, 0, 1}},
                 {},
                 {},
                 "ann!",
                 "{Enter}{snap prompt}" + ExitUnnamed,
                 255,
                 {{1, "ANN", 1, 0, 0, 1}},
                 {{"prompt", "Please type your name:", 72, 139, 0, 1}}},
        Scenario{"the exit screen reminds a signed-on student of the name",
                 {{1, "ANN LEE", 1, 0, 0, 1}},
                 {},
                 {},
                 "",
                 "{Enter}ann lee{Enter}{Enter}{Esc}y{snap exit}{Enter}",
                 255,
                 {{1, "ANN LEE", 1, 0, 0, 1}},
                 {{"exit", "EXIT", 143, 194, 0, 3},
                  {"exit", "    Next time you sign on, be sure", 20, 158, 3, 0},
                  {"exit", "ANN LEE", 52, 128, 0, 3}}}),
    NameFromPrintedCase());

// The parts build on one another: each run finds class.bkm as the one before left it, and `fresh`
// and `after_new` are the states it is compared with. Moving a part changes what the later ones
// start from.
TEST_F(CourseRun, TheNewClassListAndTheFirstRunsGiveTheirBytes) {
  // A new list: exactly these 16 bytes and 1004 zero bytes.
  ASSERT_EQ(run_velmar_author({"users", "new", "class.bkm", " smith "}, "", root).exit_code, 0);
  // The length 16 is needed because the text is full of NULs; without it the string would end
  // after SMITH. The name was given as " smith ", so it is stored in capitals and without its
  // blanks. 16 and 1004 bytes make the 1020 that a list has.
  const std::string header("SMITH\0\0\0\0\0\0\x01\0\0\x01\0", 16);
  EXPECT_EQ(read_host_file("class.bkm"), header + std::string(1004, '\0'));
  // A second `new` on the same file must answer 1, as the list now exists. `fresh` is read after
  // it and is the base for the comparisons with the student added.
  EXPECT_EQ(run_velmar_author({"users", "new", "class.bkm", " smith "}, "", root).exit_code, 1);
  const Bytes fresh = list();

  // A new student: added, the bookmark 01-00-00 after intro.
  ASSERT_EQ(play("{Enter} ann lee{Enter}y{Enter}{Enter}{Esc}y{Enter}").exit_code, 255);
  const Bytes after_new = list();
  ASSERT_EQ(after_new.size(), 1020u);
  // Twelve bytes for the name: ANN LEE takes seven and zeros fill the other five. The blank typed
  // before the name is gone and the letters are capitals.
  EXPECT_EQ(Bytes(after_new.begin() + 16, after_new.begin() + 28),
            (Bytes{0x41, 0x4E, 0x4E, 0x20, 0x4C, 0x45, 0x45, 0, 0, 0, 0, 0}));
  // The three levels 1, 0, 0, then the kind 1, then a zero. Bytes 33 and 34 are left out of these
  // comparisons.
  EXPECT_EQ(Bytes(after_new.begin() + 28, after_new.begin() + 33), (Bytes{1, 0, 0, 1, 0}));
  EXPECT_EQ(after_new[35], 0);
  EXPECT_EQ(Bytes(after_new.begin(), after_new.begin() + 16), Bytes(fresh.begin(), fresh.begin() + 16));
  // The first student's record takes bytes 16 to 35. The header before it and the bytes from 36 on
  // must be those of the fresh list, so adding one student touches nothing else.
  EXPECT_EQ(Bytes(after_new.begin() + 36, after_new.end()), Bytes(fresh.begin() + 36, fresh.end()));

  // Back again: straight to alg1, nothing written.
  ASSERT_EQ(play("{Enter}ann lee{Enter}{Enter}{snap back}{Esc}y{Enter}").exit_code, 255);
  EXPECT_FALSE(find_text(snap("back").data(), "alg1", 0).empty());
  // Compared without without_times: a run that writes nothing must leave the two time bytes alone
  // as well.
  EXPECT_EQ(list(), after_new);

  // Ctrl+T at the prompt: the sign-on screen stays.
  ASSERT_EQ(play("{Enter}{Ctrl+T}{snap signon}{Esc}y").exit_code, 255);
  const std::vector<std::uint8_t> signon = snap("signon");
  EXPECT_TRUE(text_at(signon.data(), "SIGN-ON", 131, 194, 0, 3));
  EXPECT_TRUE(text_at(signon.data(), "Please type your name:", 72, 139, 0, 1));
  EXPECT_EQ(list(), after_new);

  // A list cut short, and one of zero bytes: refused, named, unchanged.
  for (const std::string& bad : {std::string(after_new.begin(), after_new.end() - 1), std::string(1020, '\0')}) {
    // The first bad list has 1019 bytes and fails by its length; the second has the right 1020 but
    // holds nothing, so the length by itself is not enough to be accepted.
    write_host_file("class.bkm", bad);
    const ProgramRun run = play("{Enter}{Enter}");
    EXPECT_EQ(run.exit_code, 11);
    // Exactly one line break: the refusal is a single line, and that line names the file.
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_NE(run.err.find("class.bkm"), std::string::npos) << run.err;
    EXPECT_EQ(read_host_file("class.bkm"), bad);
  }
}

// A course whose level-1 menu records no item: after its one activity the
// course would come back to a menu without a choice for ever; it ends with
// 106 instead.
TEST_F(CourseRun, ALevelOneMenuWithoutAChoiceEndsTheRunWith106) {
  const std::string fixture = std::string(VELMAR_TEST_DATA) + "/course";
  // The parent comes first, then the two directories inside it that the build reads from.
  make_directory("c");
  make_directory("c/lessons");
  make_directory("c/pictures");
  for (const char* picture : {"title.pic", "STOPSIGN.pic"}) {
    write_host_file(std::string("c/pictures/") + picture, whole_file(fixture + "/pictures/" + picture));
  }
  write_host_file("c/contents.txt", "course T2\nactivity levels=1 member=intro\n");
  // The level-1 entry clears the screen and returns without recording a choice, which is the case
  // under test. The lesson below returns at once, so the run gets from the new student through
  // intro to this menu with no further key.
  write_host_file("c/lessons/menu.les", "entries 2 level1\nreturn\nlevel1:\nclear-screen\nreturn\n");
  write_host_file("c/lessons/intro.les", "return\n");
  // Replaces the fixture course that SetUp put at course.dat, so play() runs the small course
  // without a change to its arguments.
  ASSERT_EQ(run_velmar_author({"build", "c", "-o", "course.dat"}, "", root).exit_code, 0);
  const Bytes before = user_list_bytes("SMITH", {}, {});
  write_host_file("class.bkm", std::string(before.begin(), before.end()));
  // The name, Yes, then the fatal message's Enter and the exit screen's.
  EXPECT_EQ(play("{Enter}eve{Enter}y{Enter}{Enter}").exit_code, 106);
}

TEST_F(CourseRun, AFatalErrorAfterSignOnShowsTheReminderAndTheMessage) {
  // The course table names "alg9" where it names "alg1": the walk reaches a
  // member the file does not hold.
  std::string course = read_host_file("course.dat");
  // Kind 1, levels 2-1-0, then the member name. The literal is split because "\x00a" would be read
  // as one hexadecimal escape that swallows the a; the length 8 keeps the zero byte inside the
  // string.
  const std::string record("\x01\x02\x01\x00" "alg1", 8);
  const std::size_t at = course.find(record);
  ASSERT_NE(at, std::string::npos);
  // Four bytes of kind and levels, then a, l, g: offset 7 is the digit. The record keeps its
  // length, so nothing after it in the file moves.
  course[at + 7] = '9';
  write_host_file("course.dat", course);
  // The bookmark stands on intro, so the activity after it is the altered record and the error
  // comes directly after the greeting.
  const Bytes before = user_list_bytes("SMITH", {}, {{1, "ANN LEE", 1, 0, 0, 1}});
  write_host_file("class.bkm", std::string(before.begin(), before.end()));
  // One Enter each for the greeting, the fatal message and the reminder; a snapshot is taken
  // before the last two are left.
  const ProgramRun run = play("{Enter}ann lee{Enter}{Enter}{snap message}{Enter}{snap reminder}{Enter}");
  EXPECT_EQ(run.exit_code, 110);
  const std::vector<std::uint8_t> message = snap("message");
  EXPECT_TRUE(text_at(message.data(), "CANNOT RECOVER FROM FATAL ERROR", 35, 194, 0, 3));
  EXPECT_FALSE(find_text(message.data(), "File not found in DAT file.", 2).empty());
  const std::vector<std::uint8_t> reminder = snap("reminder");
  EXPECT_TRUE(text_at(reminder.data(), "ANN LEE", 52, 128, 0, 3));
  EXPECT_TRUE(text_at(reminder.data(), "    one you completed.", 20, 88, 3, 0));
  // The activity never ran, so the bookmark and even the time bytes must be as they were before
  // the run.
  EXPECT_EQ(list(), before);
}

}  // namespace
