// The DOS stand-in's directory search (find-first, find-next) and its
// crash-safe replace of a whole file, with host calls made to fail.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

#include "platform/callouts.h"
#include "platform/dos_files.h"
#include "platform/options.h"
#include "dos_files_fixture.h"

namespace {

class DosSearchAndReplace : public DosFiles {
 protected:
  // Every name a search of `pattern` gives, in order; the error of the
  // first call when it finds none.
  static std::vector<std::string> search(const char* pattern, std::uint16_t* error = nullptr) {
    std::vector<std::string> names;
    // The area carries the search from one call to the next, so the same one must be passed to
    // find-first and to each find-next after it.
    DosFindArea area{};
    DosAnswer answer = dos_find_first(pattern, 0, area);
    if (error) *error = answer.error;
    while (answer.error == 0) {
      names.emplace_back(area.name);
      answer = dos_find_next(area);
      // Once a search has begun, running out of names is the only error accepted. Either way the
      // loop ends, as it goes on only while the error is 0.
      EXPECT_TRUE(answer.error == 0 || answer.error == dos_error::NoMoreFiles);
    }
    return names;
  }

  // The names in the directory, sorted.
  std::vector<std::string> entries(const std::string& directory = "") {
    std::vector<std::string> names;
    // `directory` is relative to the root and must exist, as the result goes straight to readdir.
    DIR* dir = opendir((root + "/" + directory).c_str());
    while (const dirent* entry = readdir(dir)) {
      // Only the two standard entries are skipped. Other names with a leading dot stay in, so a
      // temporary file left by a replace would show up.
      if (std::string(entry->d_name) != "." && std::string(entry->d_name) != "..") names.emplace_back(entry->d_name);
    }
    closedir(dir);
    // The order readdir gives is unspecified, so only a sorted list can be compared.
    std::sort(names.begin(), names.end());
    return names;
  }
};

using Names = std::vector<std::string>;

TEST_F(DosSearchAndReplace, TheSearchFindsNormalFilesWithDosNamesSortedAndUpperCase) {
  for (const char* name : {"beta.sm", "Alpha.SM", "ZED.sm", "x.smx", "toolongname.sm", "two.dots.sm", "sp ace.sm",
                           ".hidden.sm", "noext", "A.SM.bak", "E.S"}) {
    write_host_file(name, "x");
  }
  make_directory("DIR.SM");
  // A link to a file counts as that file and is listed; the next one points nowhere and is left
  // out, as is the directory DIR.SM.
  ASSERT_EQ(symlink("beta.sm", (root + "/LINK.SM").c_str()), 0);
  ASSERT_EQ(symlink("nowhere", (root + "/DANGLE.SM").c_str()), 0);
  // Names that do not fit eight characters, a dot and three more are left out: "toolongname" has
  // eleven, "two.dots.sm" has two dots, and others hold a space or start with a dot.
  EXPECT_EQ(search("*.SM"), (Names{"ALPHA.SM", "BETA.SM", "LINK.SM", "ZED.SM"}));
  EXPECT_EQ(search("*.sm"), (Names{"ALPHA.SM", "BETA.SM", "LINK.SM", "ZED.SM"}));
  EXPECT_EQ(search("?E*.SM"), (Names{"BETA.SM", "ZED.SM"}));
  // A pattern without a dot matches only names without an extension, so "*" finds NOEXT and not
  // every file.
  EXPECT_EQ(search("*"), (Names{"NOEXT"}));
  EXPECT_EQ(search("*.S*"), (Names{"ALPHA.SM", "BETA.SM", "E.S", "LINK.SM", "X.SMX", "ZED.SM"}));
  EXPECT_EQ(search("beta.sm"), (Names{"BETA.SM"}));
}

TEST_F(DosSearchAndReplace, NamesDifferingOnlyInCaseComeOnce) {
  write_host_file("ab.sm", "x");
  write_host_file("AB.SM", "y");
  // Both files become AB.SM in capitals, and the search gives that name once.
  EXPECT_EQ(search("*.SM"), (Names{"AB.SM"}));
}

TEST_F(DosSearchAndReplace, SearchesOfOtherDirectoriesAndTheirFailures) {
  make_directory("sub");
  write_host_file("sub/ONE.SM", "x");
  make_directory("drive");
  write_host_file("drive/TWO.SM", "x");
  platform_options.drive_directories['B' - 'A'] = root + "/drive";
  struct Case {
    const char* pattern;
    Names names;
    std::uint16_t error;
  };
  // Wildcards work in the last component only: "S*\*.SM" is PathNotFound although "sub" would fit.
  // A directory that exists but holds no match is NoMoreFiles, which is also the answer for a file
  // name too long for DOS.
  const Case cases[] = {
      {"SUB\\*.SM", {"ONE.SM"}, 0},
      {"sub/*.SM", {"ONE.SM"}, 0},
      {"B:*.SM", {"TWO.SM"}, 0},
      {"B:\\*.SM", {"TWO.SM"}, 0},
      {"*.SM", {}, dos_error::NoMoreFiles},
      {"MISSING\\*.SM", {}, dos_error::PathNotFound},
      {"S*\\*.SM", {}, dos_error::PathNotFound},
      {"SU?\\*.SM", {}, dos_error::PathNotFound},
      {"SUB\\ONE.SM\\*.SM", {}, dos_error::PathNotFound},
      {"SUB\\TOOLONGNAME.SM", {}, dos_error::NoMoreFiles},
  };
  for (const Case& c : cases) {
    std::uint16_t error = 0;
    EXPECT_EQ(search(c.pattern, &error), c.names) << c.pattern;
    EXPECT_EQ(error, c.error) << c.pattern;
  }
  DosFindArea area{};
  EXPECT_EQ(dos_find_first("*.SM", 0x10, area).error, dos_error::InvalidFunction);
  // Three hundred characters are refused as a path, unlike TOOLONGNAME.SM above, which merely
  // matches nothing.
  EXPECT_EQ(dos_find_first(std::string(300, 'A').c_str(), 0, area).error, dos_error::PathNotFound);
}

// ---- the replace --------------------------------------------------------------------------

TEST_F(DosSearchAndReplace, AReplaceWritesTheWholeFileAndLeavesNothingElse) {
  ASSERT_EQ(dos_replace_file("NEW.SM", "abc", 3).error, 0);
  EXPECT_EQ(read_host_file("NEW.SM"), "abc");
  write_host_file("Old.Sm", "earlier content");
  // The new content arrives in another file, so the permissions survive only if they are carried
  // over to it. The mask used below removes the file type bits from st_mode before the comparison.
  ASSERT_EQ(chmod((root + "/Old.Sm").c_str(), 0640), 0);
  DosAnswer answer = dos_replace_file("OLD.SM", "new", 3);
  EXPECT_EQ(answer.error, 0);
  EXPECT_EQ(answer.value, 3);
  // Replaced under its real name, never doubled, its permissions kept.
  EXPECT_EQ(entries(), (Names{"NEW.SM", "Old.Sm"}));
  EXPECT_EQ(read_host_file("Old.Sm"), "new");
  struct stat info;
  ASSERT_EQ(stat((root + "/Old.Sm").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0640u);
  // A length of zero is a valid replace and leaves an empty file.
  ASSERT_EQ(dos_replace_file("EMPTY.SM", "", 0).error, 0);
  EXPECT_EQ(read_host_file("EMPTY.SM"), "");
}

TEST_F(DosSearchAndReplace, ALinkIsFollowedAndTheFileItNamesReplaced) {
  make_directory("real");
  write_host_file("real/T.SM", "old");
  ASSERT_EQ(symlink("real/T.SM", (root + "/T.SM").c_str()), 0);
  ASSERT_EQ(dos_replace_file("T.SM", "new", 3).error, 0);
  struct stat info;
  // lstat looks at the link itself, where stat would follow it. A rename onto the link's own name
  // would have turned T.SM into a plain file and left real/T.SM old.
  ASSERT_EQ(lstat((root + "/T.SM").c_str(), &info), 0);
  EXPECT_TRUE(S_ISLNK(info.st_mode));
  EXPECT_EQ(read_host_file("real/T.SM"), "new");
  EXPECT_EQ(entries("real"), (Names{"T.SM"}));
}

TEST_F(DosSearchAndReplace, ADirectoryOrAMissingDirectoryIsNotReplaced) {
  make_directory("D.SM");
  EXPECT_EQ(dos_replace_file("D.SM", "x", 1).error, dos_error::AccessDenied);
  EXPECT_EQ(dos_replace_file("NOPE\\X.SM", "x", 1).error, dos_error::PathNotFound);
  EXPECT_EQ(entries(), (Names{"D.SM"}));
}

// A stale temporary file of an earlier crash is left alone and does not
// stand in the way.
TEST_F(DosSearchAndReplace, AStaleTemporaryFileIsNoObstacle) {
  // Stale files under the next names the replace would try.
  std::vector<std::string> stale;
  for (int n = 1; n <= 60; ++n) {
    // With process number 1234 the first name is ".T.SM.1234-1.tmp". These names are taken, so the
    // replace has to move on to a free one.
    stale.push_back(".T.SM." + std::to_string(getpid()) + "-" + std::to_string(n) + ".tmp");
    write_host_file(stale.back(), "stale");
  }
  write_host_file("T.SM", "old");
  ASSERT_EQ(dos_replace_file("T.SM", "new", 3).error, 0);
  EXPECT_EQ(read_host_file("T.SM"), "new");
  for (const std::string& name : stale) EXPECT_EQ(read_host_file(name), "stale") << name;
  // The one entry besides the stale files is T.SM, so the replace's own temporary file is gone.
  EXPECT_EQ(entries().size(), stale.size() + 1);
}

// Each host call made to fail in turn.
struct Failing {
  int write_after = -1;  // bytes written before every write fails
  int write_errno = ENOSPC;
  bool fsync = false;
  bool rename = false;
  int rename_errno = EACCES;
  bool unlink = false;
  int written = 0;
  int fsyncs = 0;
};
Failing failing;

ssize_t limited_write(int fd, const void* buffer, std::size_t count) {
  if (failing.write_after >= 0) {
    // `written` adds up over calls. With a limit of 17, a first write of 5000 is cut to 17, and
    // the next finds no room and fails, as on a disk that fills up midway.
    const int room = failing.write_after - failing.written;
    if (room <= 0) {
      errno = failing.write_errno;
      return -1;
    }
    count = std::min<std::size_t>(count, static_cast<std::size_t>(room));
  }
  const ssize_t put = ::write(fd, buffer, count);
  if (put > 0) failing.written += static_cast<int>(put);
  return put;
}
int refused_fsync(int fd) {
  // Refused calls are counted too, so this is the number of commits attempted.
  ++failing.fsyncs;
  if (failing.fsync) {
    errno = EIO;
    return -1;
  }
  return ::fsync(fd);
}
int refused_rename(const char* from, const char* to) {
  if (failing.rename) {
    errno = failing.rename_errno;
    return -1;
  }
  return ::rename(from, to);
}
int refused_unlink(const char* path) {
  if (failing.unlink) {
    errno = EACCES;
    return -1;
  }
  return ::unlink(path);
}

class FailingReplace : public DosSearchAndReplace {
 protected:
  void SetUp() override {
    // The base setup resets the host calls, so it has to run before the replacements are
    // installed.
    DosSearchAndReplace::SetUp();
    failing = {};
    host_file_calls.write = limited_write;
    host_file_calls.fsync = refused_fsync;
    host_file_calls.rename = refused_rename;
    host_file_calls.unlink = refused_unlink;
    write_host_file("T.SM", Earlier);
  }
  // The earlier file is byte-identical and nothing else is there.
  void expect_untouched() {
    EXPECT_EQ(read_host_file("T.SM"), Earlier);
    EXPECT_EQ(entries(), (Names{"T.SM"}));
  }
  // CR LF pairs and a lone CR at the end make any line-end conversion show up in the comparison.
  static constexpr const char* Earlier = "(DEF_DEFER \"A\" '(\r\n\"x\"\r\n))\n\r\n\r";
};

TEST_F(FailingReplace, AWriteThatStopsShortIsDiskFullAtAnyCount) {
  const std::string bytes(5000, 'n');
  for (int after : {0, 1, 17, 4096, 4999}) {
    // Without this, bytes from the previous round would use up room: after the round of 1, a limit
    // of 17 would leave 16.
    failing.written = 0;
    failing.write_after = after;
    const DosAnswer answer = dos_replace_file("T.SM", bytes.data(), static_cast<int>(bytes.size()));
    EXPECT_EQ(answer.error, dos_error::DiskFull) << after;
    expect_untouched();
  }
  failing.written = 0;
  failing.write_after = 1;
  // A failed write is DiskFull here whatever the errno, whereas dos_write answers GeneralFailure
  // for EIO.
  failing.write_errno = EIO;
  EXPECT_EQ(dos_replace_file("T.SM", "abc", 3).error, dos_error::DiskFull);
  expect_untouched();
}

TEST_F(FailingReplace, ACommitOrARenameThatFailsLeavesTheEarlierFile) {
  // The commit has to come before the rename; in the other order the earlier file would already be
  // gone when the commit failed.
  failing.fsync = true;
  EXPECT_EQ(dos_replace_file("T.SM", "new", 3).error, dos_error::DiskFull);
  expect_untouched();
  failing.fsync = false;
  failing.rename = true;
  EXPECT_EQ(dos_replace_file("T.SM", "new", 3).error, dos_error::AccessDenied);
  expect_untouched();
  // A failed rename is answered by its errno: EACCES gave AccessDenied, and EXDEV gives
  // GeneralFailure.
  failing.rename_errno = EXDEV;
  EXPECT_EQ(dos_replace_file("T.SM", "new", 3).error, dos_error::GeneralFailure);
  expect_untouched();
  // Done, the file and then its directory are committed.
  failing.rename = false;
  // The failed attempts above were counted as well, so the count starts afresh for the one replace
  // that succeeds.
  failing.fsyncs = 0;
  EXPECT_EQ(dos_replace_file("T.SM", "new", 3).error, 0);
  EXPECT_EQ(failing.fsyncs, 2);
  EXPECT_EQ(read_host_file("T.SM"), "new");
}

TEST_F(FailingReplace, AReadOnlyDirectoryRefusesTheCreate) {
  if (geteuid() == 0) {
    // Root writes anywhere: the refusal is made by the host call instead.
    host_file_calls.open = [](const char*, int, mode_t) -> int {
      errno = EACCES;
      return -1;
    };
  } else {
    ASSERT_EQ(chmod(root.c_str(), 0555), 0);
  }
  // T.SM itself is still writable, so the refusal comes from creating a second file beside it and
  // not from opening the old one.
  EXPECT_EQ(dos_replace_file("T.SM", "new", 3).error, dos_error::AccessDenied);
  // Write permission is given back so that the directory's contents can be removed afterwards.
  chmod(root.c_str(), 0755);
  expect_untouched();
}

}  // namespace
