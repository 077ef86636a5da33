// The teacher's screens, the score report and velmar-log as whole runs of
// the programs: the course fixture built with velmar-author, a fresh copy
// of the class list for every run, the printer a file, the keys a script.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/frame_probe.h"
#include "support/printer_file.h"
#include "support/run_program.h"
#include "support/temp_directory.h"
#include "support/test_names.h"

namespace {

std::string bytes(std::initializer_list<int> values) {
  std::string text;
  for (const int v : values) text += static_cast<char>(v);
  return text;
}

// The class list of the runs, 1020 bytes: SMITH with the options 1, 0, 1, 1
// and a kept byte 5A; ANN LEE 01-00-00 (1 activity, 3725 s), BOB 02-01-00
// (12, 65 s), CAROL 02-02-01 (3, 0 s, assigned); the trailing DE AD BE EF.
const std::string Header = bytes({0x53, 0x4D, 0x49, 0x54, 0x48, 0, 0, 0, 0, 0, 0, 1, 0, 1, 1, 0x5A});
const std::string Ann = bytes({0x41, 0x4E, 0x4E, 0x20, 0x4C, 0x45, 0x45, 0, 0, 0, 0, 0, 1, 0, 0, 1, 0, 0x8D, 0x0E, 0});
const std::string Bob = bytes({0x42, 0x4F, 0x42, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 1, 0, 0x0C, 0, 0x41, 0, 0});
const std::string Carol = bytes({0x43, 0x41, 0x52, 0x4F, 0x4C, 0, 0, 0, 0, 0, 0, 0, 2, 2, 1, 3, 0, 0, 0, 1});
const std::string Trailer = bytes({0xDE, 0xAD, 0xBE, 0xEF});
const std::string TeacherList = Header + Ann + Bob + Carol + std::string(1016 - 76, '\0') + Trailer;

const std::string ListPrinted =
    "\r\n\r\n NAME        BOOKMARK     COUNT   TIME\r\n\r\n SMITH\r\n"
    " ANN LEE     01-00-00         1   1:02\r\n"
    " BOB         02-01-00        12   0:01\r\n"
    " CAROL       02-02-01         3   0:00\r\n"
    "\r\n End of List\r\n\r\n";

// A run with the done-when list and the printer file, in a fresh
// directory with the course built.
class TeacherRuns : public TempDirectoryTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(TempDirectoryTest::SetUp());
    make_directory("defers");
  }
  void build_course(const std::string& course, const std::string& dat) {
    const ProgramRun built = run_velmar_author({"build", std::string(VELMAR_TEST_DATA) + "/" + course, "-o", root + "/" + dat});
    ASSERT_EQ(built.exit_code, 0) << built.err;
  }
  // The score course, built with the tests.
  void copy_score_course() {
    ASSERT_EQ(run_shell("cp '" + std::string(VELMAR_TEST_COURSES) + "/score.dat' '" + root + "/score.dat'").exit_code, 0);
  }
  ProgramRun run_keys(const std::string& keys, std::vector<std::string> options, const std::string& dat,
                      const std::string& list, std::vector<std::string> more = {}) {
    write_host_file("keys.txt", keys);
    std::vector<std::string> args = {"--headless", "--keys=keys.txt"};
    args.insert(args.end(), options.begin(), options.end());
    args.insert(args.end(), {dat, list, "defers"});
    args.insert(args.end(), more.begin(), more.end());
    return run_velmar(args, "", root);
  }
};

struct TeacherRunCase {
  std::string name;
  std::vector<std::string> options;
  std::string keys;
  std::string printed;
  std::string list_after;
};
void PrintTo(const TeacherRunCase& c, std::ostream* os) { *os << c.name; }

class TeacherRunsTable : public TeacherRuns, public testing::WithParamInterface<TeacherRunCase> {};

TEST_P(TeacherRunsTable, EndWithFinishedOrExit) {
  const TeacherRunCase& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(build_course("course", "course.dat"));
  write_host_file("teacher.bkm", TeacherList);
  std::vector<std::string> options = {"--printer=out.prn"};
  options.insert(options.end(), c.options.begin(), c.options.end());
  const ProgramRun run = run_keys(c.keys, options, "course.dat", "teacher.bkm");
  EXPECT_EQ(run.exit_code, 255) << run.err;
  EXPECT_EQ(read_host_file("out.prn"), c.printed);
  EXPECT_EQ(read_host_file("teacher.bkm"), c.list_after);
}

// The list with bytes [at, at + replaced.size()) replaced.
std::string list_with(std::size_t at, const std::string& replaced) {
  std::string list = TeacherList;
  list.replace(at, replaced.size(), replaced);
  return list;
}

INSTANTIATE_TEST_SUITE_P(
    DoneWhen, TeacherRunsTable,
    testing::Values(
        TeacherRunCase{"the list printed", {}, "{Enter}smith{Enter}{Down}{Down}{Enter}{Enter}{Esc}y{Enter}",
                       ListPrinted, TeacherList},
        TeacherRunCase{"the printer failing after 20 bytes",
                       {"--printer-fail-after=20"},
                       "{Enter}smith{Enter}{Down}{Down}{Enter}{Enter}{Enter}{Esc}y{Enter}",
                       ListPrinted.substr(0, 20), TeacherList},
        TeacherRunCase{"the error beep switched off",
                       {},
                       "{Enter}smith{Enter}{Down}{Down}{Down}{Down}{Enter}{Down}{Down}{Down}{Down}{Enter}{Down}{Enter}"
                       "{Esc}y{Enter}",
                       "", list_with(14, std::string(1, '\0'))},
        TeacherRunCase{"BOB erased",
                       {},
                       "{Enter}smith{Enter}{Down}{Enter}{Up}{Up}{Up}{Up}{Up}{Up}{Up}{Up}{Up}{Up}"
                       "{Enter}   {Enter}{Right}{Right}{Enter}{Esc}y{Enter}",
                       "", list_with(36, Carol + std::string(20, '\0'))},
        TeacherRunCase{"BOB erased, then MENU",
                       {},
                       "{Enter}smith{Enter}{Down}{Enter}{Up}{Up}{Up}{Up}{Up}{Up}{Up}{Up}{Up}{Up}"
                       "{Enter}   {Enter}{F4}{Esc}y{Enter}",
                       "", TeacherList}),
    NameFromPrintedCase());

TEST_F(TeacherRuns, CtrlTOpensTheTeacherMenuWithTheRecoveryOption) {
  ASSERT_NO_FATAL_FAILURE(build_course("course", "course.dat"));
  write_host_file("teacher.bkm", TeacherList);
  const ProgramRun run =
      run_keys("{Enter}{Ctrl+T}{snap t}{Esc}y{Enter}", {"--teacher-recovery"}, "course.dat", "teacher.bkm");
  EXPECT_EQ(run.exit_code, 255) << run.err;
  std::vector<std::uint8_t> frame;
  ASSERT_TRUE(frame_from_png(root + "/t.png", frame));
  EXPECT_TRUE(text_at(frame.data(), "TEACHER MENU", 111, 194, 0, 3));
  EXPECT_EQ(read_host_file("teacher.bkm"), TeacherList);
}

TEST_F(TeacherRuns, ARenamedTeacherIsRemindedOfTheNewName) {
  ASSERT_NO_FATAL_FAILURE(build_course("course", "course.dat"));
  write_host_file("teacher.bkm", TeacherList);
  const ProgramRun run =
      run_keys("{Enter}smith{Enter}{Down}{Enter}{Up}{Up}{Up}{Up}{Up}{Up}{Up}{Up}{Up}{Up}{Up}{Up}"
               "{Enter}jones{Enter}{Right}{Right}{Enter}{Esc}y{snap end}{Enter}",
               {}, "course.dat", "teacher.bkm");
  EXPECT_EQ(run.exit_code, 255) << run.err;
  EXPECT_EQ(read_host_file("teacher.bkm"), list_with(0, bytes({'J', 'O', 'N', 'E', 'S'})));
  std::vector<std::uint8_t> frame;
  ASSERT_TRUE(frame_from_png(root + "/end.png", frame));
  EXPECT_FALSE(find_text(frame.data(), "JONES", 0, 3).empty()) << "the exit screen names the teacher's new name";
  EXPECT_TRUE(find_text(frame.data(), "SMITH", 0, 3).empty());
}

TEST_F(TeacherRuns, FinishedEndsTheRunAndRemindsTheTeacher) {
  ASSERT_NO_FATAL_FAILURE(build_course("course", "course.dat"));
  write_host_file("teacher.bkm", TeacherList);
  const ProgramRun run = run_keys("{Enter}smith{Enter}{Down}{Down}{Down}{Down}{Down}{Enter}{snap end}{Enter}", {},
                                  "course.dat", "teacher.bkm");
  EXPECT_EQ(run.exit_code, 255) << run.err;
  EXPECT_EQ(read_host_file("teacher.bkm"), TeacherList);
  std::vector<std::uint8_t> frame;
  ASSERT_TRUE(frame_from_png(root + "/end.png", frame));
  EXPECT_FALSE(find_text(frame.data(), "SMITH", 0, 3).empty()) << "the exit screen names the teacher";
}

TEST_F(TeacherRuns, DoALessonLeavesTheListAsItWas) {
  ASSERT_NO_FATAL_FAILURE(build_course("course", "course.dat"));
  write_host_file("teacher.bkm", TeacherList);
  // Do a Lesson: the level-1 menu with no item marked; Introduction (item
  // 1) runs and is completed (Enter), storing no bookmark for the teacher.
  const ProgramRun run = run_keys("{Enter}smith{Enter}{Down}{Down}{Down}{Enter}{snap menu}{Down}{Enter}{Enter}{Esc}y{Enter}",
                                  {}, "course.dat", "teacher.bkm");
  EXPECT_EQ(run.exit_code, 255) << run.err;
  EXPECT_EQ(read_host_file("teacher.bkm"), TeacherList);
  std::vector<std::uint8_t> frame;
  ASSERT_TRUE(frame_from_png(root + "/menu.png", frame));
  EXPECT_FALSE(find_text(frame.data(), "LEVEL 1", 0).empty());
}

// ---- the score course -----------------------------------------------------------

const std::string ScoreRecord = bytes({0x01, 0x00, 0x22, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF,
                                       0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x07, 0x00, 0x03, 0x00, 0x00, 0x00,
                                       0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00, 0x0F, 0x00, 0x46, 0xFF, 0x00, 0xFF});
// score.bkm: the header above, ANN LEE without a bookmark, the rest zero.
const std::string ScoreList = Header + Ann.substr(0, 7) + std::string(13, '\0') + std::string(1020 - 36, '\0');

TEST_F(TeacherRuns, TheQuizWritesTheClassLogAndPrintsTheSheet) {
  ASSERT_NO_FATAL_FAILURE(copy_score_course());
  write_host_file("score.bkm", ScoreList);
  const ProgramRun run = run_keys("{Enter}{wait 4530}{Enter}y{Esc}y{Enter}", {"--printer=sheet.prn"}, "score.dat",
                                  "score.bkm", {"U=ann lee"});
  EXPECT_EQ(run.exit_code, 255) << run.err;
  EXPECT_EQ(read_host_file("CLSCLASS.LOG"), ScoreRecord);
  EXPECT_EQ(read_host_file("sheet.prn"), QuizSheet);
  // Record 1: bookmark 01 00 00, one activity, no assignment.
  const std::string list = read_host_file("score.bkm");
  ASSERT_EQ(list.size(), 1020u);
  EXPECT_EQ(list.substr(16, 7), "ANN LEE");
  EXPECT_EQ(list.substr(28, 5), bytes({1, 0, 0, 1, 0}));
  EXPECT_EQ(list[35], '\0');

  // velmar-log reads it back.
  const ProgramRun csv = run_velmar_log({"--csv=-", "ANN LEE=CLSCLASS.LOG"}, "", root);
  EXPECT_EQ(csv.out,
            "student,record,bookmark,right,wrong,percent,help,skip,back,minutes\n"
            "ANN LEE,1,01-00-00,7,3,70,0,0,0,15\n");
  EXPECT_EQ(csv.exit_code, 0) << csv.err;
  write_host_file("two.log", ScoreRecord + "XXXXX" + ScoreRecord);
  const ProgramRun two = run_velmar_log({"--csv=-", "ANN LEE=two.log"}, "", root);
  EXPECT_EQ(two.out,
            "student,record,bookmark,right,wrong,percent,help,skip,back,minutes\n"
            "ANN LEE,1,01-00-00,7,3,70,0,0,0,15\n"
            "ANN LEE,2,01-00-00,7,3,70,0,0,0,15\n");
  EXPECT_EQ(two.err, "two.log: byte 38: 5 bytes that are not a class log record, skipped (after record 1)\n");
  EXPECT_EQ(two.exit_code, 1);
}

TEST_F(TeacherRuns, WithoutAUserNameThereIsNoClassLog) {
  ASSERT_NO_FATAL_FAILURE(copy_score_course());
  write_host_file("score.bkm", ScoreList);
  const ProgramRun run = run_keys("{Enter}ann lee{Enter}{wait 60}{Enter}n{Esc}y{Enter}", {"--printer=sheet.prn"},
                                  "score.dat", "score.bkm");
  EXPECT_EQ(run.exit_code, 255) << run.err;
  EXPECT_EQ(read_host_file("CLSCLASS.LOG"), "");
  EXPECT_EQ(read_host_file("sheet.prn"), "");
}

}  // namespace
