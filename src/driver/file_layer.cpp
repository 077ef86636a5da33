// The file operations over the DOS file services, the device-name refusal,
// the disk records and the wrong-disk prompt.
#include "driver/file_layer.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "driver/enter_wait.h"
#include "driver/message_box.h"
#include "driver/messages.h"
#include "lessons/key_guide_mask.h"
#include "lisp/machine_flags.h"
#include "platform/dos_files.h"

std::uint16_t LastDosError = 0;
ProgramDiskIdentity ProgramDisk = {};
UserDiskFile UserDisk = {};

namespace {

constexpr std::string_view DeviceNames[] = {"AUX", "COM1", "COM2", "CON", "LPT1", "LPT2", "LPT3", "NUL", "PRN"};

// The access mode DOS is given: only the two low bits of the caller's mode.
constexpr int AccessMask = 3;
constexpr int ReadWriteAccess = 2;

// Records the DOS answer's error and gives the caller its result.
std::int32_t result_of(const DosAnswer& answer) {
  LastDosError = answer.error;
  return answer.error ? -1 : answer.value;
}

// Keeps at most DiskNameKept characters of `name` in `kept`.
void keep_name(char (&kept)[DiskNameKept + 1], const char* name) {
  std::size_t length = std::min<std::size_t>(std::strlen(name), DiskNameKept);
  std::memcpy(kept, name, length);
  kept[length] = '\0';
}

// Whether two names are the same but for the case of their letters, as DOS
// compares names.
bool same_name_ignoring_case(const char* a, const char* b) {
  for (; *a && *b; ++a, ++b) {
    if (std::toupper(static_cast<unsigned char>(*a)) != std::toupper(static_cast<unsigned char>(*b))) return false;
  }
  return *a == *b;
}

// The drive a name is on: the letter before a leading ':' (upper case), else
// the current drive.
char drive_of(const char* name) {
  if (std::isalpha(static_cast<unsigned char>(name[0])) && name[1] == ':') {
    return static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
  }
  return CurrentDrive;
}

// Records the program disk from the file just opened as `handle`: its first
// word, read and then sought back over. A zero word (or a file shorter than
// a word) records nothing, so that the next open tries again.
void record_program_disk(int handle, const char* name) {
  unsigned char word[2] = {0, 0};
  DosAnswer got = dos_read(handle, word, 2);
  dos_seek(handle, 0, 0);
  if (got.error || got.value < 2) return;
  std::uint16_t first_word = static_cast<std::uint16_t>(word[0] | (word[1] << 8));
  if (first_word == 0) return;
  ProgramDisk.recorded = true;
  ProgramDisk.first_word = first_word;
  keep_name(ProgramDisk.name, name);
  ProgramDisk.drive = drive_of(name);
}

// Whether a failed open means the file is not on the disk in the drive.
// Other refusals (access denied, too many files) are reported as they are:
// asking for another disk would not cure them and would never end.
bool file_is_missing(std::uint16_t error) {
  return error == dos_error::FileNotFound || error == dos_error::PathNotFound;
}

// Whether `name` is one of the two files whose disk the layer watches (a
// record without a name watches nothing).
bool on_watched_disk(const char* name) {
  return (ProgramDisk.recorded && ProgramDisk.name[0] != 0 && same_name_ignoring_case(name, ProgramDisk.name)) ||
         (UserDisk.recorded && UserDisk.name[0] != 0 && same_name_ignoring_case(name, UserDisk.name));
}

// Asks for the right diskette once. Outside the calculator the message box
// itself waits for Enter (EXIT being the only other live key); inside it the
// box does not wait, so the wait is made here with every other key off.
void prompt_for_wrong_disk() {
  close_please_wait();
  show_error(MsgWrongDisk);
  if (InCalculator) {
    const KeyMask remembered = KeyGuideMask;
    KeyGuideMask = {0, 0};
    wait_for_enter_key();
    KeyGuideMask = remembered;
    close_message_box();
  }
}

// Whether any component of a path names a device: a search through the
// device NUL or CON is no search of a directory.
bool names_device_anywhere(std::string_view path) {
  for (;;) {
    const std::size_t cut = path.find_first_of("\\/:");
    if (is_device_name(path.substr(0, cut))) return true;
    if (cut == std::string_view::npos) return false;
    path.remove_prefix(cut + 1);
  }
}

}  // namespace

void reset_disk_records() {
  ProgramDisk = {};
  UserDisk = {};
}

void watch_no_disks() {
  ProgramDisk = {};
  ProgramDisk.recorded = true;
  ProgramDisk.drive = CurrentDrive;
  UserDisk = {};
  UserDisk.recorded = true;
}

bool is_device_name(std::string_view name) {
  std::size_t cut = name.find_last_of("\\/:");
  std::string_view base = cut == std::string_view::npos ? name : name.substr(cut + 1);
  base = base.substr(0, base.find('.'));
  for (std::string_view device : DeviceNames) {
    if (base.size() != device.size()) continue;
    bool same = true;
    for (std::size_t i = 0; i < base.size() && same; ++i) {
      same = std::toupper(static_cast<unsigned char>(base[i])) == device[i];
    }
    if (same) return true;
  }
  return false;
}

int file_open(const char* name, int mode) {
  LastDosError = 0;
  if (is_device_name(name)) {
    LastDosError = dos_error::AccessDenied;
    return -1;
  }
  const int access = mode & AccessMask;
  DosAnswer answer = dos_open(name, access);
  if (!ProgramDisk.recorded && !answer.error) {
    record_program_disk(answer.value, name);
  } else {
    if (!answer.error && access == ReadWriteAccess && !UserDisk.recorded) {
      UserDisk.recorded = true;
      keep_name(UserDisk.name, name);
    }
    while (answer.error && file_is_missing(answer.error) && on_watched_disk(name)) {
      prompt_for_wrong_disk();
      answer = dos_open(name, access);
    }
  }
  return result_of(answer);
}

int file_open_unwatched(const char* name, int mode) {
  LastDosError = 0;
  if (is_device_name(name)) {
    LastDosError = dos_error::AccessDenied;
    return -1;
  }
  return result_of(dos_open(name, mode & AccessMask));
}

int file_create(const char* name) {
  LastDosError = 0;
  if (is_device_name(name)) {
    LastDosError = dos_error::AccessDenied;
    return -1;
  }
  return result_of(dos_create(name));
}

int file_read(int handle, void* buffer, int count) {
  LastDosError = 0;
  return result_of(dos_read(handle, buffer, count));
}

int file_write(int handle, const void* buffer, int count) {
  LastDosError = 0;
  return result_of(dos_write(handle, buffer, count));
}

std::int32_t file_seek(int handle, std::int32_t offset, int whence) {
  LastDosError = 0;
  return result_of(dos_seek(handle, offset, whence));
}

int file_set_size(int handle, std::int32_t size) {
  LastDosError = 0;
  return result_of(dos_set_size(handle, size));
}

int file_close(int handle) {
  LastDosError = 0;
  return result_of(dos_close(handle));
}

int file_replace(const char* name, const void* bytes, int count) {
  LastDosError = 0;
  if (is_device_name(name)) {
    LastDosError = dos_error::AccessDenied;
    return -1;
  }
  return result_of(dos_replace_file(name, bytes, count));
}

int file_find_first(const char* pattern, DosFindArea* area) {
  LastDosError = 0;
  if (names_device_anywhere(pattern)) {
    LastDosError = dos_error::PathNotFound;
    return -1;
  }
  return result_of(dos_find_first(pattern, 0, *area));
}

int file_find_next(DosFindArea* area) {
  LastDosError = 0;
  return result_of(dos_find_next(*area));
}
