// The DOS file stand-in: name mapping, handles, error numbers and the
// write-protect retry.
#include "platform/dos_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "platform/callouts.h"
#include "platform/options.h"
#include "dos_files_fixture.h"
#include "support/temp_directory.h"

namespace {

// Several host errors share one DOS number, so the mapping cannot be turned round: EACCES, EPERM
// and EISDIR all give 5, and EIO, ENXIO and EBUSY all give 31. The expected numbers are literals,
// so the check does not lean on the dos_error constants.
TEST(DosErrorNumbers, HostErrorsMapToDosExtendedErrors) {
  struct Case {
    int host_error;
    std::uint16_t dos;
  };
  const Case cases[] = {
      {ENOENT, 2}, {ENOTDIR, 3}, {ENAMETOOLONG, 3}, {EMFILE, 4}, {ENFILE, 4},  {EACCES, 5},
      {EPERM, 5},  {EISDIR, 5},  {EBADF, 6},        {ENOMEM, 8}, {ENOSPC, 36}, {EDQUOT, 36},
      {EEXIST, 80}, {EIO, 31},   {ENXIO, 31},       {EBUSY, 31},
  };
  for (const Case& c : cases) EXPECT_EQ(dos_error_for_errno(c.host_error), c.dos) << "errno " << c.host_error;
}

TEST_F(DosFiles, CreateWriteSeekReadClose) {
  DosAnswer created = dos_create("NOTES.TXT");
  ASSERT_EQ(created.error, 0);
  EXPECT_GE(created.value, FirstDosFileHandle);
  EXPECT_EQ(dos_write(created.value, "hello world", 11).value, 11);
  // Origin 0 counts from the start. The write left the position at 11; going back to 6 leaves the
  // five bytes "world" to read.
  EXPECT_EQ(dos_seek(created.value, 6, 0).value, 6);
  char buffer[16] = {};
  // Sixteen bytes are asked for and five remain: a short read at the end of the file is a success
  // whose value is the count. The next read, now at the end, gives 0.
  DosAnswer got = dos_read(created.value, buffer, 16);
  EXPECT_EQ(got.error, 0);
  EXPECT_EQ(std::string(buffer, got.value), "world");
  EXPECT_EQ(dos_read(created.value, buffer, 16).value, 0);
  // Origin 2 counts from the end, 11 - 5 = 6, and origin 1 from the current position, 6 + 1 = 7.
  // The answer is the new position from the start, whichever origin was used.
  EXPECT_EQ(dos_seek(created.value, -5, 2).value, 6);
  EXPECT_EQ(dos_seek(created.value, 1, 1).value, 7);
  EXPECT_EQ(dos_close(created.value).error, 0);
  EXPECT_EQ(read_host_file("NOTES.TXT"), "hello world");
}

TEST_F(DosFiles, CreateTruncatesAnExistingFile) {
  // Nothing is written after the create, so the empty file found at the end is the work of the
  // create alone.
  write_host_file("OLD.DAT", "old contents");
  DosAnswer created = dos_create("OLD.DAT");
  ASSERT_EQ(created.error, 0);
  dos_close(created.value);
  EXPECT_EQ(read_host_file("OLD.DAT"), "");
}

TEST_F(DosFiles, AccessModes) {
  write_host_file("F.DAT", "abc");
  char byte;
  DosAnswer reading = dos_open("F.DAT", 0);
  ASSERT_EQ(reading.error, 0);
  // The handle is open, but not for writing. The refusal is InvalidHandle and not AccessDenied, in
  // line with the host, which answers EBADF for a transfer the descriptor was not opened for.
  EXPECT_EQ(dos_write(reading.value, "x", 1).error, dos_error::InvalidHandle);
  DosAnswer writing = dos_open("F.DAT", 1);
  ASSERT_EQ(writing.error, 0);
  EXPECT_EQ(dos_read(writing.value, &byte, 1).error, dos_error::InvalidHandle);
  EXPECT_EQ(dos_open("F.DAT", 3).error, dos_error::InvalidAccessCode);
  // Only the two low bits are the access code.
  DosAnswer both = dos_open("F.DAT", 0x40 | 2);
  ASSERT_EQ(both.error, 0);
  // Reading and writing share one position: the read takes 'a' and moves to 1, so the 'Z' lands on
  // 'b' and the file becomes "aZc".
  EXPECT_EQ(dos_read(both.value, &byte, 1).value, 1);
  EXPECT_EQ(dos_write(both.value, "Z", 1).value, 1);
  dos_close_all();
  EXPECT_EQ(read_host_file("F.DAT"), "aZc");
}

TEST_F(DosFiles, FailuresGiveTheirDosNumbers) {
  make_directory("LESSONS");
  write_host_file("PLAIN", "x");
  struct Case {
    const char* name;
    std::uint16_t open_error;
  };
  // A missing last component is FileNotFound; an earlier component that is missing, or is a plain
  // file as in PLAIN\X, is PathNotFound. A directory is AccessDenied even in mode 0, although a
  // POSIX host lets a directory be opened for reading, so the host's own answer is not enough
  // there.
  const Case cases[] = {
      {"MISSING.DAT", dos_error::FileNotFound},
      {"NODIR\\MISSING.DAT", dos_error::PathNotFound},
      {"LESSONS\\MISSING.DAT", dos_error::FileNotFound},
      {"LESSONS", dos_error::AccessDenied},
      {"lessons", dos_error::AccessDenied},
      {"PLAIN\\X", dos_error::PathNotFound},
      {"", dos_error::FileNotFound},
  };
  for (const Case& c : cases) {
    for (int mode : {0, 1, 2}) EXPECT_EQ(dos_open(c.name, mode).error, c.open_error) << c.name << " mode " << mode;
  }
  EXPECT_EQ(dos_create("LESSONS").error, dos_error::AccessDenied);
  EXPECT_EQ(dos_create("NODIR\\NEW.DAT").error, dos_error::PathNotFound);
}

TEST_F(DosFiles, BadHandlesAreRefused) {
  char buffer[4];
  // The list covers the edges of the table: FirstDosFileHandle and DosHandleLimit - 1 are its
  // first and last numbers, in range but not open, while DosHandleLimit is the first number past
  // it.
  for (int handle : {-1, 0, 1, 4, FirstDosFileHandle, DosHandleLimit - 1, DosHandleLimit, 1000}) {
    EXPECT_EQ(dos_read(handle, buffer, 4).error, dos_error::InvalidHandle) << handle;
    EXPECT_EQ(dos_write(handle, buffer, 4).error, dos_error::InvalidHandle) << handle;
    EXPECT_EQ(dos_seek(handle, 0, 0).error, dos_error::InvalidHandle) << handle;
    EXPECT_EQ(dos_close(handle).error, dos_error::InvalidHandle) << handle;
  }
  DosAnswer created = dos_create("A.TXT");
  // Closing gives the number up at once, so a second close of it is refused like that of a handle
  // never opened.
  dos_close(created.value);
  EXPECT_EQ(dos_close(created.value).error, dos_error::InvalidHandle);
}

TEST_F(DosFiles, SeekWithABadOriginOrBeforeTheStart) {
  DosAnswer created = dos_create("S.DAT");
  ASSERT_EQ(created.error, 0);
  // The origins run from 0 to 2; 3 and -1 are the nearest values on either side.
  EXPECT_EQ(dos_seek(created.value, 0, 3).error, dos_error::InvalidFunction);
  EXPECT_EQ(dos_seek(created.value, 0, -1).error, dos_error::InvalidFunction);
  // Only a failure is required for a position before the start; which number it carries is left
  // open.
  EXPECT_NE(dos_seek(created.value, -10, 0).error, 0);
}

TEST_F(DosFiles, TheHandleTableFillsUp) {
  write_host_file("F.DAT", "abc");
  std::vector<int> handles;
  // The usable handles run from FirstDosFileHandle up to, but not including, DosHandleLimit.
  // Opening the same file again takes a further handle each time, so one file is enough to fill
  // the table.
  for (int i = FirstDosFileHandle; i < DosHandleLimit; ++i) {
    DosAnswer opened = dos_open("F.DAT", 0);
    ASSERT_EQ(opened.error, 0);
    handles.push_back(opened.value);
  }
  EXPECT_EQ(dos_open("F.DAT", 0).error, dos_error::TooManyFiles);
  EXPECT_EQ(dos_create("G.DAT").error, dos_error::TooManyFiles);
  // This frees a slot in the middle of a full table. It is the only free one, so the next open
  // must return that very number; the test says nothing about the choice among several free slots.
  dos_close(handles[3]);
  DosAnswer again = dos_open("F.DAT", 0);
  EXPECT_EQ(again.error, 0);
  EXPECT_EQ(again.value, handles[3]);
}

TEST_F(DosFiles, BackslashesSeparateComponents) {
  make_directory("DEFERS");
  write_host_file("DEFERS/ONE.SM", "one");
  // On the host a backslash is an ordinary character in a file name, so this open finds
  // DEFERS/ONE.SM only if the name is translated first. The absolute name below mixes both
  // separators, as `root` comes with forward slashes.
  DosAnswer opened = dos_open("DEFERS\\ONE.SM", 0);
  ASSERT_EQ(opened.error, 0);
  char buffer[8];
  EXPECT_EQ(dos_read(opened.value, buffer, 8).value, 3);
  DosAnswer absolute = dos_open((root + "\\DEFERS\\ONE.SM").c_str(), 0);
  EXPECT_EQ(absolute.error, 0);
}

TEST_F(DosFiles, ExistingNamesAreFoundWhateverTheirCase) {
  make_directory("Defers");
  write_host_file("Defers/Lesson.Sm", "x");
  write_host_file("USERS.BKM", "y");
  const char* names[] = {"DEFERS\\LESSON.SM", "defers/lesson.sm", "dEfErS\\Lesson.SM", "users.bkm", "Users.Bkm"};
  for (const char* name : names) EXPECT_EQ(dos_open(name, 0).error, 0) << name;
  // The result carries the spelling found on disk for the directory as well as the file. A
  // relative name stays relative and an absolute one stays absolute.
  EXPECT_EQ(dos_host_path("DEFERS\\LESSON.SM"), "Defers/Lesson.Sm");
  EXPECT_EQ(dos_host_path((root + "/DEFERS/LESSON.SM").c_str()), root + "/Defers/Lesson.Sm");
}

// The three files can exist side by side only on a case-sensitive file system. Capitals come
// before small letters in byte order, so the candidates rank DATA, Data, data.
TEST_F(DosFiles, ExactCaseWinsOverOtherCases) {
  write_host_file("data", "lower");
  write_host_file("DATA", "upper");
  write_host_file("Data", "mixed");
  EXPECT_EQ(dos_host_path("data"), "data");
  EXPECT_EQ(dos_host_path("Data"), "Data");
  // No exact match: the first in byte order.
  EXPECT_EQ(dos_host_path("dATA"), "DATA");
}

TEST_F(DosFiles, NewFilesKeepTheNameAsGiven) {
  make_directory("defers");
  // The directory part is matched to the existing "defers", while the last component matches
  // nothing and so is created with its capitals and small letters as typed.
  DosAnswer created = dos_create("DEFERS\\NewOne.SM");
  ASSERT_EQ(created.error, 0);
  dos_close(created.value);
  struct stat info;
  EXPECT_EQ(stat((root + "/defers/NewOne.SM").c_str(), &info), 0);
  // Creating under another case rewrites the existing file, as DOS would.
  created = dos_create("defers\\NEWONE.sm");
  ASSERT_EQ(created.error, 0);
  dos_write(created.value, "z", 1);
  dos_close(created.value);
  EXPECT_EQ(read_host_file("defers/NewOne.SM"), "z");
  // The second spelling must not exist as a file of its own; otherwise later lookups would have
  // two candidates for one DOS name.
  EXPECT_NE(stat((root + "/defers/NEWONE.sm").c_str(), &info), 0);
}

TEST_F(DosFiles, DriveLettersMeanTheCurrentDirectoryUnlessMapped) {
  write_host_file("HERE.DAT", "here");
  make_directory("floppy");
  write_host_file("floppy/COURSE.DAT", "course");
  struct Case {
    const char* name;
    std::string path;
  };
  // The drive prefix and a backslash right after it are dropped, so "a:\here.dat" is looked up
  // from the current directory and not from the host's root. A bare "A:" leaves an empty path.
  const Case unmapped[] = {
      {"A:HERE.DAT", "HERE.DAT"},
      {"a:\\here.dat", "HERE.DAT"},
      {"C:\\FLOPPY\\COURSE.DAT", "floppy/COURSE.DAT"},
      {"A:", ""},
  };
  for (const Case& c : unmapped) EXPECT_EQ(dos_host_path(c.name), c.path) << c.name;

  // The index is the letter's distance from 'A', so drive A is entry 0. The mapping ends in a
  // slash here, and the paths expected below still have just one between directory and name.
  platform_options.drive_directories['A' - 'A'] = root + "/floppy/";
  const Case mapped[] = {
      {"A:COURSE.DAT", root + "/floppy/COURSE.DAT"},
      {"a:\\course.dat", root + "/floppy/COURSE.DAT"},
      {"A:\\NEW.DAT", root + "/floppy/NEW.DAT"},
      {"B:HERE.DAT", "HERE.DAT"},
  };
  for (const Case& c : mapped) EXPECT_EQ(dos_host_path(c.name), c.path) << c.name;
  EXPECT_EQ(dos_open("A:\\COURSE.DAT", 0).error, 0);
  // HERE.DAT exists in the current directory but not in floppy: a mapped drive does not fall back
  // to the current directory.
  EXPECT_EQ(dos_open("A:\\HERE.DAT", 0).error, dos_error::FileNotFound);
}

TEST_F(DosFiles, DeleteAndRename) {
  write_host_file("OLD.SM", "x");
  write_host_file("OTHER.SM", "y");
  EXPECT_EQ(dos_rename("old.sm", "NEW.SM").error, 0);
  EXPECT_EQ(read_host_file("NEW.SM"), "x");
  // POSIX rename would silently replace OTHER.SM, so the existing target has to be noticed
  // beforehand. NEW.SM keeps its name after the refusal, and the delete below relies on that.
  EXPECT_EQ(dos_rename("NEW.SM", "OTHER.SM").error, dos_error::AccessDenied);
  EXPECT_EQ(dos_rename("GONE.SM", "X.SM").error, dos_error::FileNotFound);
  EXPECT_EQ(dos_delete("new.SM").error, 0);
  EXPECT_EQ(dos_delete("NEW.SM").error, dos_error::FileNotFound);
  make_directory("DIR");
  EXPECT_EQ(dos_delete("DIR").error, dos_error::AccessDenied);
}

// Host calls that fail a given number of times with a given errno.
struct Failures {
  // Each errno goes with its count: while the count is above zero a call uses one up, sets errno
  // and returns -1; at zero, calls reach the host again.
  int open_errno = 0;
  int open_count = 0;
  int write_errno = 0;
  int write_count = 0;
  ssize_t short_write = -1;  // when >= 0, the next write puts only this many
};
// The replacement functions take only the host call's own arguments, so what they should do, and
// what they saw, is kept in globals. FailingDosFiles::SetUp resets the failures and the call count
// for each test.
Failures failures;
int critical_codes_seen[8];
int critical_calls = 0;

int failing_open(const char* path, int flags, mode_t mode) {
  if (failures.open_count > 0) {
    --failures.open_count;
    errno = failures.open_errno;
    return -1;
  }
  return ::open(path, flags, mode);
}

// The short write is looked at before the counted failures, so a test can arm both: the first call
// writes a part and the next one fails. `short_write` replaces `count` and must not be larger than
// it.
ssize_t failing_write(int fd, const void* buffer, std::size_t count) {
  if (failures.short_write >= 0) {
    ssize_t put = failures.short_write;
    failures.short_write = -1;
    return ::write(fd, buffer, static_cast<std::size_t>(put));
  }
  if (failures.write_count > 0) {
    --failures.write_count;
    errno = failures.write_errno;
    return -1;
  }
  return ::write(fd, buffer, count);
}

void recording_critical_error(int code) {
  // Codes beyond the eighth are dropped but still counted. The array is not cleared between tests,
  // so only entries below critical_calls mean anything.
  if (critical_calls < 8) critical_codes_seen[critical_calls] = code;
  ++critical_calls;
}

class FailingDosFiles : public DosFiles {
 protected:
  void SetUp() override {
    // The base setup must come first, because it resets the host calls and callouts and would wipe
    // out the functions installed below.
    DosFiles::SetUp();
    failures = {};
    critical_calls = 0;
    host_file_calls.open = failing_open;
    host_file_calls.write = failing_write;
    callouts.critical_error = recording_critical_error;
  }
};

TEST_F(FailingDosFiles, AReadOnlyFileSystemIsWriteProtectRetried) {
  failures.open_errno = EROFS;
  // Three opens fail and the fourth succeeds. Each failure calls the critical-error callout once
  // and then tries again, which gives 3 calls here and, with the two failed writes below, 5 in
  // all.
  failures.open_count = 3;
  DosAnswer created = dos_create("NEW.DAT");
  ASSERT_EQ(created.error, 0);
  EXPECT_EQ(critical_calls, 3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(critical_codes_seen[i], CriticalWriteProtect);

  failures.write_errno = EROFS;
  failures.write_count = 2;
  EXPECT_EQ(dos_write(created.value, "abc", 3).value, 3);
  EXPECT_EQ(critical_calls, 5);
  dos_close(created.value);
  EXPECT_EQ(read_host_file("NEW.DAT"), "abc");
}

TEST_F(FailingDosFiles, HostFailuresOfOpenAndWrite) {
  struct Case {
    int host_error;
    std::uint16_t dos;
  };
  const Case cases[] = {{EMFILE, 4}, {EACCES, 5}, {ENOMEM, 8}, {EIO, 31}, {EEXIST, 80}};
  write_host_file("F.DAT", "abc");
  for (const Case& c : cases) {
    failures.open_errno = c.host_error;
    // One failure is armed, so a retry would succeed and give error 0. Getting the mapped number,
    // with no critical call by the end, shows that these errors are answered at once, unlike
    // EROFS.
    failures.open_count = 1;
    EXPECT_EQ(dos_open("F.DAT", 0).error, c.dos) << "errno " << c.host_error;
  }
  DosAnswer opened = dos_open("F.DAT", 2);
  ASSERT_EQ(opened.error, 0);
  failures.write_errno = ENOSPC;
  failures.write_count = 1;
  EXPECT_EQ(dos_write(opened.value, "xyz", 3).error, dos_error::DiskFull);
  failures.write_errno = EIO;
  failures.write_count = 1;
  EXPECT_EQ(dos_write(opened.value, "xyz", 3).error, dos_error::GeneralFailure);
  EXPECT_EQ(critical_calls, 0);
}

TEST_F(FailingDosFiles, AShortWriteAnswersWhatWasWritten) {
  DosAnswer created = dos_create("F.DAT");
  ASSERT_EQ(created.error, 0);
  // The rest of a short write is tried again; a full disk then stops it.
  failures.short_write = 2;
  failures.write_errno = ENOSPC;
  failures.write_count = 1;
  // The first host write puts "ab"; the second, for the remaining four bytes, fails with ENOSPC.
  // Since something was written the answer is a success with value 2, and the caller learns of the
  // full disk from a count below 6.
  DosAnswer written = dos_write(created.value, "abcdef", 6);
  EXPECT_EQ(written.error, 0);
  EXPECT_EQ(written.value, 2);
  dos_close(created.value);
  EXPECT_EQ(read_host_file("F.DAT"), "ab");
}

TEST_F(DosFiles, NothingIsReadOrWrittenForANonPositiveCount) {
  DosAnswer created = dos_create("F.DAT");
  ASSERT_EQ(created.error, 0);
  char buffer[1];
  EXPECT_EQ(dos_write(created.value, buffer, 0).value, 0);
  // A negative count turned into a size_t would become enormous, so it has to be caught before the
  // host call; the buffer has one byte only.
  EXPECT_EQ(dos_write(created.value, buffer, -5).value, 0);
  EXPECT_EQ(dos_read(created.value, buffer, -5).value, 0);
}

}  // namespace
