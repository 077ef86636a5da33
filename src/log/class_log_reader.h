// Reading a class log for the teacher: the records of a file's bytes, and
// where the bytes are not records. A log has no lines, so a damaged place is
// named by its byte offset and the number of records before it.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "lessons/class_log_format.h"

// Bytes that are not records: `length` bytes from `offset`, met after
// `after_record` records of the file. `cut_short`: they are the start of a
// record that the file ends inside.
struct LogDamage {
  std::uint64_t offset;
  std::uint64_t length;
  std::uint64_t after_record;
  bool cut_short;
};

struct LogContents {
  std::vector<ClassLogRecord> records;
  std::vector<LogDamage> damage;
};

// The records of `bytes` in file order. Where the bytes at a place are not
// a record, they are skipped up to the next place where a record begins;
// bytes at the end, fewer than a record, that begin like one are a record
// cut short.
LogContents read_class_log(std::span<const std::uint8_t> bytes);

// The line that reports `damage` of the log at `path`, without a line end.
std::string damage_message(const std::string& path, const LogDamage& damage);
