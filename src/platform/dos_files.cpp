// DOS file services on POSIX: the name mapping, the handle table, the errno
// translation and the write-protect retry.
#include "platform/dos_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/callouts.h"
#include "platform/options.h"

namespace {

// The real host calls, as the table of host calls starts.
int host_open(const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); }
ssize_t host_read(int fd, void* buffer, std::size_t count) { return ::read(fd, buffer, count); }
ssize_t host_write(int fd, const void* buffer, std::size_t count) { return ::write(fd, buffer, count); }
int host_fsync(int fd) { return ::fsync(fd); }
int host_rename(const char* from, const char* to) { return ::rename(from, to); }
int host_unlink(const char* path) { return ::unlink(path); }

constexpr HostFileCalls RealHostFileCalls = {host_open, host_read, host_write, host_fsync, host_rename, host_unlink};

// Host descriptors by DOS handle; -1 where the handle is free.
std::array<int, DosHandleLimit> HandleTable = [] {
  std::array<int, DosHandleLimit> table{};
  table.fill(-1);
  return table;
}();

// A DOS answer that carries a value, and one that carries an error.
DosAnswer success(std::int32_t value) { return {value, 0}; }
DosAnswer failure(std::uint16_t error) { return {-1, error}; }

// The host descriptor behind a DOS handle, or -1 when it is not open.
int descriptor_of(int handle) {
  if (handle < FirstDosFileHandle || handle >= DosHandleLimit) return -1;
  return HandleTable[handle];
}

// Gives a free DOS handle to `fd`; -1 when all are taken.
int take_handle(int fd) {
  for (int handle = FirstDosFileHandle; handle < DosHandleLimit; ++handle) {
    if (HandleTable[handle] < 0) {
      HandleTable[handle] = fd;
      return handle;
    }
  }
  return -1;
}

// Whether a host path names a directory (following links).
bool is_directory(const std::string& path) {
  struct stat info;
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Whether anything at all, even a dangling link, has this host path.
bool exists(const std::string& path) {
  struct stat info;
  return ::lstat(path.c_str(), &info) == 0;
}

// The entry of `directory` whose name equals `name` ignoring case, or an
// empty text when there is none. Among several, the first in byte order
// wins, so that the choice does not depend on the directory's order.
std::string case_blind_entry(const std::string& directory, const std::string& name) {
  DIR* dir = ::opendir(directory.empty() ? "." : directory.c_str());
  if (!dir) return {};
  std::string found;
  while (const dirent* entry = ::readdir(dir)) {
    if (::strcasecmp(entry->d_name, name.c_str()) != 0) continue;
    if (found.empty() || found.compare(entry->d_name) > 0) found = entry->d_name;
  }
  ::closedir(dir);
  return found;
}

// The directory part of a host path ("" for a bare name).
std::string parent_of(const std::string& path) {
  std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return {};
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// The DOS error for a failed open or create of `path`: a missing file is 2
// unless the directory it should be in is missing too, which is 3.
std::uint16_t open_error(int host_error, const std::string& path) {
  if (host_error == ENOENT) {
    std::string parent = parent_of(path);
    if (!parent.empty() && !is_directory(parent)) return dos_error::PathNotFound;
    return dos_error::FileNotFound;
  }
  return dos_error_for_errno(host_error);
}

// Opens `path` with `flags`, answering the DOS handle. A read-only file
// system is the write-protect critical error, retried after the handler
// has run; a directory is not a file.
DosAnswer open_host_file(const std::string& path, int flags) {
  for (;;) {
    int fd = host_file_calls.open(path.c_str(), flags | O_CLOEXEC, 0666);
    if (fd < 0) {
      int host_error = errno;
      if (host_error == EINTR) continue;
      if (host_error == EROFS) {
        callouts.critical_error(CriticalWriteProtect);
        continue;
      }
      return failure(open_error(host_error, path));
    }
    struct stat info;
    if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
      ::close(fd);
      return failure(dos_error::AccessDenied);
    }
    int handle = take_handle(fd);
    if (handle < 0) {
      ::close(fd);
      return failure(dos_error::TooManyFiles);
    }
    return success(handle);
  }
}


// Writes the bytes to `fd` as far as the host takes them; answers how many
// it took, with `host_error` the errno that stopped it (0 for a write of
// nothing). A read-only file system is the write-protect critical error,
// retried.
int write_host_bytes(int fd, const unsigned char* bytes, int count, int& host_error) {
  int written = 0;
  host_error = 0;
  while (written < count) {
    ssize_t put = host_file_calls.write(fd, bytes + written, static_cast<std::size_t>(count - written));
    if (put > 0) {
      written += static_cast<int>(put);
      continue;
    }
    if (put < 0 && errno == EINTR) continue;
    if (put < 0 && errno == EROFS) {
      callouts.critical_error(CriticalWriteProtect);
      continue;
    }
    host_error = put < 0 ? errno : 0;
    break;
  }
  return written;
}

// ---- the crash-safe replace --------------------------------------------------------

// Links followed at most this many times, as the host's own limit on loops.
constexpr int LinkFollowLimit = 40;
// Names tried for the temporary file before the create gives up.
constexpr int TemporaryNameTries = 100;

// The file a path finally names: symbolic links followed (a relative link
// from the link's own directory), so that the file itself is replaced and
// the link stays.
std::string follow_links(std::string path) {
  for (int followed = 0; followed < LinkFollowLimit; ++followed) {
    struct stat info;
    if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
    char target[4096];
    ssize_t length = ::readlink(path.c_str(), target, sizeof target - 1);
    if (length < 0) return path;
    target[length] = '\0';
    std::string parent = parent_of(path);
    if (target[0] == '/' || parent.empty()) {
      path = target;
    } else {
      path = (parent == "/" ? parent : parent + '/') + target;
    }
  }
  return path;
}

// Creates a fresh temporary file beside `target`: hidden, never named like
// a defer file, unique through O_EXCL. Answers its descriptor and path.
int create_temporary_beside(const std::string& target, std::string& temporary, std::uint16_t& error) {
  static unsigned Counter = 0;
  const std::string parent = parent_of(target);
  const std::size_t slash = target.find_last_of('/');
  const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
  const std::string prefix = parent.empty() ? "" : parent == "/" ? "/" : parent + '/';
  for (int tries = 0; tries < TemporaryNameTries;) {
    temporary = prefix + "." + base + "." + std::to_string(::getpid()) + "-" + std::to_string(++Counter) + ".tmp";
    int fd = host_file_calls.open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) return fd;
    const int host_error = errno;
    if (host_error == EINTR) continue;
    if (host_error == EROFS) {
      callouts.critical_error(CriticalWriteProtect);
      continue;
    }
    ++tries;
    if (host_error == EEXIST) continue;
    error = open_error(host_error, temporary);
    return -1;
  }
  error = dos_error::AccessDenied;
  return -1;
}

// Writes every byte to `fd`; false when the host refused some.
bool write_all(int fd, const unsigned char* bytes, int count) {
  int host_error = 0;
  return write_host_bytes(fd, bytes, count, host_error) == count;
}

// Commits the file's bytes to the disk.
bool commit(int fd) {
  for (;;) {
    if (host_file_calls.fsync(fd) == 0) return true;
    if (errno != EINTR) return false;
  }
}

// Renames the temporary file over the target; answers 0 or the DOS error.
std::uint16_t rename_over(const std::string& temporary, const std::string& target) {
  for (;;) {
    if (host_file_calls.rename(temporary.c_str(), target.c_str()) == 0) return 0;
    const int host_error = errno;
    if (host_error == EINTR) continue;
    if (host_error == EROFS) {
      callouts.critical_error(CriticalWriteProtect);
      continue;
    }
    return dos_error_for_errno(host_error);
  }
}

// Makes the rename itself durable. The new file is in place whatever this
// answers, so a directory that cannot be synced is not a failure.
void sync_directory_of(const std::string& target) {
  const std::string parent = parent_of(target);
  int fd = ::open(parent.empty() ? "." : parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  host_file_calls.fsync(fd);
  ::close(fd);
}

}  // namespace

HostFileCalls host_file_calls = RealHostFileCalls;

void reset_host_file_calls() { host_file_calls = RealHostFileCalls; }

std::uint16_t dos_error_for_errno(int host_error) {
  switch (host_error) {
    case ENOENT:
      return dos_error::FileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return dos_error::PathNotFound;
    case EMFILE:
    case ENFILE:
      return dos_error::TooManyFiles;
    case EACCES:
    case EPERM:
    case EISDIR:
    case ETXTBSY:
      return dos_error::AccessDenied;
    case EBADF:
      return dos_error::InvalidHandle;
    case ENOMEM:
      return dos_error::InsufficientMemory;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return dos_error::DiskFull;
    case EEXIST:
      return dos_error::FileExists;
    default:
      return dos_error::GeneralFailure;
  }
}

std::string dos_host_path(const char* name) {
  std::string text = name ? name : "";
  for (char& c : text) {
    if (c == '\\') c = '/';
  }
  std::string resolved;
  std::size_t start = 0;
  if (text.size() >= 2 && text[1] == ':' &&
      ((text[0] >= 'A' && text[0] <= 'Z') || (text[0] >= 'a' && text[0] <= 'z'))) {
    // A drive's root and its current directory are the same place here.
    int drive = (text[0] | 0x20) - 'a';
    resolved = platform_options.drive_directories[drive];
    while (resolved.size() > 1 && resolved.back() == '/') resolved.pop_back();
    start = 2;
    while (start < text.size() && text[start] == '/') ++start;
  } else if (!text.empty() && text[0] == '/') {
    resolved = "/";
    start = 1;
  }

  // Each component takes its real name while the path exists; from the
  // first one that exists in no case the rest is kept as given.
  bool still_existing = true;
  while (start <= text.size()) {
    std::size_t end = text.find('/', start);
    if (end == std::string::npos) end = text.size();
    std::string component = text.substr(start, end - start);
    start = end + 1;
    if (component.empty()) continue;
    std::string directory = resolved;
    std::string joined = resolved.empty() ? component
                         : resolved.back() == '/' ? resolved + component
                                                  : resolved + '/' + component;
    if (still_existing && !exists(joined)) {
      std::string real = case_blind_entry(directory, component);
      if (real.empty()) {
        still_existing = false;
      } else {
        joined = directory.empty() ? real : directory.back() == '/' ? directory + real : directory + '/' + real;
      }
    }
    resolved = joined;
  }
  return resolved;
}

DosAnswer dos_open(const char* name, int access) {
  static constexpr int AccessFlags[] = {O_RDONLY, O_WRONLY, O_RDWR};
  access &= 3;
  if (access == 3) return failure(dos_error::InvalidAccessCode);
  return open_host_file(dos_host_path(name), AccessFlags[access]);
}

DosAnswer dos_create(const char* name) { return open_host_file(dos_host_path(name), O_RDWR | O_CREAT | O_TRUNC); }

DosAnswer dos_read(int handle, void* buffer, int count) {
  int fd = descriptor_of(handle);
  if (fd < 0) return failure(dos_error::InvalidHandle);
  if (count <= 0) return success(0);
  for (;;) {
    ssize_t got = host_file_calls.read(fd, buffer, static_cast<std::size_t>(count));
    if (got >= 0) return success(static_cast<std::int32_t>(got));
    if (errno != EINTR) return failure(dos_error_for_errno(errno));
  }
}

DosAnswer dos_write(int handle, const void* buffer, int count) {
  int fd = descriptor_of(handle);
  if (fd < 0) return failure(dos_error::InvalidHandle);
  if (count <= 0) return success(0);
  int host_error = 0;
  const int written = write_host_bytes(fd, static_cast<const unsigned char*>(buffer), count, host_error);
  // A short write answers what was written, as DOS does on a full disk.
  if (written > 0) return success(written);
  return failure(host_error ? dos_error_for_errno(host_error) : dos_error::DiskFull);
}

DosAnswer dos_seek(int handle, std::int32_t offset, int whence) {
  int fd = descriptor_of(handle);
  if (fd < 0) return failure(dos_error::InvalidHandle);
  static constexpr int HostWhence[] = {SEEK_SET, SEEK_CUR, SEEK_END};
  if (whence < 0 || whence > 2) return failure(dos_error::InvalidFunction);
  off_t position = ::lseek(fd, offset, HostWhence[whence]);
  if (position < 0) return failure(dos_error_for_errno(errno));
  if (position > INT32_MAX) return failure(dos_error::GeneralFailure);
  return success(static_cast<std::int32_t>(position));
}

DosAnswer dos_set_size(int handle, std::int32_t size) {
  int fd = descriptor_of(handle);
  if (fd < 0) return failure(dos_error::InvalidHandle);
  if (size < 0) return failure(dos_error::InvalidFunction);
  for (;;) {
    if (::ftruncate(fd, size) == 0) return success(0);
    if (errno != EINTR) return failure(dos_error_for_errno(errno));
  }
}

DosAnswer dos_close(int handle) {
  int fd = descriptor_of(handle);
  if (fd < 0) return failure(dos_error::InvalidHandle);
  HandleTable[handle] = -1;
  ::close(fd);
  return success(0);
}

DosAnswer dos_delete(const char* name) {
  std::string path = dos_host_path(name);
  if (is_directory(path)) return failure(dos_error::AccessDenied);
  for (;;) {
    if (host_file_calls.unlink(path.c_str()) == 0) return success(0);
    if (errno == EINTR) continue;
    if (errno == EROFS) {
      callouts.critical_error(CriticalWriteProtect);
      continue;
    }
    return failure(open_error(errno, path));
  }
}

DosAnswer dos_rename(const char* from, const char* to) {
  std::string source = dos_host_path(from);
  std::string target = dos_host_path(to);
  // DOS refuses to rename onto an existing name.
  if (exists(target)) return failure(dos_error::AccessDenied);
  for (;;) {
    if (host_file_calls.rename(source.c_str(), target.c_str()) == 0) return success(0);
    if (errno == EINTR) continue;
    if (errno == EROFS) {
      callouts.critical_error(CriticalWriteProtect);
      continue;
    }
    return failure(open_error(errno, source));
  }
}

void dos_close_all() {
  for (int handle = FirstDosFileHandle; handle < DosHandleLimit; ++handle) {
    if (HandleTable[handle] >= 0) dos_close(handle);
  }
}

DosAnswer dos_replace_file(const char* name, const void* bytes, int count) {
  const std::string path = dos_host_path(name);
  if (path.empty()) return failure(dos_error::PathNotFound);
  const std::string target = follow_links(path);
  if (is_directory(target)) return failure(dos_error::AccessDenied);
  std::string temporary;
  std::uint16_t error = 0;
  const int fd = create_temporary_beside(target, temporary, error);
  if (fd < 0) return failure(error);
  struct stat info;
  if (::stat(target.c_str(), &info) == 0) ::fchmod(fd, info.st_mode & 07777);

  const bool written = write_all(fd, static_cast<const unsigned char*>(bytes), count < 0 ? 0 : count) && commit(fd);
  const bool closed = ::close(fd) == 0;
  error = !(written && closed) ? dos_error::DiskFull : rename_over(temporary, target);
  if (error) {
    host_file_calls.unlink(temporary.c_str());
    return failure(error);
  }
  sync_directory_of(target);
  return success(count < 0 ? 0 : count);
}
