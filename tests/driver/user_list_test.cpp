// The user list file: which files are read and which refused, the image a
// file gives, the bookmark stored after an activity, the bytes kept over
// many writes, and the crash-safe write failing or killed at every step.
#include "driver/user_list.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <ostream>
#include <random>

#include "driver/course_fixture.h"
#include "support/test_names.h"

namespace {

using namespace course_test;

// ---- which files are read ------------------------------------------------

struct VerdictCase {
  std::string name;
  Bytes bytes;
  // The code expected inside fatal(); the refused cases below all expect 11, whether the length or
  // the teacher name is at fault.
  int refused_with;  // 0: read
};
// gtest finds this overload by argument-dependent lookup, so it must stay in the same namespace as
// VerdictCase.
void PrintTo(const VerdictCase& c, std::ostream* os) { *os << c.name; }

// A list with SMITH as the teacher and one student, as the base of the
// damaged ones.
Bytes good_list() { return user_list_bytes("SMITH", {}, {{1, "ANN"}}); }
// Cuts the list or lengthens it; the 0x5A filler appears only when size is larger than the list,
// so a longer file has its extra bytes non-zero.
Bytes with_size(Bytes bytes, std::size_t size) {
  bytes.resize(size, 0x5A);
  return bytes;
}
Bytes with_teacher(const std::string& teacher_bytes) {
  Bytes bytes = good_list();
  // The field is zeroed first so that no letter of SMITH remains behind a shorter name;
  // with_teacher("") therefore gives an empty name and not the old one.
  std::fill_n(bytes.begin(), TeacherNameSize, 0);
  std::copy(teacher_bytes.begin(), teacher_bytes.end(), bytes.begin());
  return bytes;
}
Bytes with_student_name_of_twelve_letters() {
  Bytes bytes = good_list();
  // Leaves no zero byte in the name field. A student name may fill its field completely, whereas a
  // teacher name must end inside its own.
  std::fill_n(bytes.begin() + UserListHeaderSize, StudentNameSize, 'Q');
  return bytes;
}

class ReadingTheList : public CourseTest, public testing::WithParamInterface<VerdictCase> {};

TEST_P(ReadingTheList, AcceptsOnlyAWholeListWithATeacher) {
  const VerdictCase& c = GetParam();
  write_bytes(ListFile, c.bytes);
  UserListImage image;
  // The capture has to be fetched before any return below, because gtest allows only one stderr
  // capture at a time and the next case starts its own.
  testing::internal::CaptureStderr();
  const Outcome outcome = run([&] { read_user_list(image); });
  const std::string err = testing::internal::GetCapturedStderr();
  // Checked ahead of the branch, so it covers accepted and refused files alike.
  EXPECT_EQ(read_bytes(ListFile), c.bytes) << "the file is never changed by a read";
  if (c.refused_with == 0) {
    EXPECT_EQ(outcome, ReturnedNormally);
    EXPECT_EQ(err, "");
    return;
  }
  EXPECT_EQ(outcome, fatal(c.refused_with));
  // One line, naming the file.
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  EXPECT_NE(err.find(ListFile), std::string::npos) << err;
}

// The sizes bracket the one accepted length: 1019 and 1021 both fail and only 1020 passes. The
// names do the same for the teacher field, where one and ten letters pass and none or eleven fail.
// The 1020 zero bytes have the right length but an empty teacher name.
INSTANTIATE_TEST_SUITE_P(
    Files, ReadingTheList,
    testing::Values(VerdictCase{"a whole list", good_list(), 0},
                    VerdictCase{"a teacher name of one letter", with_teacher("T"), 0},
                    VerdictCase{"a teacher name of ten letters", with_teacher("ABCDEFGHIJ"), 0},
                    VerdictCase{"a student name filling its field", with_student_name_of_twelve_letters(), 0},
                    VerdictCase{"cut to 1019 bytes", with_size(good_list(), 1019), 11},
                    VerdictCase{"cut to 16 bytes", with_size(good_list(), 16), 11},
                    VerdictCase{"an empty file", {}, 11},
                    VerdictCase{"one byte more", with_size(good_list(), 1021), 11},
                    VerdictCase{"twice as long", with_size(good_list(), 2040), 11},
                    VerdictCase{"1020 zero bytes", Bytes(UserListFileSize, 0), 11},
                    VerdictCase{"an empty teacher name", with_teacher(""), 11},
                    VerdictCase{"a teacher name of eleven letters", with_teacher("ABCDEFGHIJK"), 11}),
    NameFromPrintedCase());

// Reading and writing both need an existing list. The empty directory afterwards shows that the
// failed write created neither the list nor a temporary file.
TEST_F(CourseTest, AMissingListIsFileNotFoundAndIsNeverCreated) {
  UserListImage image;
  EXPECT_EQ(run([&] { read_user_list(image); }), fatal(2));
  EXPECT_EQ(run([&] { write_user_list(image); }), fatal(2));
  EXPECT_EQ(directory_names(), std::vector<std::string>{});
}

TEST_F(CourseTest, TheImageHoldsTheHeaderTheRecordsAndTheTrailingBytesInTheirSlots) {
  Bytes file(UserListFileSize);
  // The values run from 1 to 251 and are never zero, so a byte that was not copied shows up
  // against the zero gaps of the image. Neighbouring bytes differ, which also reveals a copy
  // shifted by a few places: index 0 gives 1, index 1 gives 8, index 36 gives 2.
  for (int i = 0; i < UserListFileSize; ++i) file[i] = static_cast<std::uint8_t>(i * 7 % 251 + 1);
  file[10] = 0;  // the teacher name ends within its field
  write_bytes(ListFile, file);
  UserListImage image;
  ASSERT_EQ(run([&] { read_user_list(image); }), ReturnedNormally);
  // The header keeps its offsets, and slot 0 is filled up with zeros behind it. That padding moves
  // everything after the header up by 4, so the first student record starts at UserSlotSize in the
  // image but at UserListHeaderSize in the file. What remains of the image after the trailing
  // bytes is zero.
  for (int i = 0; i < UserListHeaderSize; ++i) EXPECT_EQ(image[i], file[i]) << i;
  for (int i = UserListHeaderSize; i < UserSlotSize; ++i) EXPECT_EQ(image[i], 0) << i;
  for (int i = UserListHeaderSize; i < UserListFileSize; ++i) EXPECT_EQ(image[i + 4], file[i]) << i;
  for (int i = UserListFileSize + 4; i < UserListImageSize; ++i) EXPECT_EQ(image[i], 0) << i;
  // And back: the same 1020 bytes.
  ASSERT_EQ(run([&] { write_user_list(image); }), ReturnedNormally);
  EXPECT_EQ(read_bytes(ListFile), file);
}

// ---- the bookmark stored after an activity ------------------------------

struct SignedOn {
  std::string name;
  std::uint8_t b1, b2, b3;
};

struct BookmarkCase {
  std::string name;
  std::vector<Student> students;
  SignedOn user;
  // The saves run in this order on the same file, so each one builds on the record the previous
  // one stored.
  std::vector<std::uint32_t> elapsed;  // one save_bookmark each
  // The slot expected to change and its record afterwards; slot 0: the
  // file is byte for byte as it was.
  Student expected;
  std::vector<std::string> messages;
};
void PrintTo(const BookmarkCase& c, std::ostream* os) { *os << c.name; }

class StoringTheBookmark : public CourseTest, public testing::WithParamInterface<BookmarkCase> {};

TEST_P(StoringTheBookmark, ChangesOnlyTheStudentsRecord) {
  const BookmarkCase& c = GetParam();
  const Bytes before = user_list_bytes("SMITH", {}, c.students);
  write_bytes(ListFile, before);
  // Copies only the letters of the name; the bytes behind them are not written here.
  std::copy(c.user.name.begin(), c.user.name.end(), CurrentUser.name.begin());
  CurrentUser.b1 = c.user.b1;
  CurrentUser.b2 = c.user.b2;
  CurrentUser.b3 = c.user.b3;
  // An Enter for each message box; any other wait runs out of keys.
  std::string enters;
  for (std::size_t i = 0; i < c.messages.size(); ++i) enters += "{Enter}";
  type_keys(enters);
  for (std::uint32_t elapsed : c.elapsed) ASSERT_EQ(run([&] { save_bookmark(elapsed); }), ReturnedNormally);
  // Compares the whole sequence, so a message too many fails the case just as a missing one does.
  EXPECT_EQ(messages, c.messages);

  // The expected file is rebuilt from the full student list with one record exchanged. Comparing
  // all its bytes proves that the header, the other slots and the trailing bytes stayed the same,
  // not just that the record is right.
  Bytes expected = before;
  if (c.expected.slot != 0) {
    std::vector<Student> students = c.students;
    for (Student& s : students) {
      if (s.slot == c.expected.slot) s = c.expected;
    }
    expected = user_list_bytes("SMITH", {}, students);
  }
  EXPECT_EQ(read_bytes(ListFile), expected);
}

// The arithmetic of the cases: saves of 30 and 40 turn a time of 100 into 170 and a count of 5
// into 7. 65000 + 1000 is 66000, and less 65536 that leaves 464. An elapsed time of 65541 counts
// as 5, so 10 becomes 15. A count of 65535 goes to 0 with the next save. Where a record changes,
// its last field ends as 0, whatever it was before.
INSTANTIATE_TEST_SUITE_P(
    Saves, StoringTheBookmark,
    testing::Values(
        BookmarkCase{"twice counts two and both times and clears the assignment",
                     {{1, "ANN", 1, 0, 0, 5, 100, 1}},
                     {"ANN", 2, 1, 0},
                     {30, 40},
                     {1, "ANN", 2, 1, 0, 7, 170, 0},
                     {}},
        BookmarkCase{"65000 seconds and 1000 more store 464",
                     {{1, "ANN", 1, 0, 0, 0, 65000}},
                     {"ANN", 1, 0, 0},
                     {1000},
                     {1, "ANN", 1, 0, 0, 1, 464, 0},
                     {}},
        BookmarkCase{"the elapsed time counts modulo 65536",
                     {{1, "ANN", 1, 0, 0, 0, 10}},
                     {"ANN", 2, 2, 1},
                     {65536 + 5},
                     {1, "ANN", 2, 2, 1, 1, 15, 0},
                     {}},
        BookmarkCase{"the count wraps at 65536",
                     {{1, "ANN", 1, 0, 0, 65535, 0}},
                     {"ANN", 2, 2, 2},
                     {0},
                     {1, "ANN", 2, 2, 2, 0, 0, 0},
                     {}},
        BookmarkCase{"a student after a gap is found", {{1, "BOB"}, {7, "ANN"}}, {"ANN", 2, 1, 0}, {9},
                     {7, "ANN", 2, 1, 0, 1, 9, 0}, {}},
        BookmarkCase{"the teacher leaves the file as it was", {{1, "ANN"}}, {"SMITH", 2, 1, 0}, {60}, {0, ""}, {}},
        BookmarkCase{"a name in no slot shows message 99 and writes nothing",
                     {{1, "ANN"}, {3, "BOB"}},
                     {"CAROL", 2, 1, 0},
                     {60},
                     {0, ""},
                     {"Discrepancy in student name."}},
        BookmarkCase{"a name matches whole names only", {{1, "ANNA"}}, {"ANN", 2, 1, 0}, {60}, {0, ""},
                     {"Discrepancy in student name."}}),
    NameFromPrintedCase());

TEST_F(CourseTest, WithNobodySignedOnTheBookmarkReadsNoList) {
  // No list at all: nothing is read, so nothing fails.
  EXPECT_EQ(run([] { save_bookmark(10); }), ReturnedNormally);
  EXPECT_EQ(directory_names(), std::vector<std::string>{});
}

TEST_F(CourseTest, HeaderByteFifteenAndTheTrailingBytesSurviveManyWrites) {
  Bytes list = user_list_bytes("SMITH", {}, {{2, "ANN"}});
  // Byte 15 is the last of the 16 header bytes; a value other than zero shows whether a write
  // carries it along or clears it.
  list[15] = 0xA5;
  const Bytes trailing = {0xDE, 0xAD, 0xBE, 0xEF};
  std::copy(trailing.begin(), trailing.end(), list.end() - TrailingByteCount);
  write_bytes(ListFile, list);
  // ANN sits in slot 2 with slot 1 empty, so the search has to pass an unused slot in each save.
  std::copy_n("ANN", 3, CurrentUser.name.begin());
  CurrentUser.b1 = 3;
  // Each save reads the file and writes it whole again, so a byte lost in either direction would
  // be missing at the end.
  for (int i = 0; i < 40; ++i) ASSERT_EQ(run([] { save_bookmark(1); }), ReturnedNormally);
  const Bytes after = read_bytes(ListFile);
  ASSERT_EQ(after.size(), list.size());
  EXPECT_EQ(Bytes(after.begin(), after.begin() + 16), Bytes(list.begin(), list.begin() + 16));
  EXPECT_EQ(Bytes(after.end() - 4, after.end()), trailing);
  // Slot 2 starts one UserSlotSize after the first record. The count began at 0 and 40 saves still
  // fit in a single byte, so looking at the first byte of the field is enough.
  EXPECT_EQ(after[UserListHeaderSize + UserSlotSize + CountField], 40);
}

// ---- the crash-safe write -----------------------------------------------

// The host calls' double: the temporary file's writes stop after `budget`
// bytes, or one step fails.
enum class FailingStep { None, Create, Commit, Rename };
struct Failing {
  // The limit applies to the sum of all writes of one save, not to each call.
  int budget = -1;  // -1: every byte is written
  FailingStep step = FailingStep::None;
  // Ends the process with _exit(0), which runs no destructors or handlers, so no clean-up code
  // gets a chance to remove the temporary file.
  bool kill = false;  // end the process instead of failing (a crash)
  // Running total compared with budget. It must start at 0 for each save, which holds because a
  // fresh Failing is assigned every time.
  int written = 0;
};
// Global because the doubles keep the signatures of the host calls and have no other way to
// receive their instructions. A forked child works on its own copy.
Failing failing;

// O_EXCL tells the creation of the temporary file from other opens, which must go through even
// while Create is set to fail.
bool is_temporary_create(int flags) { return (flags & O_EXCL) != 0; }

int failing_open(const char* path, int flags, mode_t mode) {
  if (is_temporary_create(flags) && failing.step == FailingStep::Create) {
    if (failing.kill) _exit(0);
    errno = EACCES;
    return -1;
  }
  return ::open(path, flags, mode);
}
ssize_t failing_write(int fd, const void* buffer, std::size_t count) {
  // With a budget of 5 and a first write of 1020 bytes, room is 5 and the call returns 5. The next
  // call asks for 1015, finds room 0 and fails with ENOSPC or ends the process. The writer must
  // therefore go on after a short write to reach the failure at all.
  if (failing.budget >= 0 && failing.written + static_cast<int>(count) > failing.budget) {
    const int room = failing.budget - failing.written;
    if (room > 0) {
      // A part of the bytes goes through, as a disk filling up gives it.
      failing.written += room;
      return ::write(fd, buffer, static_cast<std::size_t>(room));
    }
    if (failing.kill) _exit(0);
    errno = ENOSPC;
    return -1;
  }
  failing.written += static_cast<int>(count);
  return ::write(fd, buffer, count);
}
int failing_fsync(int fd) {
  // Fails the first fsync that comes. The tests expect the old list afterwards, so the writer has
  // to sync the new bytes before it renames.
  if (failing.step == FailingStep::Commit) {
    if (failing.kill) _exit(0);
    errno = EIO;
    return -1;
  }
  return ::fsync(fd);
}
int failing_rename(const char* from, const char* to) {
  if (failing.step == FailingStep::Rename) {
    if (failing.kill) _exit(0);
    errno = EACCES;
    return -1;
  }
  const int result = ::rename(from, to);
  // Killed right after the rename, before the directory is synced.
  if (failing.kill && failing.step == FailingStep::None && failing.budget < 0) _exit(0);
  return result;
}

class CrashSafeWrite : public CourseTest {
 protected:
  void SetUp() override {
    // A fatal assertion in the base SetUp only returns from that function; this macro makes the
    // derived SetUp stop as well.
    ASSERT_NO_FATAL_FAILURE(CourseTest::SetUp());
    old_list = user_list_bytes("SMITH", {}, {{1, "ANN", 1, 0, 0, 3, 300}});
    write_bytes(ListFile, old_list);
    ASSERT_EQ(run([&] { read_user_list(new_image); }), ReturnedNormally);
    // Two different records are changed, a new name in slot 2 and the bookmark in slot 1, so the
    // old and the new list cannot be taken for each other.
    user_slot(new_image, 2)[0] = 'B';
    user_slot(new_image, 1)[BookmarkField] = 2;
    // The expected bytes come from the same image that write_user_list is given, converted without
    // touching the disk.
    UserListFile file;
    file_from_image(new_image, file);
    new_list = Bytes(file.begin(), file.end());
    host_file_calls.open = failing_open;
    host_file_calls.write = failing_write;
    host_file_calls.fsync = failing_fsync;
    host_file_calls.rename = failing_rename;
  }
  void TearDown() override {
    // Cleared before the base class cleans up, so that a double still installed passes its calls
    // through, even when a test stopped early.
    failing = Failing{};
    CourseTest::TearDown();
  }

  // Takes the instructions by value and resets them after the write, so the checks that follow and
  // the next attempt start with no failure set and written at 0.
  Outcome write_with(Failing how) {
    failing = how;
    const Outcome outcome = run([&] { write_user_list(new_image); });
    failing = Failing{};
    return outcome;
  }

  Bytes old_list, new_list;
  UserListImage new_image;
};

TEST_F(CrashSafeWrite, AFailureAtAnyByteOrStepLeavesTheOldListAndNoTemporaryFile) {
  for (int budget = 0; budget < UserListFileSize; ++budget) {
    SCOPED_TRACE(budget);
    // Only budget is given and the other members keep their defaults: no failing step and no kill.
    // ENOSPC has to end as 36 at every budget from 0 to 1019.
    EXPECT_EQ(write_with({budget}), fatal(36));
    // An ASSERT, so the loop stops at the first budget that damages the list and does not repeat
    // the failure for the remaining ones.
    ASSERT_EQ(read_bytes(ListFile), old_list);
    ASSERT_EQ(directory_names(), std::vector<std::string>{ListFile});
  }
  struct StepCase {
    FailingStep step;
    int dos_error;
  };
  // The errno set by the double decides the code: EACCES from create or rename ends as 5, EIO from
  // the sync as 36.
  for (const StepCase& c : {StepCase{FailingStep::Create, 5}, StepCase{FailingStep::Commit, 36},
                            StepCase{FailingStep::Rename, 5}}) {
    SCOPED_TRACE(static_cast<int>(c.step));
    EXPECT_EQ(write_with({-1, c.step}), fatal(c.dos_error));
    EXPECT_EQ(read_bytes(ListFile), old_list);
    EXPECT_EQ(directory_names(), std::vector<std::string>{ListFile});
  }
  // With nothing failing the new list is there, whole.
  EXPECT_EQ(write_with({}), ReturnedNormally);
  EXPECT_EQ(read_bytes(ListFile), new_list);
  EXPECT_EQ(directory_names(), std::vector<std::string>{ListFile});
}

TEST_F(CrashSafeWrite, KeepsThePermissionBitsOfTheList) {
  // The rename puts a newly created file in place of the list, so the mode survives only if the
  // writer carries it over to the temporary file.
  ASSERT_EQ(chmod(ListFile, 0640), 0);
  ASSERT_EQ(write_with({}), ReturnedNormally);
  struct stat info;
  ASSERT_EQ(stat(ListFile, &info), 0);
  // The mask drops the file type bits, which st_mode holds together with the permissions.
  EXPECT_EQ(info.st_mode & 07777, 0640u);
}

// A rename onto the link's own path would replace the link with a plain file and leave the real
// list old. The writer has to follow the link and rename over its target.
TEST_F(CrashSafeWrite, ALinkedListIsReplacedWhereItLies) {
  make_directory("lists");
  write_bytes("lists/real.bkm", old_list);
  ASSERT_EQ(unlink(ListFile), 0);
  ASSERT_EQ(symlink("lists/real.bkm", ListFile), 0);
  ASSERT_EQ(write_with({}), ReturnedNormally);
  EXPECT_EQ(read_bytes("lists/real.bkm"), new_list);
  struct stat info;
  // lstat looks at the link itself; stat would follow it and report a regular file in either case.
  ASSERT_EQ(lstat(ListFile, &info), 0);
  EXPECT_TRUE(S_ISLNK(info.st_mode));
}

// A child process writes the new list and ends abruptly at a byte count or
// between two steps; the list is then exactly the old one or the new one.
TEST_F(CrashSafeWrite, AProcessKilledAtAnyByteOrStepLeavesTheOldOrTheNewList) {
  // One way to end the child, and whether the list must be the new one afterwards. Only the kill
  // after the rename expects that.
  struct Kill {
    Failing how;
    bool new_expected;
  };
  std::vector<Kill> kills;
  // One child for each budget from 0 to 1019; the budget stops the write before the last byte is
  // out, so the rename is never reached.
  for (int budget = 0; budget < UserListFileSize; ++budget) kills.push_back({{budget, FailingStep::None, true}, false});
  kills.push_back({{-1, FailingStep::Create, true}, false});
  kills.push_back({{-1, FailingStep::Commit, true}, false});
  kills.push_back({{-1, FailingStep::Rename, true}, false});
  kills.push_back({{-1, FailingStep::None, true}, true});  // after the rename
  for (const Kill& kill : kills) {
    SCOPED_TRACE(testing::Message() << kill.how.budget << " " << static_cast<int>(kill.how.step));
    // Empties the stdio buffers before the fork, so the child does not inherit pending output that
    // could be printed twice.
    std::fflush(nullptr);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // Set only in the child; the parent's failing stays at its defaults.
      failing = kill.how;
      try {
        write_user_list(new_image);
      } catch (...) {
        // The exit status tells the endings apart: 0 comes from a double that killed the process,
        // 2 from an exception and 3 from a write that ran to its end. The child must leave by
        // _exit, or it would carry on running the tests of the parent.
        _exit(2);
      }
      _exit(3);  // the kill never came
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    // Demands the kill itself. Without this check a write that never reached the chosen step could
    // pass unnoticed.
    ASSERT_EQ(WEXITSTATUS(status), 0);
    const Bytes after = read_bytes(ListFile);
    ASSERT_EQ(after, kill.new_expected ? new_list : old_list);
    // Put the old list back for the next kill, and clear what a crash
    // leaves behind (a temporary file is allowed to remain after one).
    write_bytes(ListFile, old_list);
    for (const std::string& name : directory_names()) {
      if (name != ListFile) unlink(name.c_str());
    }
  }
}

// ---- random lists ---------------------------------------------------------

TEST_F(CourseTest, RandomFilesAreReadOrRefusedAndNeverChanged) {
  // A fixed seed, and the output of mt19937 is set by the standard, so a failing round number
  // leads to the same file again.
  std::mt19937 random(18);
  for (int round = 0; round < 400; ++round) {
    // About a third of the rounds get the exact length; with purely random lengths from 0 to 2099
    // nearly all files would be refused for their size alone.
    std::size_t size = random() % 3 == 0 ? UserListFileSize : random() % 2100;
    Bytes bytes(size);
    // About one byte in four is forced to zero, so that many teacher names end within their field
    // and both outcomes occur among the files of full length.
    for (auto& b : bytes) b = static_cast<std::uint8_t>(random() % 4 == 0 ? 0 : random());
    write_bytes(ListFile, bytes);
    UserListImage image;
    testing::internal::CaptureStderr();
    const Outcome outcome = run([&] { read_user_list(image); });
    testing::internal::GetCapturedStderr();
    // The verdict comes from check_user_list_bytes, so this test shows that read_user_list agrees
    // with it; the rule itself is pinned by the fixed cases of ReadingTheList.
    const bool whole = check_user_list_bytes(bytes) == UserListFault::None;
    ASSERT_EQ(outcome, whole ? ReturnedNormally : fatal(11)) << round;
    if (whole) {
      // Read and written back: the same bytes.
      ASSERT_EQ(run([&] { write_user_list(image); }), ReturnedNormally);
    }
    // Holds for both outcomes: after a refusal the file is untouched, and after a read and a write
    // back it has the same bytes again.
    ASSERT_EQ(read_bytes(ListFile), bytes) << round;
  }
}

}  // namespace
