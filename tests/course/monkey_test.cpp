// Monkey runs over the whole sample course: for each of ten fixed seeds a
// student signs on and then 10 000 random keys are typed (printable keys,
// Enter, Esc, Backspace, the cursor and page keys, the function keys that
// are the course's hot keys). Every run must end with an exit code the
// program documents for it (the script running out, or EXIT confirmed),
// within the run's bounds, and leave a user list that reads back.
#include <sys/stat.h>

#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "sample_course_fixture.h"
#include "support/test_names.h"

namespace {

// A key script of `count` random keys after the sign-on of a new student.
std::string monkey_keys(unsigned seed, int count) {
  static const std::vector<std::string> named = {
      "{Enter}", "{Backspace}", "{Up}", "{Down}", "{Left}", "{Right}", "{PgUp}", "{PgDn}", "{Home}", "{End}",
      "{Del}", "{Ins}", "{Tab}", "{F1}", "{F2}", "{F3}", "{F4}", "{F5}", "{F6}", "{F7}", "{F8}", "{F9}", "{F10}"};
  static const std::string printable = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789+-*/^()=.,;: #";
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> kind(0, 99);
  std::string keys = "{Enter}monkey " + std::to_string(seed) + "{Enter}y";
  for (int i = 0; i < count; ++i) {
    const int k = kind(random);
    if (k < 1) {
      keys += "{Esc}n";  // EXIT, and No: a run would otherwise end within some hundred keys
    } else if (k < 45) {
      keys += named[std::uniform_int_distribution<std::size_t>(0, named.size() - 1)(random)];
    } else {
      keys += printable[std::uniform_int_distribution<std::size_t>(0, printable.size() - 1)(random)];
    }
  }
  return keys;
}

struct MonkeyCase {
  unsigned seed;
};

void PrintTo(const MonkeyCase& c, std::ostream* os) { *os << "seed " << c.seed; }

class MonkeyRun : public SampleCourseTest, public testing::WithParamInterface<MonkeyCase> {};

TEST_P(MonkeyRun, EndsAsDocumentedAndLeavesAValidUserList) {
  const unsigned seed = GetParam().seed;
  ASSERT_EQ(run_velmar_author({"users", "new", root + "/u.bkm", "TEACHER"}).exit_code, 0);
  ASSERT_EQ(mkdir((root + "/defers").c_str(), 0755), 0);
  write_host_file("monkey.keys", monkey_keys(seed, 10000));
  const ProgramRun run = run_velmar({"--headless", "--seed=" + std::to_string(seed), "--keys=monkey.keys",
                                     "--printer=printer.out", VELMAR_SAMPLE_COURSE, "u.bkm", "defers"},
                                    "", root);
  EXPECT_FALSE(run.killed) << "the run hung or flooded its output";
  EXPECT_TRUE(run.exit_code == 240 || run.exit_code == 255) << "exit code " << run.exit_code << "\n" << run.err;
  EXPECT_EQ(run.err.find("runtime error"), std::string::npos) << run.err;
  EXPECT_EQ(run.err.find("Sanitizer"), std::string::npos) << run.err;

  const ProgramRun show = run_velmar_author({"users", "show", root + "/u.bkm"});
  EXPECT_EQ(show.exit_code, 0) << show.out << show.err;
  EXPECT_EQ(show.out.rfind("teacher: TEACHER\n", 0), 0u) << show.out;
}

INSTANTIATE_TEST_SUITE_P(SampleCourse, MonkeyRun,
                         testing::Values(MonkeyCase{1}, MonkeyCase{2}, MonkeyCase{3}, MonkeyCase{4}, MonkeyCase{5},
                                         MonkeyCase{6}, MonkeyCase{7}, MonkeyCase{8}, MonkeyCase{9}, MonkeyCase{10}),
                         NameFromPrintedCase());

}  // namespace
