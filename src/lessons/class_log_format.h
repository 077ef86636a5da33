// The class log "CLSCLASS.LOG": fixed 38-byte records appended at the end
// of each scored activity, one description for the program that writes them
// and velmar-log, which reads them for the teacher. Words are 16-bit
// little-endian.
//
//   0  word   1                   20  word  right
//   2  word   34                  22  word  wrong
//   4  word   bookmark b1         24  word  HELP_CNT
//   6  word   b2                  26  word  SKIP_CNT
//   8  word   b3                  28  word  FFFF
//  10  10     all FF              30  word  BACK_CNT
//                                 32  word  minutes (what remains of the hour)
//                                 34  byte  percent
//                                 35  FF 00 FF
//
// The constant fields are what tells a record from other bytes.
#pragma once

#include <array>
#include <cstdint>
#include <span>

inline constexpr char ClassLogFileName[] = "CLSCLASS.LOG";
inline constexpr int ClassLogRecordSize = 38;

using ClassLogBytes = std::array<std::uint8_t, ClassLogRecordSize>;

// The fields of one record that vary.
struct ClassLogRecord {
  std::uint16_t b1, b2, b3;
  std::int16_t right, wrong;
  std::int16_t help, skip, back;
  std::uint16_t minutes;
  std::uint8_t percent;

  bool operator==(const ClassLogRecord&) const = default;
};

// The record's 38 bytes.
ClassLogBytes encode_class_log_record(const ClassLogRecord& record);

// Whether the 38 bytes at the start of `bytes` are a record: all its
// constant fields hold their values. False when fewer than 38 bytes are
// given.
bool is_class_log_record(std::span<const std::uint8_t> bytes);

// Whether `bytes`, fewer than 38 of them, could be the start of a record:
// the constant fields they reach hold their values.
bool could_begin_class_log_record(std::span<const std::uint8_t> bytes);

// The varying fields of the record at the start of `bytes` (38 of them).
ClassLogRecord decode_class_log_record(std::span<const std::uint8_t, ClassLogRecordSize> bytes);
