// A walk through the sample course as a class takes it, headless with a
// fixed seed (so the dealt problems, and their right answers, are known):
// a new student signs on with U=, takes the first activity (one problem
// answered wrong, shown the hint, then right), finishes it and EXITs; signs
// on again, is greeted as returning and goes on at the next activity; the
// teacher signs on, finds the student's bookmark, count and time in the
// user-list editor and prints the class list; velmar-log reads the class
// log the student's runs wrote. The runs are checked through the user
// list's bytes, the class log and its CSV, the printer file and the screen
// at the script's {snap} points.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "sample_course_fixture.h"

namespace {

constexpr int Cyan = 1, Magenta = 2;

// A student record of the user list: its name, bookmark levels, activities
// completed, seconds spent in them and assignment flag.
struct StudentRecord {
  std::string name;
  int b1 = 0, b2 = 0, b3 = 0;
  int completed = 0, seconds = 0, assigned = 0;
};

// The student records of a 1020-byte user list with a name, in slot order.
std::vector<StudentRecord> students(const std::string& list) {
  std::vector<StudentRecord> found;
  if (list.size() != 1020) return found;
  for (int slot = 0; slot < 50; ++slot) {
    const auto* record = reinterpret_cast<const std::uint8_t*>(list.data()) + 16 + 20 * slot;
    if (record[0] == 0) continue;
    StudentRecord student;
    student.name = std::string(reinterpret_cast<const char*>(record));
    student.b1 = record[12];
    student.b2 = record[13];
    student.b3 = record[14];
    student.completed = record[15] | record[16] << 8;
    student.seconds = record[17] | record[18] << 8;
    student.assigned = record[19];
    found.push_back(student);
  }
  return found;
}

class WalkThrough : public SampleCourseTest {
 protected:
  void SetUp() override {
    SampleCourseTest::SetUp();
    ASSERT_EQ(run_velmar_author({"users", "new", root + "/class.bkm", "TEACHER"}).exit_code, 0);
  }

  // The whole course with the seed 7 and the paced key pieces, signed on
  // with U=`name` unless it is empty.
  ProgramRun run_course(const std::string& name, const std::vector<std::string>& keys) {
    write_host_file("walk.keys", paced(keys));
    std::vector<std::string> args = {"--headless", "--seed=7", "--keys=walk.keys", "--printer=printer.out",
                                     VELMAR_SAMPLE_COURSE, "class.bkm", "."};
    if (!name.empty()) args.push_back("U=" + name);
    return run_velmar(args, "", root);
  }
};

// Key pieces from the start of the activity Using CALC (after the greeting)
// to the first key read of the activity after it. Seed 7 deals (x-3)^2,
// x^2-x at x = 5, and (x+6)(x+4).
const std::vector<std::string> UsingCalc = {
    "{Enter}", "{Enter}", "{Enter}", "{Enter}",  // the pages before YOUR TURN
    "{Enter}", "3x+5x-2{Enter}", "SIMP{Enter}", "{F9}", "{snap brought}",  // CALC and back
    "{Enter}", "{snap problem1}",
    "x^2-9{Enter}", "{snap hint}",  // the square of x-3 is not x^2-9
    "x^2-6x+9{Enter}", "{snap right}", "{Enter}",
    "{snap problem2}", "20{Enter}", "{Enter}",              // 25 - 5
    "{snap problem3}", "x^2+10x+24{Enter}", "{Enter}",      // 6 + 4 and 6 * 4
    "{snap score}", "{Enter}", "{snap next}"};

// The pieces of UsingCalc that a student's clock counts, each five seconds
// after the one before: every one from the activity's start up to the Enter
// that leaves its score page.
const int UsingCalcPaces = static_cast<int>(UsingCalc.size()) - 1;

TEST_F(WalkThrough, ANewStudentTakesTheFirstActivityAndComesBackForTheNext) {
  // The title; Yes to the new name (Y answers at once); the greeting.
  std::vector<std::string> first = {"{Enter}", "{snap confirm}", "y", "{snap greeting}", "{Enter}"};
  first.insert(first.end(), UsingCalc.begin(), UsingCalc.end());
  for (const char* key : {"{Esc}", "y", "{snap exit}", "{Enter}"}) first.push_back(key);
  const ProgramRun run = run_course("ann lee", first);
  ASSERT_EQ(run.exit_code, 255) << run.err;

  EXPECT_TRUE(shows(snapshot("confirm"), "ANN LEE"));
  EXPECT_TRUE(shows(snapshot("confirm"), "spelled right?", 0));
  EXPECT_TRUE(shows(snapshot("greeting"), "The course begins with its first"));
  EXPECT_TRUE(shows(snapshot("brought"), "8x-2", Cyan));
  EXPECT_TRUE(shows(snapshot("brought"), "That is 3x+5x-2 simplified. Well done."));
  EXPECT_TRUE(shows(snapshot("problem1"), "Multiply out"));
  EXPECT_TRUE(shows(snapshot("problem1"), "x-3", Cyan));
  const Frame hint = snapshot("hint");
  EXPECT_TRUE(shows(hint, "Not quite.", Magenta));
  EXPECT_TRUE(shows(hint, "Hint:", Magenta));
  EXPECT_EQ(find_text(hint.data(), "x-3", Magenta).size(), 3u) << "(x-3)^2 = (x-3)(x-3)";
  EXPECT_TRUE(shows(snapshot("right"), "Right, at the second try.", Cyan));
  EXPECT_TRUE(shows(snapshot("problem2"), "when x = 5?"));
  EXPECT_TRUE(shows(snapshot("problem3"), "x+6", Cyan));
  EXPECT_TRUE(shows(snapshot("problem3"), "x+4", Cyan));
  const Frame score = snapshot("score");
  EXPECT_TRUE(shows(score, "YOUR SCORE", 0));
  EXPECT_TRUE(shows(score, "Problems done:           3"));
  EXPECT_TRUE(shows(score, "Right at the first try:  2"));
  EXPECT_TRUE(shows(score, "Right at the second try: 1"));
  EXPECT_TRUE(shows(snapshot("next"), "DEFERS", 0));
  const Frame exit = snapshot("exit");
  EXPECT_TRUE(shows(exit, "EXIT", 0));
  EXPECT_TRUE(shows(exit, "ANN LEE", 0));

  // The bookmark names Using CALC (1-1-0), done once, in about the time the
  // paced keys took (five seconds before each).
  std::vector<StudentRecord> list = students(read_host_file("class.bkm"));
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].name, "ANN LEE");
  EXPECT_EQ((std::vector<int>{list[0].b1, list[0].b2, list[0].b3}), (std::vector<int>{1, 1, 0}));
  EXPECT_EQ(list[0].completed, 1);
  EXPECT_GE(list[0].seconds, 5 * (UsingCalcPaces - 1));
  EXPECT_LE(list[0].seconds, 5 * (UsingCalcPaces + 1));
  EXPECT_EQ(list[0].assigned, 0);

  // Again: welcomed back, and the course goes on at Recording a defer.
  const ProgramRun again =
      run_course("ANN LEE", {"{Enter}", "{snap welcome}", "{Enter}", "{snap resumed}", "{Esc}", "y", "{Enter}"});
  ASSERT_EQ(again.exit_code, 255) << again.err;
  EXPECT_TRUE(shows(snapshot("welcome"), "Good to see you again. Last time you"));
  EXPECT_TRUE(shows(snapshot("welcome"), "Using CALC", Cyan) || shows(snapshot("welcome"), "Using CALC"));
  EXPECT_TRUE(shows(snapshot("resumed"), "DEFERS", 0));
  list = students(read_host_file("class.bkm"));
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ((std::vector<int>{list[0].b1, list[0].b2, list[0].b3, list[0].completed}), (std::vector<int>{1, 1, 0, 1}))
      << "EXIT in the middle of an activity stores nothing";
  const int seconds = list[0].seconds;
  char time[16];
  std::snprintf(time, sizeof time, "%d:%02d", seconds / 3600, seconds / 60 % 60);

  // The class log holds the one scored activity: three problems, three
  // right (two at the first try, one at the second), no HELP, SKIP or BACK,
  // the minutes the activity took.
  EXPECT_EQ(read_host_file("CLSCLASS.LOG").size(), 38u);
  const ProgramRun log = run_velmar_log({"--csv=-", "ANN LEE=CLSCLASS.LOG"}, "", root);
  EXPECT_EQ(log.exit_code, 0) << log.err;
  EXPECT_EQ(log.out, "student,record,bookmark,right,wrong,percent,help,skip,back,minutes\n"
                     "ANN LEE,1,01-01-00,3,0,100,0,0,0," + std::to_string(seconds / 60 % 60) + "\n");

  // The teacher: the TEACHER MENU, the user-list editor (MENU back), Print
  // USER LIST, and Finished.
  const ProgramRun teacher =
      run_course("", {"{Enter}", "teacher{Enter}", "{snap menu}", "{Down}", "{Enter}", "{snap editor}", "{F4}",
                      "{Down}", "{Enter}", "{Enter}", "{Down}", "{Down}", "{Down}", "{Enter}", "{snap finished}",
                      "{Enter}"});
  ASSERT_EQ(teacher.exit_code, 255) << teacher.err;
  EXPECT_TRUE(shows(snapshot("menu"), "TEACHER MENU", 0));
  const Frame editor = snapshot("editor");
  const std::vector<TextPosition> row = find_text(editor.data(), "ANN LEE", 0);
  ASSERT_EQ(row.size(), 1u);
  // On that row, left to right: the bookmark, the count past the bookmark's
  // eight characters, the time past the count.
  int after = row[0].x;
  for (const std::string& figure : {std::string("01-01-00"), std::string("1"), std::string(time)}) {
    const std::vector<TextPosition> at = find_text(editor.data(), figure, 0);
    const auto found =
        std::find_if(at.begin(), at.end(), [&](const TextPosition& p) { return p.y == row[0].y && p.x > after; });
    ASSERT_NE(found, at.end()) << figure << " on ANN LEE's row of the editor";
    after = found->x + 8 * static_cast<int>(figure.size());
  }
  EXPECT_TRUE(shows(snapshot("finished"), "TEACHER", 0));

  // The printed class list: the teacher, then the student's line.
  std::istringstream printed(read_host_file("printer.out"));
  std::vector<std::string> lines;
  for (std::string line; std::getline(printed, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.find_first_not_of(' ') != std::string::npos) lines.push_back(line);
  }
  ASSERT_GE(lines.size(), 3u) << read_host_file("printer.out");
  EXPECT_EQ(lines[1], " TEACHER");
  std::istringstream student(lines[2]);
  std::vector<std::string> words;
  for (std::string word; student >> word;) words.push_back(word);
  EXPECT_EQ(words, (std::vector<std::string>{"ANN", "LEE", "01-01-00", "1", time}));
}

}  // namespace
