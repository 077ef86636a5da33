// The class-log record worked out from a lesson's figures, and its append
// to CLSCLASS.LOG: created only when missing, never emptied, never left
// with part of a record.
#include "driver/class_log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <limits>

#include "driver/file_layer.h"
#include "platform/callouts.h"
#include "platform/dos_files.h"
#include "support/temp_directory.h"
#include "support/test_names.h"

namespace {

const double Nan = std::numeric_limits<double>::quiet_NaN();

struct RecordCase {
  const char* name;
  ScoreFigures figures;
  ClassLogRecord record;
};

// Googletest finds this by argument-dependent lookup, so a case is printed by its name and not as
// raw bytes.
void PrintTo(const RecordCase& c, std::ostream* os) { *os << c.name; }

// S1, S2 and S3 fill the first three of eight slots and the rest stay 0. The closing 1, 0, 0 match
// the first three fields of record_of, so whole records can be compared.
ScoreFigures figures_of(double s1, double s2, double s3, std::uint32_t seconds = 0, double help = 0, double skip = 0,
                        double back = 0) {
  return ScoreFigures{{s1, s2, s3, 0, 0, 0, 0, 0}, help, skip, back, seconds, 1, 0, 0};
}

// Minutes come before the counters here but after them in the record. The casts are needed because
// brace initialisation refuses to narrow an int.
ClassLogRecord record_of(int right, int wrong, int percent, int minutes = 0, int help = 0, int skip = 0,
                         int back = 0) {
  return ClassLogRecord{1,
                        0,
                        0,
                        static_cast<std::int16_t>(right),
                        static_cast<std::int16_t>(wrong),
                        static_cast<std::int16_t>(help),
                        static_cast<std::int16_t>(skip),
                        static_cast<std::int16_t>(back),
                        static_cast<std::uint16_t>(minutes),
                        static_cast<std::uint8_t>(percent)};
}

// Right is S2 + S3 with the fraction dropped after adding: 2.7 + 0.6 gives 3, not 2. Wrong is S1
// less right, and percent is right of S1, held to 0..100: 5 of 3 gives 100, -4 of 10 gives 0, and
// S1 of 0 gives 0. Values are limited to 16 bits before the subtraction: 40000 and 60000 both
// become 32767, so wrong is 0, not -20000. The difference is limited again, so -30000 less 30000
// gives -32768. NaN counts as 0. Minutes leave out whole hours: 4530 seconds are 75 minutes, kept
// as 15.
const RecordCase RecordCases[] = {
    {"10 problems 6 and 1 right", figures_of(10, 6, 1), record_of(7, 3, 70)},
    {"all zero", figures_of(0, 0, 0), record_of(0, 0, 0)},
    {"all right", figures_of(4, 3, 1), record_of(4, 0, 100)},
    {"fractions dropped", figures_of(9.9, 2.7, 0.6), record_of(3, 6, 33)},
    {"75 minutes", figures_of(1, 1, 0, 75 * 60 + 30), record_of(1, 0, 100, 15)},
    {"59 minutes 59 seconds", figures_of(0, 0, 0, 3599), record_of(0, 0, 0, 59)},
    {"a whole hour", figures_of(0, 0, 0, 3600), record_of(0, 0, 0, 0)},
    {"the counters", figures_of(2, 1, 0, 0, 3, 4.9, -2), record_of(1, 1, 50, 0, 3, 4, -2)},
    {"the largest score a lesson reaches", figures_of(327, 300, 27), record_of(327, 0, 100)},
    {"one right of 327", figures_of(327, 1, 0), record_of(1, 326, 0)},
    {"S2 and S3 above 32767", figures_of(40000, 30000, 30000), record_of(32767, 0, 100)},
    {"S1 below right", figures_of(3, 5, 0), record_of(5, -2, 100)},
    {"a negative wrong that cancels right", figures_of(0, 5, 0), record_of(5, -5, 0)},
    {"wrong below the 16 bits", figures_of(-30000, 30000, 0), record_of(30000, -32768, 0)},
    {"a negative right", figures_of(10, -4, 0), record_of(-4, 14, 0)},
    {"NaN everywhere", figures_of(Nan, Nan, Nan, 0, Nan, Nan, Nan), record_of(0, 0, 0)},
    {"huge values", figures_of(1e300, 1e300, 1e300, 0, 1e300, -1e300, 1e10), record_of(32767, 0, 100, 0, 32767, -32768, 32767)},
    {"infinities", figures_of(-INFINITY, INFINITY, 0, 0, INFINITY), record_of(32767, -32768, 0, 0, 32767)},
    {"percent near 100 without 16-bit overflow", figures_of(1000, 999, 0), record_of(999, 1, 99)},
};

class ClassLogRecords : public testing::TestWithParam<RecordCase> {};

TEST_P(ClassLogRecords, HoldTheScore) {
  const RecordCase& c = GetParam();
  const ClassLogRecord record = class_log_record_of(c.figures);
  // Percent is a std::uint8_t, which a stream would print as a character, hence the int.
  EXPECT_EQ(record, c.record) << "right " << record.right << " wrong " << record.wrong << " percent "
                              << int{record.percent} << " minutes " << record.minutes;
}

INSTANTIATE_TEST_SUITE_P(Table, ClassLogRecords, testing::ValuesIn(RecordCases), NameFromPrintedCase());

// Three different values, none in its default place, so a swapped or fixed field shows up.
TEST(ClassLogRecordBookmark, IsTheUsersBookmark) {
  ScoreFigures figures = figures_of(1, 1, 0);
  figures.b1 = 2;
  figures.b2 = 3;
  figures.b3 = 4;
  const ClassLogRecord record = class_log_record_of(figures);
  EXPECT_EQ(record.b1, 2);
  EXPECT_EQ(record.b2, 3);
  EXPECT_EQ(record.b3, 4);
}

// A host write that takes at most `WriteRoom` more bytes, then fails with
// a full disk.
long WriteRoom = -1;
// A negative WriteRoom sets no limit. Otherwise a request is cut to the room left, which gives a
// short write first and ENOSPC only on the next call: with room for 20, a 38-byte record puts 20
// bytes in the file and the rest fails.
ssize_t limited_write(int fd, const void* buffer, std::size_t count) {
  if (WriteRoom >= 0 && static_cast<long>(count) > WriteRoom) count = static_cast<std::size_t>(WriteRoom);
  if (count == 0) {
    errno = ENOSPC;
    return -1;
  }
  const ssize_t put = ::write(fd, buffer, count);
  // Only bytes really written use up room; a failed write leaves it as it was.
  if (put > 0 && WriteRoom >= 0) WriteRoom -= put;
  return put;
}

// A host open that refuses the opens of an existing file, or the creates.
enum class OpenRefusal { Opening, Creating };
OpenRefusal RefusedOpens = OpenRefusal::Opening;
int refusing_open(const char* path, int flags, mode_t mode) {
  // True when the refused kind and the kind of this call agree: Creating with O_CREAT, or Opening
  // without it. The other kind goes through to the host.
  if ((RefusedOpens == OpenRefusal::Creating) == ((flags & O_CREAT) != 0)) {
    errno = EACCES;
    return -1;
  }
  return ::open(path, flags, mode);
}

class ClassLogAppend : public TempDirectoryTest {
 protected:
  // The hooks and WriteRoom are globals that outlive a test, so each test starts by putting them
  // back.
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(TempDirectoryTest::SetUp());
    reset_callouts();
    reset_host_file_calls();
    WriteRoom = -1;
  }
  void TearDown() override {
    dos_close_all();
    reset_host_file_calls();
    TempDirectoryTest::TearDown();
  }
  // The expected bytes come from the encoder itself, so these tests check which records the file
  // holds and in what order, not the layout inside a record.
  static std::string bytes_of(const ClassLogRecord& record) {
    const ClassLogBytes bytes = encode_class_log_record(record);
    return std::string(bytes.begin(), bytes.end());
  }
  const ClassLogRecord first = record_of(7, 3, 70, 15);
  const ClassLogRecord second = record_of(1, 1, 50, 2, 1, 2, 3);
};

TEST_F(ClassLogAppend, CreatesTheLogAndAppendsToIt) {
  EXPECT_TRUE(append_class_log_record(first));
  EXPECT_EQ(read_host_file("CLSCLASS.LOG"), bytes_of(first));
  EXPECT_TRUE(append_class_log_record(second));
  EXPECT_EQ(read_host_file("CLSCLASS.LOG"), bytes_of(first) + bytes_of(second));
}

TEST_F(ClassLogAppend, FindsTheLogInAnyCase) {
  write_host_file("clsclass.log", bytes_of(first));
  EXPECT_TRUE(append_class_log_record(second));
  EXPECT_EQ(read_host_file("clsclass.log"), bytes_of(first) + bytes_of(second));
  // The record must go into the file found, with no second log beside it under the upper-case
  // name.
  EXPECT_EQ(read_host_file("CLSCLASS.LOG"), "");
}

TEST_F(ClassLogAppend, NeverEmptiesALogThatCannotBeOpened) {
  write_host_file("CLSCLASS.LOG", bytes_of(first));
  // The log is in use or read-only: its open is refused (a create would
  // still be let through, and would empty it).
  host_file_calls.open = refusing_open;
  RefusedOpens = OpenRefusal::Opening;
  EXPECT_FALSE(append_class_log_record(second));
  reset_host_file_calls();
  EXPECT_EQ(read_host_file("CLSCLASS.LOG"), bytes_of(first));
}

TEST_F(ClassLogAppend, NeverEmptiesALogThatIsADirectory) {
  make_directory("CLSCLASS.LOG");
  EXPECT_FALSE(append_class_log_record(second));
  struct stat status {};
  // An assertion that stops the test, as status means nothing unless stat succeeded.
  ASSERT_EQ(stat((root + "/CLSCLASS.LOG").c_str(), &status), 0);
  EXPECT_TRUE(S_ISDIR(status.st_mode));
}

TEST_F(ClassLogAppend, IsSilentWhenTheLogCannotBeCreated) {
  host_file_calls.open = refusing_open;
  // An open without O_CREAT still reaches the host and finds no file; only the create that would
  // follow is refused.
  RefusedOpens = OpenRefusal::Creating;
  EXPECT_FALSE(append_class_log_record(first));
  reset_host_file_calls();
  EXPECT_EQ(read_host_file("CLSCLASS.LOG"), "");
}

TEST_F(ClassLogAppend, CutsAShortWriteBack) {
  write_host_file("CLSCLASS.LOG", bytes_of(first));
  host_file_calls.write = limited_write;
  // The rooms stop the write in mid-record, after one byte, one byte short of the end and before
  // anything is written. Every round expects the same file, so bytes left by one round would also
  // fail the next.
  for (const long room : {20L, 1L, 37L, 0L}) {
    WriteRoom = room;
    EXPECT_FALSE(append_class_log_record(second)) << room;
    EXPECT_EQ(read_host_file("CLSCLASS.LOG"), bytes_of(first)) << "room for " << room << " bytes";
  }
  // A record takes 38 bytes, so this is the smallest room that lets it in whole.
  WriteRoom = 38;
  EXPECT_TRUE(append_class_log_record(second));
  EXPECT_EQ(read_host_file("CLSCLASS.LOG"), bytes_of(first) + bytes_of(second));
}

TEST_F(ClassLogAppend, LeavesANewLogEmptyWhenItsFirstWriteFails) {
  host_file_calls.write = limited_write;
  // Ten of the 38 bytes go in before the disk is full, and the cut must go back to length 0 as no
  // earlier record stands before them.
  WriteRoom = 10;
  EXPECT_FALSE(append_class_log_record(first));
  EXPECT_EQ(read_host_file("CLSCLASS.LOG"), "");
}

}  // namespace
