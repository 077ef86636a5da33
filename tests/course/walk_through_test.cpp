// A walk through the sample course as a class takes it, headless with a
// fixed seed (so the dealt problems, and their right answers, are known):
// a new student signs on with U=, takes the first activity (one problem
// answered wrong, shown the hint, then right), finishes it and EXITs; signs
// on again, is greeted as returning and goes on at the next activity. The
// runs are checked through the user list's bytes and the screen at the
// script's {snap} points.
#include <cstdint>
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

  // The whole course, signed on with U=`name`, the seed 7 and the paced
  // key pieces.
  ProgramRun run_course(const std::string& name, const std::vector<std::string>& keys) {
    write_host_file("walk.keys", paced(keys));
    return run_velmar({"--headless", "--seed=7", "--keys=walk.keys", "--printer=printer.out", VELMAR_SAMPLE_COURSE,
                       "class.bkm", ".", "U=" + name},
                      "", root);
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
}

}  // namespace
