// The file layer: the error it records, the device names it refuses, the
// DOS name rules it inherits, the disk records and the wrong-disk prompt.
#include "driver/file_layer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "driver/driver_callouts.h"
#include "driver/message_box.h"
#include "lessons/key_guide_mask.h"
#include "lisp/machine_flags.h"
#include "lisp/stores.h"
#include "platform/bios.h"
#include "platform/callouts.h"
#include "platform/dos_files.h"
#include "platform/frontend.h"
#include "platform/key_feed.h"
#include "platform/key_script.h"
#include "platform/keyguide_service.h"
#include "platform/options.h"
#include "platform/unwind.h"
#include "screen/frame_buffer.h"
#include "screen/keyboard.h"
#include "screen/windows.h"
#include "support/frame_probe.h"
#include "support/temp_directory.h"

namespace {

// Counts attempts, not successes: counting_open adds one before it decides whether to fail, so a
// test that fails three opens and lets the fourth through expects 4.
int host_opens = 0;
// The next this many opens fail with `failing_errno` (the disk is out).
int failing_opens = 0;
// Read only while failing_opens is above zero. The file layer turns it into a DOS error: in these
// tests ENOENT comes out as 2, EACCES as 5 and EMFILE as 4.
int failing_errno = ENOENT;

// Stands in for the host's open in host_file_calls. It fails the way the real call does, with -1
// and errno set, so the layer cannot tell a scripted failure from a real one. Once failing_opens
// has run down to zero, calls go to the real file system.
int counting_open(const char* path, int flags, mode_t mode) {
  ++host_opens;
  if (failing_opens > 0) {
    --failing_opens;
    errno = failing_errno;
    return -1;
  }
  return ::open(path, flags, mode);
}

// Types `script` (key-script syntax) from now on.
void type_keys(const std::string& script) {
  std::vector<KeyEvent> events;
  KeyScriptError error;
  // A fatal assertion leaves only this helper. A script that does not parse fails the test, but
  // the caller carries on with no keys queued.
  ASSERT_TRUE(parse_key_script(script, events, error)) << error.message;
  play_key_script(events);
}

// What stood on the screen, and which keys were live, each time a
// Ctrl-Break came in.
std::vector<std::string> boxes_at_break;
std::vector<KeyMask> masks_at_break;
// Installed as ctrl_break_handler, so a {Ctrl+Break} in a key script acts as a snapshot taken in
// the middle of a wait. The mask is stored at each break, but a text only when it is found on the
// screen, so the two lists differ in length if a break comes with no box showing.
void record_break() {
  masks_at_break.push_back(KeyGuideMask);
  for (const char* text : {"Wrong disk in drive A.", "Wrong disk in drive C."}) {
    if (!find_text(CgaMemory.data(), text, 2).empty()) boxes_at_break.push_back(text);
  }
}

// A fresh current directory, the disk records forgotten and the host calls
// counted.
class FileLayer : public TempDirectoryTest {
 protected:
  void SetUp() override {
    // Without the macro, a fatal failure in the base set-up would return from there alone, and the
    // rest would run without a proper scratch directory.
    ASSERT_NO_FATAL_FAILURE(TempDirectoryTest::SetUp());
    reset_callouts();
    reset_host_file_calls();
    reset_disk_records();
    platform_options.drive_directories = {};
    host_opens = 0;
    failing_opens = 0;
    failing_errno = ENOENT;
    // Must follow reset_host_file_calls, which would put the ordinary open back.
    host_file_calls.open = counting_open;
    lisp_initialise();
    reset_platform();
    reset_key_guide_service();
    close_all_windows();
    reset_window_list();
    CgaMemory.fill(0);
    InCalculator = false;
    // An arbitrary but recognisable mask. The wrong-disk tests compare against it afterwards to
    // show that a prompt puts back the keys it found.
    KeyGuideMask = {0x0500, 0x0001};
    boxes_at_break.clear();
    masks_at_break.clear();
  }

  void TearDown() override {
    close_all_windows();
    InCalculator = false;
    reset_platform();
    // Several tests end with a handle still open. These are closed before the host calls and the
    // drive directories are reset and before the base class tears down.
    dos_close_all();
    reset_host_file_calls();
    reset_callouts();
    reset_disk_records();
    platform_options.drive_directories = {};
    TempDirectoryTest::TearDown();
  }
};

TEST_F(FileLayer, DeviceNamesAreRefusedWithoutAsking) {
  const char* devices[] = {"LPT1.DAT", "c:\\x\\con", "CON", "prn", "Aux.txt", "NUL",  "nul.",
                           "com1",     "COM2.X.Y",  "x/y/lpt3.z", "A:CON", "a:lpt2", "dir\\Prn.bkm"};
  for (const char* name : devices) {
    EXPECT_TRUE(is_device_name(name)) << name;
    // Cleared before each call, so that the code checked afterwards must come from this call and
    // not from the one before.
    LastDosError = 0;
    EXPECT_EQ(file_open(name, 0), -1) << name;
    EXPECT_EQ(LastDosError, dos_error::AccessDenied) << name;
    LastDosError = 0;
    EXPECT_EQ(file_create(name), -1) << name;
    EXPECT_EQ(LastDosError, dos_error::AccessDenied) << name;
  }
  // The refusal is made on the name alone, before the host is asked to open anything.
  EXPECT_EQ(host_opens, 0);
}

TEST_F(FileLayer, NamesLikeDevicesAreFiles) {
  // Near misses: a longer or shorter stem, a port number outside the refused set, a device name
  // used as a directory or as an extension, and the empty name.
  const char* files[] = {"CONFIG.SYS", "COM3", "LPT", "CONX.DAT", "C:\\CON\\FILE.DAT", "LPT1X", ".CON", "PRNS", ""};
  for (const char* name : files) EXPECT_FALSE(is_device_name(name)) << name;
  // DOS keeps handles 0 to 4 for the standard devices, so the first file opened gets 5.
  EXPECT_EQ(file_create("COM3"), 5);
  EXPECT_EQ(host_opens, 1);
}

TEST_F(FileLayer, ErrorsAreRecordedAndClearedByTheNextSuccess) {
  make_directory("DEFERS");
  write_host_file("DEFERS/A.SM", "abc");
  struct Case {
    const char* name;
    int mode;
    std::uint16_t error;
  };
  // The failing names come first, while no disk is recorded yet, so none of them can bring up the
  // wrong-disk prompt. The later ones also show that case and backslashes do not matter, and that
  // drive A without a directory of its own still reaches the current one.
  const Case cases[] = {
      {"MISSING.DAT", 0, 2},       {"NOWHERE\\A.SM", 0, 3}, {"DEFERS", 0, 5},
      {"defers\\a.sm", 3, 12},     {"defers\\a.sm", 0, 0},  {"DEFERS\\A.SM", 2, 0},
      {"A:\\DEFERS\\A.SM", 1, 0},
  };
  for (const Case& c : cases) {
    // A value no case expects: a successful open has to write 0 itself, not merely leave the error
    // alone.
    LastDosError = 99;
    int handle = file_open(c.name, c.mode);
    EXPECT_EQ(LastDosError, c.error) << c.name;
    EXPECT_EQ(handle < 0, c.error != 0) << c.name;
    if (handle >= 0) {
      EXPECT_EQ(file_close(handle), 0);
    }
  }
}

TEST_F(FileLayer, ReadWriteSeekThroughTheLayer) {
  int handle = file_create("BOOK.BKM");
  ASSERT_GE(handle, 0);
  EXPECT_EQ(file_write(handle, "0123456789", 10), 10);
  // Origin 0 counts from the start and 2 from the end. From offset 4 of "0123456789" three bytes
  // give "456", and offset 0 from the end gives the file's length, 10.
  EXPECT_EQ(file_seek(handle, 4, 0), 4);
  char buffer[4];
  EXPECT_EQ(file_read(handle, buffer, 3), 3);
  EXPECT_EQ(std::string(buffer, 3), "456");
  EXPECT_EQ(file_seek(handle, 0, 2), 10);
  // Reading at the end of the file gives 0 bytes and is no error, unlike the -1 for a closed
  // handle below.
  EXPECT_EQ(file_read(handle, buffer, 3), 0);
  EXPECT_EQ(LastDosError, 0);
  EXPECT_EQ(file_close(handle), 0);

  EXPECT_EQ(file_read(handle, buffer, 3), -1);
  EXPECT_EQ(LastDosError, dos_error::InvalidHandle);
  EXPECT_EQ(file_write(handle, buffer, 3), -1);
  EXPECT_EQ(file_seek(handle, 0, 0), -1);
  EXPECT_EQ(file_close(handle), -1);
  EXPECT_EQ(LastDosError, dos_error::InvalidHandle);
}

TEST_F(FileLayer, TheCalloutsReachTheLayer) {
  install_driver_callouts();
  write_host_file("F.LSP", "(A B)");
  int handle = callouts.file_open("f.lsp", 0);
  ASSERT_GE(handle, 0);
  char buffer[8];
  // Eight bytes are asked for, but "(A B)" has only five, so a short read returns what there is.
  EXPECT_EQ(callouts.file_read(handle, buffer, 8), 5);
  EXPECT_EQ(callouts.file_close(handle), 0);
  handle = callouts.file_create("G.LSP");
  ASSERT_GE(handle, 0);
  EXPECT_EQ(callouts.file_write(handle, "x", 1), 1);
  EXPECT_EQ(callouts.file_close(handle), 0);
  EXPECT_EQ(callouts.file_open("CON", 0), -1);
}

TEST_F(FileLayer, TheFirstFileOpenedIsTheProgramDisk) {
  write_host_file("COURSE.DAT", std::string("\x34\x12rest", 6));
  write_host_file("OTHER.DAT", "zz");
  int handle = file_open("course.dat", 0);
  ASSERT_GE(handle, 0);
  EXPECT_TRUE(ProgramDisk.recorded);
  // The first two bytes are taken low byte first: 0x34 then 0x12 make 0x1234.
  EXPECT_EQ(ProgramDisk.first_word, 0x1234);
  EXPECT_STREQ(ProgramDisk.name, "course.dat");
  EXPECT_EQ(ProgramDisk.drive, 'C');
  // The recording read leaves the file at its start.
  char buffer[6];
  EXPECT_EQ(file_read(handle, buffer, 6), 6);
  EXPECT_EQ(buffer[0], '\x34');
  file_close(handle);
  // Recorded once.
  file_close(file_open("OTHER.DAT", 0));
  EXPECT_STREQ(ProgramDisk.name, "course.dat");
}

TEST_F(FileLayer, AZeroFirstWordRecordsNothing) {
  // The explicit length keeps the leading zero bytes, which would otherwise end the string at
  // once.
  write_host_file("ZERO.DAT", std::string("\0\0abc", 5));
  write_host_file("SHORT.DAT", "x");
  make_directory("floppy");
  write_host_file("floppy/COURSE.DAT", "VM");
  platform_options.drive_directories['A' - 'A'] = root + "/floppy";
  // None of the next three opens may use up the one recording: a zero first word, a file too short
  // to hold a word, and a missing file. The course file after them is still taken.
  file_close(file_open("ZERO.DAT", 0));
  EXPECT_FALSE(ProgramDisk.recorded);
  file_close(file_open("SHORT.DAT", 0));
  EXPECT_FALSE(ProgramDisk.recorded);
  file_open("MISSING.DAT", 0);
  EXPECT_FALSE(ProgramDisk.recorded);
  file_close(file_open("a:\\course.dat", 0));
  EXPECT_TRUE(ProgramDisk.recorded);
  EXPECT_EQ(ProgramDisk.drive, 'A');
  EXPECT_EQ(ProgramDisk.first_word, 'V' | ('M' << 8));
}

TEST_F(FileLayer, NamesAreKeptToNineteenCharacters) {
  make_directory("a-long-directory");
  write_host_file("a-long-directory/lessons.dat", "VM");
  file_close(file_open("a-long-directory/lessons.dat", 0));
  ASSERT_TRUE(ProgramDisk.recorded);
  // The directory and its slash take 17 characters, which leaves room for two letters of the file
  // name.
  EXPECT_STREQ(ProgramDisk.name, "a-long-directory/le");
}

TEST_F(FileLayer, TheFirstReadWriteOpenAfterThatIsTheUserDisk) {
  write_host_file("COURSE.DAT", "VM");
  write_host_file("USERS.BKM", "users");
  write_host_file("OTHER.BKM", "users");
  // Opened for reading and writing, yet it becomes the program disk only: one open does not fill
  // both records.
  int handle = file_open("COURSE.DAT", 2);
  file_close(handle);
  EXPECT_TRUE(ProgramDisk.recorded);
  EXPECT_FALSE(UserDisk.recorded);
  file_close(file_open("USERS.BKM", 0));
  file_close(file_open("USERS.BKM", 1));
  EXPECT_FALSE(UserDisk.recorded);
  // Bits above the access mode do not keep a read-write open from being recorded, and the name is
  // kept as typed.
  file_close(file_open("Users.Bkm", 2 | 0x40));
  EXPECT_TRUE(UserDisk.recorded);
  EXPECT_STREQ(UserDisk.name, "Users.Bkm");
  file_close(file_open("OTHER.BKM", 2));
  EXPECT_STREQ(UserDisk.name, "Users.Bkm");
}

TEST_F(FileLayer, WithNoDiskWatchedAFileThatGoesMissingIsOnlyMissing) {
  watch_no_disks();
  write_host_file("FIRST.LSP", "(SETQ A 1)");
  write_host_file("USERS.BKM", "users");
  file_close(file_open("FIRST.LSP", 0));
  file_close(file_open("USERS.BKM", 2));
  EXPECT_STREQ(ProgramDisk.name, "") << "the first file opened is not taken for the program disk";
  EXPECT_STREQ(UserDisk.name, "");
  // Gone again: the open fails at once, with no wrong-disk prompt (which
  // would wait for a key that no key script here provides).
  ASSERT_EQ(unlink((root + "/FIRST.LSP").c_str()), 0);
  ASSERT_EQ(unlink((root + "/USERS.BKM").c_str()), 0);
  EXPECT_EQ(file_open("FIRST.LSP", 0), -1);
  EXPECT_EQ(LastDosError, 2);
  EXPECT_EQ(file_open("USERS.BKM", 2), -1);
  EXPECT_FALSE(message_box_open());
}

// The course file on drive A (a directory standing for the diskette),
// recorded as the program disk by a first open.
class WrongDisk : public FileLayer {
 protected:
  // The order matters: the first open fills the program disk's record, and only a later read-write
  // open can fill the user disk's. The counter is cleared last, so tests count only their own
  // opens.
  void SetUp() override {
    FileLayer::SetUp();
    make_directory("floppy");
    write_host_file("floppy/COURSE.DAT", "VM-course");
    write_host_file("USERS.BKM", "users");
    platform_options.drive_directories['A' - 'A'] = root + "/floppy";
    file_close(file_open("A:\\COURSE.DAT", 0));
    ASSERT_TRUE(ProgramDisk.recorded);
    file_close(file_open("USERS.BKM", 2));
    ASSERT_TRUE(UserDisk.recorded);
    ctrl_break_handler = record_break;
    host_opens = 0;
  }
};

TEST_F(WrongDisk, TheDiskIsAskedForAfterEveryEnterUntilItIsBack) {
  failing_opens = 3;
  type_keys("{Ctrl+Break}{Enter}{Ctrl+Break}{Enter}{Ctrl+Break}{Enter}");
  // Put up beforehand so that the test can see the prompt take it away.
  show_please_wait(204);
  int handle = file_open("a:\\course.dat", 0);
  ASSERT_GE(handle, 0);
  EXPECT_EQ(LastDosError, 0);
  // One first try and one more for each of the three Enters. The Ctrl-Breaks only take snapshots
  // and cause no open.
  EXPECT_EQ(host_opens, 4);
  // Each prompt named the program disk's drive, with EXIT (and what the
  // wait for Enter adds: Enter, BACK, SKIP, the page keys) live but not
  // MENU, and the loading notice was taken away for it.
  EXPECT_EQ(boxes_at_break, std::vector<std::string>(3, "Wrong disk in drive A."));
  ASSERT_EQ(masks_at_break.size(), 3u);
  for (const KeyMask& mask : masks_at_break) {
    EXPECT_EQ(mask.high, 0x010E);
    EXPECT_EQ(mask.low, 0x0600);
  }
  EXPECT_FALSE(please_wait_open());
  EXPECT_EQ(KeyGuideMask.high, 0x0500);
  EXPECT_EQ(KeyGuideMask.low, 0x0001);
  EXPECT_FALSE(WrongDiskFlag);
  char buffer[9];
  EXPECT_EQ(file_read(handle, buffer, 9), 9);
}

TEST_F(WrongDisk, TheUserListIsWatchedToo) {
  failing_opens = 1;
  type_keys("{Ctrl+Break}{Enter}");
  int handle = file_open("users.bkm", 2);
  EXPECT_GE(handle, 0);
  // The user list was opened without a drive letter, yet the box names drive A, the program disk's
  // drive.
  EXPECT_EQ(boxes_at_break, std::vector<std::string>(1, "Wrong disk in drive A."));
}

TEST_F(WrongDisk, WhileTheDiskStaysOutTheWaitGoesOn) {
  failing_opens = 1000;
  type_keys("{Enter}{Enter}");
  // The key script running dry is what ends the wait: the platform throws PlatformExit when a key
  // is wanted and none is left. By then there has been the first try and one for each Enter, so
  // three opens.
  EXPECT_THROW(file_open("A:\\COURSE.DAT", 0), PlatformExit);
  EXPECT_EQ(host_opens, 3);
}

TEST_F(WrongDisk, InsideTheCalculatorTheWaitHasEveryKeyOff) {
  InCalculator = true;
  failing_opens = 2;
  // Only Enter and the calculator's Ctrl-Break are live; the break asks
  // "Want to continue?" and Yes goes on waiting.
  type_keys("{Ctrl+Break}y{Enter}{Ctrl+Break}y{Enter}");
  int handle = file_open("A:\\COURSE.DAT", 0);
  EXPECT_GE(handle, 0);
  EXPECT_EQ(boxes_at_break, std::vector<std::string>(2, "Wrong disk in drive A."));
  ASSERT_EQ(masks_at_break.size(), 2u);
  for (const KeyMask& mask : masks_at_break) {
    EXPECT_EQ(mask.high, 0x8002);
    EXPECT_EQ(mask.low, 0);
  }
  EXPECT_FALSE(message_box_open());
  EXPECT_EQ(KeyGuideMask.high, 0x0500);
  EXPECT_EQ(KeyGuideMask.low, 0x0001);
}

TEST_F(WrongDisk, OtherFilesAndOtherFailuresAreNotAskedFor) {
  struct Case {
    const char* name;
    int host_error;
    std::uint16_t dos;
  };
  const Case cases[] = {
      {"OTHER.DAT", ENOENT, 2},       // not a watched file
      {"A:\\COURSE.DAT", EACCES, 5},  // there, but refused: another disk would not help
      {"A:\\COURSE.DAT", EMFILE, 4},
      {"USERS.BKM", EACCES, 5},
  };
  // With no keys to play, a prompt brought up by mistake would end in PlatformExit instead of
  // returning -1.
  type_keys("");
  for (const Case& c : cases) {
    failing_opens = 1;
    failing_errno = c.host_error;
    EXPECT_EQ(file_open(c.name, 0), -1) << c.name;
    EXPECT_EQ(LastDosError, c.dos) << c.name;
  }
  EXPECT_TRUE(boxes_at_break.empty());
  // A missing directory is a missing disk as well.
  failing_opens = 1;
  failing_errno = ENOENT;
  ProgramDisk.recorded = true;
  // Written straight into the record, as no such file exists to be opened. The retry after the one
  // Enter finds the directory still missing and asks again, and the script then has no key left.
  std::strcpy(ProgramDisk.name, "A:\\LESSONS\\X.DAT");
  type_keys("{Enter}");
  EXPECT_THROW(file_open("a:\\lessons\\x.dat", 0), PlatformExit);
}

TEST_F(WrongDisk, ADriveLessNameIsOnTheCurrentDrive) {
  // Forgets the course file on drive A that the fixture recorded, so that LOCAL.DAT can become the
  // program disk.
  reset_disk_records();
  write_host_file("LOCAL.DAT", "VM");
  file_close(file_open("LOCAL.DAT", 0));
  ASSERT_TRUE(ProgramDisk.recorded);
  EXPECT_EQ(ProgramDisk.drive, 'C');
  failing_opens = 1;
  type_keys("{Ctrl+Break}{Enter}");
  EXPECT_GE(file_open("local.dat", 0), 0);
  EXPECT_EQ(boxes_at_break, std::vector<std::string>(1, "Wrong disk in drive C."));
}

TEST_F(FileLayer, AReadOnlyDiskIsReportedAndRetried) {
  install_driver_callouts();
  failing_opens = 2;
  failing_errno = EROFS;
  ctrl_break_handler = record_break;
  type_keys("{Enter}{Enter}");
  int handle = file_create("NEW.DAT");
  EXPECT_GE(handle, 0);
  EXPECT_EQ(LastDosError, 0);
  // Each of the two failures costs one Enter and is followed by another try, so the third open
  // creates the file. No key being left shows that both Enters were used.
  EXPECT_EQ(host_opens, 3);
  EXPECT_FALSE(key_available());
}

}  // namespace
