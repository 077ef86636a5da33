// A walk through the sample course as a class takes it, headless with a
// fixed seed (so the dealt problems, and their right answers, are known):
// a new student signs on with U=, takes the first activity (one problem
// answered wrong, shown the hint, then right), finishes it and EXITs; signs
// on again, is greeted as returning and goes on at the next activity; the
// teacher signs on, finds the student's bookmark, count and time in the
// user-list editor and prints the class list; velmar-log reads the class
// log the student's runs wrote. Then the paths that walk does not take:
// an activity the teacher assigns in the user-list editor, greeted and
// started at the student's next sign-on; the end of the course after its
// last activity; and the score sheet printed with the print-score option.
// The runs are checked through the user list's bytes, the class log and
// its CSV, the printer file and the screen at the script's {snap} points.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "sample_course_fixture.h"
#include "support/printer_file.h"
#include "support/user_list_bytes.h"

namespace {

constexpr int Cyan = 1, Magenta = 2;

using user_lists::students_of;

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
  std::vector<user_lists::Student> list = students_of(read_host_file("class.bkm"));
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].name, "ANN LEE");
  EXPECT_EQ((std::vector<int>{list[0].b1, list[0].b2, list[0].b3}), (std::vector<int>{1, 1, 0}));
  EXPECT_EQ(list[0].count, 1);
  EXPECT_GE(list[0].time, 5 * (UsingCalcPaces - 1));
  EXPECT_LE(list[0].time, 5 * (UsingCalcPaces + 1));
  EXPECT_EQ(list[0].assigned, 0);

  // Again: welcomed back, and the course goes on at Recording a defer.
  const ProgramRun again =
      run_course("ANN LEE", {"{Enter}", "{snap welcome}", "{Enter}", "{snap resumed}", "{Esc}", "y", "{Enter}"});
  ASSERT_EQ(again.exit_code, 255) << again.err;
  EXPECT_TRUE(shows(snapshot("welcome"), "Good to see you again. Last time you"));
  EXPECT_TRUE(shows(snapshot("welcome"), "Using CALC", Cyan) || shows(snapshot("welcome"), "Using CALC"));
  EXPECT_TRUE(shows(snapshot("resumed"), "DEFERS", 0));
  list = students_of(read_host_file("class.bkm"));
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ((std::vector<int>{list[0].b1, list[0].b2, list[0].b3, list[0].count}), (std::vector<int>{1, 1, 0, 1}))
      << "EXIT in the middle of an activity stores nothing";
  const int seconds = list[0].time;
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

// ---- the paths the walk above does not take ------------------------------------

// Whether the text stands on the screen in any colour.
bool shows_in_any_colour(const Frame& frame, const std::string& text) {
  for (int colour = 0; colour < 4; ++colour) {
    if (!find_text(frame.data(), text, colour).empty()) return true;
  }
  return false;
}

// Whether the level-1 menu's pointer (drawn in magenta left of the items)
// stands on the text row of the item `item`.
bool pointer_before(const Frame& frame, const std::string& item) {
  const std::vector<TextPosition> at = find_text(frame.data(), item, 3);
  if (at.size() != 1) return false;
  for (int x = 0; x < at[0].x - 8; ++x) {
    for (int y = at[0].y - 9; y <= at[0].y; ++y) {
      if (pixel_at(frame.data(), x, y) == Magenta) return true;
    }
  }
  return false;
}

// F3 (SKIP) once for each of an activity's five sections: the last one
// ends its pages, and the activity goes on to its score report and stores
// the bookmark.
const std::vector<std::string> SkipFiveSections = {"{F3}", "{F3}", "{F3}", "{F3}", "{F3}"};

std::vector<std::string> joined(std::vector<std::string> keys, const std::vector<std::string>& more) {
  keys.insert(keys.end(), more.begin(), more.end());
  return keys;
}

class CoursePaths : public WalkThrough {
 protected:
  // The class of the teacher TEACHER with the one student given.
  void write_class(user_lists::ListOptions options, const user_lists::Student& student) {
    const std::vector<std::uint8_t> bytes = user_lists::user_list_bytes("TEACHER", options, {student});
    write_host_file("class.bkm", std::string(bytes.begin(), bytes.end()));
  }
  // ANN LEE's record; a failure when the list does not hold her alone.
  user_lists::Student ann() {
    const std::vector<user_lists::Student> list = students_of(read_host_file("class.bkm"));
    EXPECT_EQ(list.size(), 1u);
    return list.empty() ? user_lists::Student{0, ""} : list[0];
  }
};

// The teacher sets Derivatives (4-1-0) as ANN LEE's bookmark in the
// user-list editor, which stores it as an assignment; at her next sign-on
// she gets the assigned greeting naming it, and the course starts it (not
// the activity after it). Finished, it clears the assignment and counts.
TEST_F(CoursePaths, AnAssignedActivityIsGreetedAndStartedItself) {
  write_class({}, {1, "ANN LEE", 1, 1, 0, 1, 100, 0});
  // The menu's second item, Edit USER LIST; from the editor's resting
  // item, Next Page, eleven rows up is ANN LEE's (the teacher's row first);
  // Enter keeps her name, the bookmark is typed; Finished in the editor,
  // then four items down from Edit USER LIST, Finished.
  std::vector<std::string> teacher = {"{Enter}", "teacher{Enter}", "{Down}", "{Enter}"};
  teacher.insert(teacher.end(), 11, "{Up}");
  teacher = joined(teacher, {"{Enter}", "{Enter}", "040100{Enter}", "{snap edited}", "{Right}", "{Right}", "{Enter}",
                             "{Down}", "{Down}", "{Down}", "{Down}", "{Enter}", "{Enter}"});
  ASSERT_EQ(run_course("", teacher).exit_code, 255);
  EXPECT_TRUE(shows(snapshot("edited"), "04-01-00", 0));
  EXPECT_TRUE(shows(snapshot("edited"), "*", 0)) << "the assignment mark";
  user_lists::Student record = ann();
  EXPECT_EQ((std::vector<int>{record.b1, record.b2, record.b3, record.count, record.time, record.assigned}),
            (std::vector<int>{4, 1, 0, 1, 100, 1}));

  const ProgramRun student = run_course(
      "ANN LEE", joined({"{Enter}", "{snap chosen}", "{Enter}", "{snap started}"},
                        joined(SkipFiveSections, {"{snap after}", "{Esc}", "y", "{Enter}"})));
  ASSERT_EQ(student.exit_code, 255) << student.err;
  const Frame chosen = snapshot("chosen");
  EXPECT_TRUE(shows(chosen, "YOUR TEACHER'S CHOICE", 0));
  EXPECT_TRUE(shows(chosen, "Your teacher has chosen an activity"));
  EXPECT_TRUE(shows(chosen, "Derivatives", Cyan));
  EXPECT_TRUE(shows(snapshot("started"), "THE SLOPE OF A CURVE", 0)) << "the first page of Derivatives";
  EXPECT_TRUE(shows(snapshot("after"), "ANTIDERIVATIVES", 0)) << "the first page of Integrals, the next activity";
  record = ann();
  EXPECT_EQ((std::vector<int>{record.b1, record.b2, record.b3, record.count, record.assigned}),
            (std::vector<int>{4, 1, 0, 2, 0}));
}

// A returning student whose bookmark is Integrals (4-2-0) goes on at the
// course's last activity, Matrices (5-0-0); finishing it stores its
// bookmark, and the end-of-course screen follows, then the level-1 menu.
TEST_F(CoursePaths, FinishingTheLastActivityShowsTheEndOfTheCourse) {
  write_class({}, {1, "ANN LEE", 4, 2, 0, 12, 3600, 0});
  const ProgramRun run = run_course(
      "ANN LEE", joined({"{Enter}", "{snap welcome}", "{Enter}", "{snap last}"},
                        joined(SkipFiveSections, {"{snap end}", "{Enter}", "{snap menu}", "{Esc}", "y", "{Enter}"})));
  ASSERT_EQ(run.exit_code, 255) << run.err;
  EXPECT_TRUE(shows(snapshot("welcome"), "Integrals", Cyan));
  EXPECT_TRUE(shows(snapshot("last"), "MATRICES", 0));
  const Frame end = snapshot("end");
  EXPECT_TRUE(shows(end, "THE END OF THE COURSE", 0));
  EXPECT_TRUE(shows(end, "Well done: you have come to the end of"));
  const Frame menu = snapshot("menu");
  EXPECT_TRUE(shows(menu, "THE SAMPLE COURSE", 0));
  EXPECT_TRUE(pointer_before(menu, "Matrices")) << "the menu points at the last activity's part";
  EXPECT_FALSE(pointer_before(menu, "Calculus"));
  const user_lists::Student record = ann();
  EXPECT_EQ((std::vector<int>{record.b1, record.b2, record.b3, record.count}), (std::vector<int>{5, 0, 0, 13}));
}

// With the print-score option on, the end of Using CALC asks whether to
// print the score; Yes prints the sheet of the activity's score report
// (its title, heading and score line as the lesson gives them, the
// figures those of the walk above: three problems, two right at once and
// one at the second try) with the student's name.
TEST_F(CoursePaths, ThePrintScoreOptionPrintsTheScoreSheet) {
  user_lists::ListOptions options;
  options.print_score = 1;
  write_class(options, {1, "BEN", 0, 0, 0, 0, 0, 0});  // ANN LEE signs on as a new student
  std::vector<std::string> keys = joined({"{Enter}", "y", "{Enter}"}, UsingCalc);
  keys.pop_back();  // the snapshot of the next activity comes after the question
  keys = joined(keys, {"{snap question}", "y", "{snap next}", "{Esc}", "y", "{Enter}"});
  const ProgramRun run = run_course("ann lee", keys);
  ASSERT_EQ(run.exit_code, 255) << run.err;
  EXPECT_TRUE(shows_in_any_colour(snapshot("question"), "PRINT your score?"));
  EXPECT_TRUE(shows(snapshot("next"), "DEFERS", 0));
  EXPECT_EQ(read_host_file("printer.out"),
            score_sheet_bytes("USING CALC", "ANN LEE", "Your score:", "3 problems, 2 right at once, 1 at the second try"));
}

}  // namespace
