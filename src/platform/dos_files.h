// The stand-in for DOS's file services on a POSIX system. Files are host
// files; a DOS name is turned into a host path first: '\' separates
// components like '/', a leading drive letter ("A:") stands for the current
// directory unless --drive maps it to a directory, and an existing file or
// directory is found whatever the case of its name, as DOS names are
// case-blind. Failures answer DOS extended error numbers. A write refused
// because the file system is read-only is DOS's write-protect critical
// error: the critical-error callout runs and the operation is retried, as
// DOS does when the handler answers "retry".
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string>

// What a DOS call answers: `error` is 0 on success, else the DOS extended
// error number, and `value` is then meaningless.
struct DosAnswer {
  std::int32_t value;
  std::uint16_t error;
};

// DOS extended error numbers the stand-in produces.
namespace dos_error {
inline constexpr std::uint16_t InvalidFunction = 1;
inline constexpr std::uint16_t FileNotFound = 2;
inline constexpr std::uint16_t PathNotFound = 3;
inline constexpr std::uint16_t TooManyFiles = 4;
inline constexpr std::uint16_t AccessDenied = 5;
inline constexpr std::uint16_t InvalidHandle = 6;
inline constexpr std::uint16_t InsufficientMemory = 8;
inline constexpr std::uint16_t InvalidAccessCode = 12;
inline constexpr std::uint16_t GeneralFailure = 31;
inline constexpr std::uint16_t NoMoreFiles = 18;
inline constexpr std::uint16_t DiskFull = 36;
inline constexpr std::uint16_t FileExists = 80;
}  // namespace dos_error

// DOS's critical-error code for a write-protected disk.
inline constexpr int CriticalWriteProtect = 0;

// Handles the stand-in gives out: 5 up to (not including) DosHandleLimit; 0
// to 4 are DOS's standard devices, which the system never uses.
inline constexpr int FirstDosFileHandle = 5;
inline constexpr int DosHandleLimit = 20;

// Opens an existing file; access 0 read, 1 write, 2 read and write.
// Answers the handle.
DosAnswer dos_open(const char* name, int access);
// Creates a file, or truncates an existing one, for reading and writing.
DosAnswer dos_create(const char* name);
// Reads up to `count` bytes; answers the number read (0 at the end).
DosAnswer dos_read(int handle, void* buffer, int count);
// Writes `count` bytes; answers the number written. Unlike DOS, a count of 0
// writes nothing rather than cutting the file at the current position.
DosAnswer dos_write(int handle, const void* buffer, int count);
// Moves the file position (whence 0 from the start, 1 from the current
// position, 2 from the end); answers the new position.
DosAnswer dos_seek(int handle, std::int32_t offset, int whence);
// Makes the file `size` bytes long, cutting off what lies beyond (the
// length DOS sets by a write of 0 bytes at that position); the file
// position is left where it was.
DosAnswer dos_set_size(int handle, std::int32_t size);
DosAnswer dos_close(int handle);
DosAnswer dos_delete(const char* name);
DosAnswer dos_rename(const char* from, const char* to);

// Replaces the whole content of file `name` with `count` bytes so that a
// crash or a failure at any point leaves either the earlier file or the new
// one, never a mixture: the bytes go into a fresh, uniquely named hidden
// file in the same directory (given the target's permission bits when the
// target exists), are committed with fsync, and the file is renamed over
// the target, after which the directory is synced. A symbolic link is
// followed and the file it names replaced. On any failure the temporary
// file is removed and the target left as it was. Answers `count`; a write
// or commit that fails is DiskFull, a failed create or rename the error of
// its host call.
DosAnswer dos_replace_file(const char* name, const void* bytes, int count);

// The private transfer area of one directory search (find-first, then
// find-next): the pattern searched for and the entry found last. The
// stand-in keeps no other state, so areas may be many and are simply
// dropped when done.
inline constexpr int FindPatternSize = 260;
inline constexpr int DosNameSize = 13;  // eight, the dot, three, the NUL
struct DosFindArea {
  char pattern[FindPatternSize];
  char name[DosNameSize];  // upper case, "NAME.EXT" or "NAME"
};

// Finds the first entry matching `pattern` (a path whose last component
// may hold the wildcards * and ?) and puts its name into `area`. Only
// attribute 0 is searched for: regular files that are not hidden (a host
// name beginning with a dot counts as hidden) and whose names are valid DOS
// names (a base of one to eight characters, an extension of up to three).
// Names match case-blind and come in upper case, in sorted order. A
// directory part that does not exist or holds wildcards is PathNotFound;
// no matching file is NoMoreFiles.
DosAnswer dos_find_first(const char* pattern, int attributes, DosFindArea& area);
// The entry after the one in `area`; NoMoreFiles after the last.
DosAnswer dos_find_next(DosFindArea& area);

// The host path that a DOS name stands for: separators and drive mapped,
// each component that exists in some case resolved to its real name, the
// rest kept as given. A name with no component gives an empty path.
std::string dos_host_path(const char* name);

// The DOS extended error number for a host errno value (ENOENT gives 2; the
// calls themselves refine it to 3 when the directory is missing).
std::uint16_t dos_error_for_errno(int host_error);

// The host calls the stand-in makes; tests replace them to produce failures
// a real file system will not readily give (a read-only mount, a full disk).
struct HostFileCalls {
  int (*open)(const char* path, int flags, mode_t mode);
  ssize_t (*read)(int fd, void* buffer, std::size_t count);
  ssize_t (*write)(int fd, const void* buffer, std::size_t count);
  int (*fsync)(int fd);
  int (*rename)(const char* from, const char* to);
  int (*unlink)(const char* path);
};
extern HostFileCalls host_file_calls;
// Puts the real host calls back.
void reset_host_file_calls();

// Closes every handle still open (tests; the system closes its own).
void dos_close_all();
