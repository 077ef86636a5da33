// velmar-log as a program: its command line, the labels of the logs, the
// outputs and the exit codes.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "lessons/course_table.h"
#include "lessons/lesson_file_fixture.h"
#include "log/csv_report.h"
#include "log/log_fixture.h"
#include "support/run_program.h"
#include "support/temp_directory.h"
#include "support/test_names.h"

namespace {

using log_test::as_text;
using log_test::bytes_of;
using log_test::QuizRecord;
using log_test::record_of;

// Runs velmar-log on small logs written into the test's directory, `root`, and checks standard
// output, standard error, the exit code and the files left behind. The relative paths on the
// command lines are resolved against `root`. The exit code sorts the outcomes: 0 for a clean run,
// 1 when a log was damaged but the outputs were still written, 2 when the run was refused and
// nothing was written. Logs are made by joining the bytes of whole records, with junk or a cut
// record where a test needs damage.
const std::string Header = std::string(CsvHeader) + "\n";
// One record of 38 bytes. The byte offsets in the expected messages rest on this size.
const std::string QuizBytes = as_text(bytes_of(QuizRecord));

class VelmarLog : public TempDirectoryTest {};

TEST_F(VelmarLog, PrintsTheQuizRecordOfAStudent) {
  write_host_file("CLSCLASS.LOG", QuizBytes);
  const ProgramRun run = run_velmar_log({"--csv=-", "ANN LEE=CLSCLASS.LOG"}, "", root);
  EXPECT_EQ(run.out, Header + "ANN LEE,1,01-00-00,7,3,70,0,0,0,15\n");
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.exit_code, 0);
}

// Byte offsets count from 0: the first record fills bytes 0 to 37, the junk 38 to 42, and reading
// picks up again at 43. The record after the junk is number 2, so skipped bytes do not use up a
// number.
TEST_F(VelmarLog, SkipsJunkReportsItAndExitsWithOne) {
  write_host_file("two.log", QuizBytes + "XXXXX" + QuizBytes);
  // An older page is in the way on purpose: the run has to replace it, damage or not.
  write_host_file("out.html", "old");
  const ProgramRun run = run_velmar_log({"--csv=-", "--html=out.html", "ANN LEE=two.log"}, "", root);
  EXPECT_EQ(run.out, Header + "ANN LEE,1,01-00-00,7,3,70,0,0,0,15\nANN LEE,2,01-00-00,7,3,70,0,0,0,15\n");
  // The message names the log by its path, not by the label ANN LEE, so that the user can find the
  // file.
  EXPECT_EQ(run.err, "two.log: byte 38: 5 bytes that are not a class log record, skipped (after record 1)\n");
  EXPECT_EQ(run.exit_code, 1);
  // The outputs are still written, and the page notes the damage.
  EXPECT_NE(read_host_file("out.html").find("byte 38: 5 bytes"), std::string::npos);
}

TEST_F(VelmarLog, ReportsARecordCutShort) {
  // 38 + 30 bytes: the second record lacks its last 8. It is reported and gives no row, not even
  // from the fields that are there.
  write_host_file("CLSCLASS.LOG", QuizBytes + QuizBytes.substr(0, 30));
  const ProgramRun run = run_velmar_log({"--csv=-", "A=CLSCLASS.LOG"}, "", root);
  EXPECT_EQ(run.out, Header + "A,1,01-00-00,7,3,70,0,0,0,15\n");
  EXPECT_EQ(run.err, "CLSCLASS.LOG: byte 38: last record cut short (30 of 38 bytes)\n");
  EXPECT_EQ(run.exit_code, 1);
}

// A log without a name takes the name of the directory it lies in. Rows are grouped by label in
// the order the labels first appear, so the fifth argument's row joins the first one's under ZOE.
TEST_F(VelmarLog, LabelsEachLogByItsNameOrItsDirectory) {
  make_directory("ZOE");
  make_directory("a=b");
  make_directory("a=b/MAX");
  write_host_file("ZOE/CLSCLASS.LOG", QuizBytes);
  write_host_file("a=b/MAX/CLSCLASS.LOG", as_text(bytes_of(record_of(2, 0, 0, 1, 0, 100))));
  write_host_file("a=b/log", as_text(bytes_of(record_of(3, 0, 0, 0, 1, 0))));
  write_host_file("CLSCLASS.LOG", as_text(bytes_of(record_of(4, 0, 0, 0, 0, 0))));
  // A bare file name has no directory part, so its label is the last component of the working
  // directory, which is `root`.
  const std::string here = root.substr(root.rfind('/') + 1);
  // The first "=" splits name from path. A path that itself contains "=" therefore needs one in
  // front: "=a=b/log" is an empty name and the path a=b/log, labelled a=b, while "TEACHER=a=b/log"
  // reads the same file under a given name.
  const ProgramRun run = run_velmar_log({"--csv=-", "ZOE/CLSCLASS.LOG", "=a=b/MAX/CLSCLASS.LOG", "=a=b/log",
                                         "TEACHER=a=b/log", root + "/ZOE/CLSCLASS.LOG", "CLSCLASS.LOG"},
                                        "", root);
  EXPECT_EQ(run.out, Header +
                         "ZOE,1,01-00-00,7,3,70,0,0,0,15\n"
                         "ZOE,1,01-00-00,7,3,70,0,0,0,15\n"
                         "MAX,1,02-00-00,1,0,100,0,0,0,0\n"
                         "a=b,1,03-00-00,0,1,0,0,0,0,0\n"
                         "TEACHER,1,03-00-00,0,1,0,0,0,0,0\n" +
                         here + ",1,04-00-00,0,0,0,0,0,0,0\n");
  EXPECT_EQ(run.exit_code, 0) << run.err;
}

TEST_F(VelmarLog, NamesActivitiesFromTheCourse) {
  // The table starts as zeros, and index 2 is never filled in: that zero record is what ends the
  // list before index 3.
  std::vector<std::uint8_t> contents(ContentsSize, 0);
  // Writes one activity into the table: the three levels go to bytes 1 to 3 and the name to
  // ActivityNameOffset. Nothing checks the lengths, so a longer name would run into the bytes
  // behind it.
  const auto put_record = [&contents](int index, std::vector<std::uint8_t> levels, const std::string& name) {
    std::uint8_t* record = contents.data() + CourseIdentifierSize + index * ActivityRecordSize;
    record[0] = 1;
    std::copy(levels.begin(), levels.end(), record + 1);
    std::copy(name.begin(), name.end(), record + ActivityNameOffset);
    record[13] = 1;
  };
  put_record(0, {1, 0, 0}, "quiz");
  put_record(1, {2, 1, 0}, "lesson21");
  put_record(3, {4, 0, 0}, "afterend");  // past the end record: not an activity
  const auto file = lesson_file_test::lesson_file({{"contents", contents}});
  write_host_file("course.dat", std::string(file.begin(), file.end()));
  // The third record has the bookmark of the entry behind the end record. Its activity must stay
  // empty, which shows that reading the table stops there.
  write_host_file("a.log", QuizBytes + as_text(bytes_of(record_of(2, 1, 0, 1, 0, 100))) +
                               as_text(bytes_of(record_of(4, 0, 0, 1, 0, 100))));
  const ProgramRun run = run_velmar_log({"--csv=-", "--course=course.dat", "ANN=a.log"}, "", root);
  // The header's line end is taken off so that the extra column can be added to the same line.
  EXPECT_EQ(run.out, Header.substr(0, Header.size() - 1) +
                         ",activity\n"
                         "ANN,1,01-00-00,7,3,70,0,0,0,15,quiz\n"
                         "ANN,2,02-01-00,1,0,100,0,0,0,0,lesson21\n"
                         "ANN,3,04-00-00,1,0,100,0,0,0,0,\n");
  EXPECT_EQ(run.exit_code, 0) << run.err;
}

TEST_F(VelmarLog, WritesTheReportAsOneFile) {
  make_directory("ANN");
  make_directory("BOB");
  write_host_file("ANN/CLSCLASS.LOG", QuizBytes + QuizBytes);
  write_host_file("BOB/CLSCLASS.LOG", QuizBytes);
  const ProgramRun run =
      run_velmar_log({"--html=report.html", "--title=Class 7 & <B>", "ANN/CLSCLASS.LOG", "BOB/CLSCLASS.LOG"}, "", root);
  EXPECT_EQ(run.exit_code, 0) << run.err;
  // Standard output is used only when an output is given as "-", so a run that writes just the
  // page prints nothing.
  EXPECT_EQ(run.out, "");
  const std::string page = read_host_file("report.html");
  EXPECT_NE(page.find("<h1>Class 7 &amp; &lt;B&gt;</h1>"), std::string::npos);
  EXPECT_NE(page.find("<h2>ANN</h2>"), std::string::npos);
  EXPECT_NE(page.find("<h2>BOB</h2>"), std::string::npos);
  // Nothing else was written beside it.
  EXPECT_EQ(run_shell("ls -A '" + root + "'").out, "ANN\nBOB\nreport.html\n");
}

struct RefusalCase {
  const char* name;
  std::vector<std::string> args;
  std::string message;  // a line of standard error begins so
};

void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

// The test puts a log a.log and a directory d in place for every case, so each refusal comes from
// the arguments alone. With no arguments both an output and a LOG are missing, and the output is
// the one reported. The course case passes a.log, a readable file of the wrong kind, as the
// course.
const RefusalCase RefusalCases[] = {
    {"no arguments", {}, "velmar-log: no output: give --csv, --html or both"},
    {"no output", {"a.log"}, "velmar-log: no output: give --csv, --html or both"},
    {"no log", {"--csv=-"}, "velmar-log: no LOG given"},
    {"an unknown option", {"--cvs=-", "a.log"}, "velmar-log: unknown option --cvs=-"},
    {"an option given twice", {"--csv=-", "--csv=x", "a.log"}, "velmar-log: --csv is given twice"},
    {"an option without a value", {"--html=", "a.log"}, "velmar-log: --html needs a value"},
    {"both outputs on standard output", {"--csv=-", "--html=-", "a.log"},
     "velmar-log: only one output can go to standard output"},
    {"a name without a path", {"--csv=-", "ANN="}, "velmar-log: ANN=: no path after the name"},
    {"a log that is missing", {"--csv=-", "missing.log"}, "missing.log: cannot be read: No such file or directory"},
    {"a log that is a directory", {"--csv=-", "d"}, "d: cannot be read: Is a directory"},
    {"a course that is missing", {"--csv=-", "--course=none.dat", "a.log"},
     "none.dat: cannot be read: No such file or directory"},
    {"a course without a course table", {"--csv=-", "--course=a.log", "a.log"},
     "a.log: no course table (\"contents\") in this lesson data file"},
    {"an output that cannot be written", {"--csv=nodir/out.csv", "a.log"}, "nodir/out.csv: cannot write a file beside it"},
};

// WithParamInterface adds only the parameter. TestWithParam would bring in a second testing::Test
// base beside the one of TempDirectoryTest.
class VelmarLogRefusals : public TempDirectoryTest, public testing::WithParamInterface<RefusalCase> {};

TEST_P(VelmarLogRefusals, ExitWithTwoAndWriteNothing) {
  const RefusalCase& c = GetParam();
  write_host_file("a.log", QuizBytes);
  make_directory("d");
  const ProgramRun run = run_velmar_log(c.args, "", root);
  EXPECT_EQ(run.exit_code, 2);
  // This holds even where --csv=- was given: no header may be printed before the run is known to
  // succeed.
  EXPECT_EQ(run.out, "");
  // The line break put in front of both strings ties the message to the start of a line, the first
  // line included, while other lines may stand around it.
  EXPECT_NE(("\n" + run.err).find("\n" + c.message), std::string::npos) << run.err;
  // Just the two entries made above may be left: no output, no temporary file and no directory
  // created for nodir/out.csv.
  EXPECT_EQ(run_shell("ls -A '" + root + "'").out, "a.log\nd\n");
}

INSTANTIATE_TEST_SUITE_P(Table, VelmarLogRefusals, testing::ValuesIn(RefusalCases), NameFromPrintedCase());

// Needs no files, so it is a plain TEST without a directory. It looks for the words anywhere in
// the help text, not for their order or layout.
TEST(VelmarLogHelp, ExplainsEveryColumn) {
  const ProgramRun run = run_velmar_log({"--help"});
  EXPECT_EQ(run.exit_code, 0);
  for (const char* column : {"student", "record", "bookmark", "right", "wrong", "percent", "help, skip, back",
                             "minutes", "what remains of", "activity", "Exit codes"}) {
    EXPECT_NE(run.out.find(column), std::string::npos) << column;
  }
}

}  // namespace
