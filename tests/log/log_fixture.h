// What the velmar-log tests share: records made by number, logs made of
// records and other bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "lessons/class_log_format.h"

namespace log_test {

using Bytes = std::vector<std::uint8_t>;

// A record with these figures (the percent as given, not worked out).
inline ClassLogRecord record_of(int b1, int b2, int b3, int right, int wrong, int percent, int minutes = 0,
                                int help = 0, int skip = 0, int back = 0) {
  return ClassLogRecord{static_cast<std::uint16_t>(b1),      static_cast<std::uint16_t>(b2),
                        static_cast<std::uint16_t>(b3),      static_cast<std::int16_t>(right),
                        static_cast<std::int16_t>(wrong),    static_cast<std::int16_t>(help),
                        static_cast<std::int16_t>(skip),     static_cast<std::int16_t>(back),
                        static_cast<std::uint16_t>(minutes), static_cast<std::uint8_t>(percent)};
}

inline Bytes bytes_of(const ClassLogRecord& record) {
  const ClassLogBytes bytes = encode_class_log_record(record);
  return Bytes(bytes.begin(), bytes.end());
}

inline Bytes text_bytes(const std::string& text) { return Bytes(text.begin(), text.end()); }

inline Bytes operator+(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

inline std::string as_text(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

// The record of the quiz of the course fixture: 01-00-00, 7 right, 3 wrong,
// 70 %, 15 minutes.
inline const ClassLogRecord QuizRecord = record_of(1, 0, 0, 7, 3, 70, 15);

}  // namespace log_test
