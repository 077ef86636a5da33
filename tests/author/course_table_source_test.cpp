// The course table's source: what a source compiles to, every refusal with
// its line, column and message, and the table printed back as a source that
// compiles to the same bytes.
#include "author/course_table_source.h"

#include <gtest/gtest.h>

#include <ostream>
#include <random>

#include "support/course_table_bytes.h"
#include "support/run_program.h"
#include "support/temp_directory.h"
#include "support/test_names.h"

namespace {

// A table from records given as (kind, b1, b2, b3, name, step).
CourseTableBytes table_of(const std::string& identifier, const std::vector<CourseRecord>& records) {
  const std::vector<std::uint8_t> bytes = course_table_bytes(identifier, records);
  CourseTableBytes table;
  // The copy checks no bound, so the vector must be exactly as long as the table; a shorter one
  // would leave the tail unset, since the table starts uninitialised.
  std::copy(bytes.begin(), bytes.end(), table.begin());
  return table;
}

// The lesson members the test course has.
bool known_member(std::string_view name) {
  // The match is exact and on the whole name. The compiler gets this function as its member
  // lookup, so "outro" is refused below because it is missing here.
  for (std::string_view known : {"intro", "alg1", "alg2a", "alg2b", "menu"}) {
    if (name == known) return true;
  }
  return false;
}

// For sources that must compile. It uses EXPECT rather than ASSERT because googletest's ASSERT
// macros need a function returning void; after a failure the table is still returned, and the
// caller's comparison runs as well.
CourseTableBytes compiled(const std::string& source) {
  CourseTableBytes table;
  std::vector<CourseSourceError> errors;
  EXPECT_TRUE(compile_course_table(source, known_member, table, errors)) << source;
  // Each error becomes its own failure, so a source that compiles but still leaves an error in the
  // list fails too.
  for (const CourseSourceError& e : errors) ADD_FAILURE() << e.line << ":" << e.column << ": " << e.message;
  return table;
}

TEST(CourseTableSource, TheTestCourseCompilesToItsRecords) {
  // Kind and step are 1 where the source leaves them out, and missing levels are 0: "levels=2-1
  // member=alg1" gives {1, 2, 1, 0, "alg1", 1}.
  const CourseTableBytes expected = table_of("T1", {{1, 1, 0, 0, "intro", 1},
                                                    {1, 2, 1, 0, "alg1", 1},
                                                    {2, 2, 2, 1, "alg2a", 1},
                                                    {1, 2, 2, 2, "alg2b", 3}});
  EXPECT_EQ(compiled("# the test course\n"
                     "course T1\n"
                     "\n"
                     "activity levels=1-0-0 member=intro\n"
                     "activity member=alg1 levels=2-1      # the order of fields is free\n"
                     "activity levels=2-2-1 member=alg2a kind=2 step=1\n"
                     "activity levels=2-2-2 member=alg2b step=3\n"
                     "end\n"),
            expected);
  // Without the end line: the same bytes, the end record being zero.
  EXPECT_EQ(compiled("course T1\nactivity levels=1 member=intro\nactivity levels=2-1 member=alg1\n"
                     "activity levels=2-2-1 member=alg2a kind=2\nactivity levels=2-2-2 member=alg2b step=3"),
            expected);
}

TEST(CourseTableSource, QuotedValuesAndRecordsPastTheEndKeepEveryByte) {
  // The lengths are given because a plain literal would end at its NUL: "menu\0xyz" is 8 bytes.
  // The compiler must look up only the part before the NUL, as known_member has "menu" alone, and
  // must not look up the end record's "x", which is no known member.
  const CourseTableBytes expected =
      table_of(std::string("A\0B", 3), {{1, 1, 0, 0, std::string("menu\0xyz", 8), 1}, {0, 0, 0, 0, "x", 4}, {1, 3, 0, 0, "intro", 1}});
  // The source's \x escape takes exactly two digits, so \x00B is a NUL and then the letter B,
  // three identifier bytes with the A. A C++ literal would read the B as a third hex digit, hence
  // the doubled backslash.
  EXPECT_EQ(compiled("course \"A\\x00B\"\nactivity levels=1 member=\"menu\\x00xyz\"\nend member=x step=4\n"
                     "activity levels=3 member=intro\n"),
            expected);
}

// One refused source with the full list of its errors, in the order the compiler reports them.
// That is not column order: the field without a value expects 2:10 before 2:1.
struct BadSource {
  std::string name;
  std::string source;
  std::vector<std::string> errors;  // LINE:COLUMN: message
};
// googletest finds this by argument-dependent lookup, so it must stay in the namespace of
// BadSource.
void PrintTo(const BadSource& c, std::ostream* os) { *os << c.name; }

class RefusedSources : public testing::TestWithParam<BadSource> {};

TEST_P(RefusedSources, SayWhereAndWhat) {
  CourseTableBytes table;
  std::vector<CourseSourceError> errors;
  EXPECT_FALSE(compile_course_table(GetParam().source, known_member, table, errors));
  std::vector<std::string> said;
  for (const CourseSourceError& e : errors) {
    said.push_back(std::to_string(e.line) + ":" + std::to_string(e.column) + ": " + e.message);
  }
  // The lists are compared whole, so an extra, missing or reordered error fails as much as a wrong
  // message.
  EXPECT_EQ(said, GetParam().errors);
}

std::string activities(int count) {
  std::string lines = "course T1\n";
  for (int i = 1; i <= count; ++i) lines += "activity levels=" + std::to_string(i) + " member=intro\n";
  return lines;
}

INSTANTIATE_TEST_SUITE_P(
    Sources, RefusedSources,
    testing::Values(
        BadSource{"an unknown field", "course T1\nactivity levels=1 member=intro colour=3\n",
                  {"2:32: unknown field colour"}},
        BadSource{"a level out of range", "course T1\nactivity levels=2-256 member=intro\n",
                  {"2:10: a level 256 is out of its range 0..255"}},
        BadSource{"four levels", "course T1\nactivity levels=1-2-3-4 member=intro\n",
                  {"2:10: levels are at most three numbers, b1-b2-b3"}},
        BadSource{"a kind out of range", "course T1\nactivity levels=1 member=intro kind=-1\n",
                  {"2:32: kind -1 is out of its range 0..255"}},
        BadSource{"a step that is no number", "course T1\nactivity levels=1 member=intro step=one\n",
                  {"2:32: step one is out of its range 0..255"}},
        BadSource{"a member name longer than a record holds", "course T1\nactivity levels=1 member=abcdefghij\n",
                  {"2:19: member name of 10 bytes; a record holds 9"}},
        BadSource{"a member the course does not have", "course T1\nactivity levels=1 member=outro\n",
                  {"2:19: member \"outro\" is no lesson member of the course"}},
        BadSource{"a name with a character that needs quotes", "course T1\nactivity levels=1 member=a-b\n",
                  {"2:19: a name is letters, digits and _, or a text in double quotes: a-b"}},
        BadSource{"an unknown escape", "course T1\nactivity levels=1 member=\"a\\qb\"\n",
                  {"2:19: unknown escape in \"a\\qb\" (\\xHH, \\\\ and \\\" are known)"}},
        BadSource{"a quote left open", "course T1\nactivity levels=1 member=\"intro\n", {"2:26: text not closed"}},
        BadSource{"a field twice", "course T1\nactivity levels=1 levels=2 member=intro\n",
                  {"2:19: field levels given twice"}},
        BadSource{"a field without a value", "course T1\nactivity levels member=intro\n",
                  {"2:10: levels needs a value: levels=...", "2:1: an activity needs levels= and member="}},
        BadSource{"an activity without its member", "course T1\nactivity levels=1\n",
                  {"2:1: an activity needs levels= and member="}},
        BadSource{"an activity that is the end record", "course T1\nactivity levels=0 member=intro kind=0\n",
                  {"2:1: kind 0 and levels 0-0-0 make the end record: write end"}},
        BadSource{"levels on an end record", "course T1\nend levels=1\n",
                  {"2:5: unknown field levels (an end record takes member= and step=)"}},
        BadSource{"an unknown line", "course T1\nlesson intro\n", {"2:1: unknown line lesson (course, activity or end)"}},
        BadSource{"no course line first", "activity levels=1 member=intro\n",
                  {"1:1: the first line gives the course identifier: course ID"}},
        BadSource{"an empty source", "", {"1:1: the first line gives the course identifier: course ID"}},
        BadSource{"a course line twice", "course T1\ncourse T2\n",
                  {"2:1: the course identifier is given once, on the first line"}},
        BadSource{"a course identifier of four bytes", "course ABCD\n",
                  {"1:8: a course identifier of 4 bytes; the table holds 3"}},
        BadSource{"125 activities leave no room for the end record", activities(125),
                  {"126:1: the table's last record, and no end record: 124 activities at most"}},
        BadSource{"a 126th record", activities(124) + "end\nactivity levels=7 member=menu\n",
                  {"127:1: a record past the 125 the table holds"}}),
    NameFromPrintedCase());

TEST(CourseTableSource, OneHundredAndTwentyFourActivitiesFit) {
  // The largest count that fits, the counterpart of the refused 125: one record of the 125 is
  // left, and its zero bytes serve as the end record although the source has no end line.
  const CourseTableBytes table = compiled(activities(124));
  EXPECT_EQ(activities_before_end(table), 124);
}

TEST(CourseTableSource, ThePrintedTestCourseReadsAsItsSource) {
  const CourseTableBytes table = table_of("T1", {{1, 1, 0, 0, "intro", 1},
                                                 {1, 2, 1, 0, "alg1", 1},
                                                 {2, 2, 2, 1, "alg2a", 1},
                                                 {1, 2, 2, 2, "alg2b", 3}});
  // The printed form is fixed: three levels in full, then the member, with kind and step only
  // where they are not 1. Nothing is printed for the zero records after the end.
  EXPECT_EQ(print_course_table(table),
            "course T1\n"
            "activity levels=1-0-0 member=intro\n"
            "activity levels=2-1-0 member=alg1\n"
            "activity levels=2-2-1 member=alg2a kind=2\n"
            "activity levels=2-2-2 member=alg2b step=3\n"
            "end\n");
}

// Random tables with an end record somewhere, and bytes of every kind
// around it: printed, compiled back, the same bytes.
TEST(CourseTableSource, EveryTableWithAnEndRecordPrintsAsASourceOfItsBytes) {
  // The seed is fixed and the standard defines this generator's output, so a failing table comes
  // back on every run.
  std::mt19937 random(1753);
  for (int round = 0; round < 300; ++round) {
    CourseTableBytes table{};
    // The first draw picks zero one time in three, otherwise a second draw gives the byte. The
    // many zeros put NULs inside names and identifiers and make zero levels and steps common.
    const auto any_byte = [&] { return static_cast<std::uint8_t>(random() % 3 == 0 ? 0 : random()); };
    for (int i = 0; i < CourseIdentifierSize; ++i) table[i] = any_byte();
    const int end = static_cast<int>(random() % ActivityRecordCount);
    // Up to three records of random bytes follow the end record, capped at the table's size: with
    // 125 records and end 123, 127 is cut to 125. Records from here on stay zero.
    const int filled = std::min(ActivityRecordCount, end + 1 + static_cast<int>(random() % 4));
    for (int r = 0; r < filled; ++r) {
      std::uint8_t* record = table.data() + CourseIdentifierSize + r * ActivityRecordSize;
      for (int b = 0; b < ActivityRecordSize; ++b) record[b] = any_byte();
      // Only kind and levels are cleared; name and step keep their random bytes, so end records
      // carrying both are covered. An earlier record may draw four zeros and end the table sooner,
      // and the round trip must hold then too.
      if (r == end) record[0] = record[1] = record[2] = record[3] = 0;
    }
    const std::string source = print_course_table(table);
    CourseTableBytes again;
    std::vector<CourseSourceError> errors;
    // The null lookup turns the member check off, as random names belong to no course. The
    // streamed text is evaluated only on failure, so errors[0] is not touched when the list is
    // empty.
    ASSERT_TRUE(compile_course_table(source, nullptr, again, errors)) << source << errors[0].message;
    ASSERT_EQ(again, table) << source;
  }
}

// dis of the built fixture course's "contents", put back as its
// contents.txt: the same lesson data file. And a hand-made table with bytes
// after its names' NULs and past its end record, stored as contents.bin:
// its printed source builds the same member.
class CourseTableRoundTrip : public TempDirectoryTest {};

TEST_F(CourseTableRoundTrip, DisOfContentsBuildsTheSameBytes) {
  // The test works on a copy because it replaces and removes the course's contents files. The
  // target must not exist yet, or cp would put the course inside it.
  ASSERT_EQ(std::system(("cp -r '" + std::string(VELMAR_TEST_DATA) + "/course' '" + root + "/c'").c_str()), 0);
  ASSERT_EQ(run_velmar_author({"build", "c", "-o", "first.dat"}, "", root).exit_code, 0);
  const ProgramRun dis = run_velmar_author({"dis", "first.dat", "contents"}, "", root);
  ASSERT_EQ(dis.exit_code, 0) << dis.err;
  // From here the second build takes its table from the disassembler's output instead of the
  // fixture's own text.
  write_host_file("c/contents.txt", dis.out);
  ASSERT_EQ(run_velmar_author({"build", "c", "-o", "second.dat"}, "", root).exit_code, 0);
  EXPECT_EQ(read_host_file("second.dat"), read_host_file("first.dat"));

  // Bytes that a plain listing could lose: a control character in a two-byte identifier, 0x7F
  // after the NUL of a name, and a record with step 0 behind the end record.
  CourseTableBytes odd = table_of(std::string("Q\x01", 2), {{1, 1, 0, 0, std::string("menu\0\x7F", 6), 2},
                                                            {0, 0, 0, 0, "", 0},
                                                            {3, 9, 9, 9, "menu", 0}});
  write_host_file("c/contents.bin", std::string(odd.begin(), odd.end()));
  // With the text gone, contents.bin is the only source of the member, so odd.dat must hold the
  // hand-made bytes. Below, the binary is removed in turn, so that the rebuilt file can come only
  // from the printed source.
  ASSERT_EQ(std::remove((root + "/c/contents.txt").c_str()), 0);
  ASSERT_EQ(run_velmar_author({"build", "c", "-o", "odd.dat"}, "", root).exit_code, 0);
  // The member is asked for in capitals here and in small letters above; both must find it.
  const ProgramRun odd_dis = run_velmar_author({"dis", "odd.dat", "CONTENTS"}, "", root);
  ASSERT_EQ(odd_dis.exit_code, 0) << odd_dis.err;
  write_host_file("c/contents.txt", odd_dis.out);
  ASSERT_EQ(std::remove((root + "/c/contents.bin").c_str()), 0);
  const ProgramRun rebuilt = run_velmar_author({"build", "c", "-o", "odd2.dat"}, "", root);
  ASSERT_EQ(rebuilt.exit_code, 0) << odd_dis.out << rebuilt.err;
  EXPECT_EQ(read_host_file("odd2.dat"), read_host_file("odd.dat"));
}

}  // namespace
