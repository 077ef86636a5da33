// An in-memory file layer for the LISP file tests: files to read are given
// by name and contents, the file created for LISP output collects what is
// written, and reads or writes can be made to fail after a number of bytes.
// It is installed into the callouts record and answers as the real layer
// does (handles from 5, -1 on failure).
#pragma once

#include <map>
#include <string>

#include "platform/callouts.h"

namespace lisp_file_fake {

struct OpenFile {
  std::string name;
  std::size_t position;
  bool writing;
};

inline std::map<std::string, std::string> Files;
inline std::map<int, OpenFile> Handles;
inline int NextHandle = 5;
// Bytes a read or write may still move before it fails; -1 never fails.
inline long ReadsLeft = -1;
inline long WritesLeft = -1;
inline int Closes = 0;

// Opens a file given in Files for reading.
inline int open(const char* name, int) {
  if (Files.find(name) == Files.end()) return -1;
  Handles[NextHandle] = OpenFile{name, 0, false};
  return NextHandle++;
}

// Creates (or empties) a file for writing.
inline int create(const char* name) {
  Files[name].clear();
  Handles[NextHandle] = OpenFile{name, 0, true};
  return NextHandle++;
}

// Reads up to count bytes: 0 at the end, -1 once the read budget is spent
// (after the bytes it still allowed, as the file layer answers -1 only
// when nothing was read).
inline int read(int handle, void* buffer, int count) {
  auto it = Handles.find(handle);
  if (it == Handles.end()) return -1;
  const std::string& contents = Files[it->second.name];
  int moved = 0;
  while (moved < count && it->second.position < contents.size()) {
    if (ReadsLeft == 0) return moved > 0 ? moved : -1;
    if (ReadsLeft > 0) --ReadsLeft;
    static_cast<char*>(buffer)[moved++] = contents[it->second.position++];
  }
  return moved;
}

// Appends count bytes; answers fewer once the write budget is spent.
inline int write(int handle, const void* buffer, int count) {
  auto it = Handles.find(handle);
  if (it == Handles.end()) return -1;
  int moved = 0;
  while (moved < count) {
    if (WritesLeft == 0) break;
    if (WritesLeft > 0) --WritesLeft;
    Files[it->second.name].push_back(static_cast<const char*>(buffer)[moved++]);
  }
  return moved;
}

inline int close(int handle) {
  ++Closes;
  return Handles.erase(handle) == 1 ? 0 : -1;
}

// Empties the fake and puts it into the callouts record.
inline void install() {
  Files.clear();
  Handles.clear();
  NextHandle = 5;
  ReadsLeft = -1;
  WritesLeft = -1;
  Closes = 0;
  callouts.file_open = open;
  callouts.file_create = create;
  callouts.file_read = read;
  callouts.file_write = write;
  callouts.file_close = close;
}

}  // namespace lisp_file_fake
