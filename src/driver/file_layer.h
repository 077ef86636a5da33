// The thin layer of file operations that every part of the system uses.
// Each operation clears LastDosError and, when it fails, records the DOS
// extended error number there and answers -1. Files are opened, used and
// closed within one operation of the caller; nothing stays open.
//
// The layer also watches for a wrong diskette: it records which disk the
// lesson data file (the first file opened) and the user list (the first file
// opened for reading and writing after it) came from, and when one of them
// can no longer be found it asks for the right disk until it is back.
#pragma once

#include <cstdint>
#include <string_view>

struct DosFindArea;

// The DOS extended error number of the last failed file operation, 0 after
// one that succeeded.
extern std::uint16_t LastDosError;

// Names are kept to this many characters.
inline constexpr int DiskNameKept = 19;

// The drive of a name that carries no drive letter.
inline constexpr char CurrentDrive = 'C';

// Which disk the program's own data is on: the first 16-bit word of the
// first file opened in the run, that file's name and its drive letter.
struct ProgramDiskIdentity {
  bool recorded;
  std::uint16_t first_word;
  char name[DiskNameKept + 1];
  char drive;
};
extern ProgramDiskIdentity ProgramDisk;

// The first file opened for reading and writing after the program disk was
// recorded (the user list file).
struct UserDiskFile {
  bool recorded;
  char name[DiskNameKept + 1];
};
extern UserDiskFile UserDisk;

// Forgets both disk records (a new run; tests).
void reset_disk_records();
// Takes both disk records as made, for no file: no disk is watched for the
// rest of the run. The LISP console has no program disk, and the first file
// it happens to open must not become one.
void watch_no_disks();

// Whether `name` names a DOS device rather than a file: its base name (after
// the last '\', '/' or ':', cut at the first '.') is one of AUX, COM1, COM2,
// CON, LPT1, LPT2, LPT3, NUL, PRN in any case.
bool is_device_name(std::string_view name);

// Opens an existing file; mode 0 read, 1 write, 2 read and write (only the
// two low bits count). Answers the handle or -1.
int file_open(const char* name, int mode);
// Opens an existing file like file_open, outside the disk watch: the open
// records no disk and a missing file fails at once. The student's own files
// (defer files) open this way: they are not the program's disk.
int file_open_unwatched(const char* name, int mode);
// Creates a file, or empties an existing one. Answers the handle or -1.
int file_create(const char* name);
// Reads up to `count` bytes into `buffer`; answers the number read, -1 only
// when nothing was read and an error was recorded.
int file_read(int handle, void* buffer, int count);
// Writes `count` bytes; answers the number written, -1 only when nothing was
// written and an error was recorded.
int file_write(int handle, const void* buffer, int count);
// Moves the file position (whence 0 from the start, 1 from the current
// position, 2 from the end); answers the new position or -1.
std::int32_t file_seek(int handle, std::int32_t offset, int whence);
// Makes the file `size` bytes long, cutting off the rest; answers 0 or -1.
int file_set_size(int handle, std::int32_t size);
// Closes a handle; answers 0, or -1 for a handle that was not open.
int file_close(int handle);

// Replaces the whole file `name` with `count` bytes, crash-safe: the earlier
// file stays byte for byte until the new one is complete and committed, and
// no temporary file is left behind (dos_replace_file). Answers `count`, or
// -1 with LastDosError DiskFull when not every byte could be written and
// committed, or the error of the failed create or rename.
int file_replace(const char* name, const void* bytes, int count);

// DOS find-first of the normal files matching `pattern`, into the caller's
// private transfer area, and find-next of the same search. Answer 0 with
// the entry's name in the area, or -1: no (more) matching files, a
// directory that does not exist or holds wildcards, or a path naming a
// device in any component.
int file_find_first(const char* pattern, DosFindArea* area);
int file_find_next(DosFindArea* area);
