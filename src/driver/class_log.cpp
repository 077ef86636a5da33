// The class-log record worked out and appended.
#include "driver/class_log.h"

#include <algorithm>

#include "driver/file_layer.h"
#include "lessons/operands.h"
#include "platform/dos_files.h"

namespace {

constexpr int MostRight = 32767;
constexpr int SecondsPerMinute = 60;
constexpr int MinutesPerHour = 60;

// A real as a 16-bit integer, as lesson code takes one: the fraction
// dropped, held to -32768 .. 32767, NaN as 0.
std::int16_t int16_of(double value) { return static_cast<std::int16_t>(integer_from_real(value)); }

std::int16_t clamp16(long value) { return static_cast<std::int16_t>(std::clamp(value, -32768L, 32767L)); }

}  // namespace

ClassLogRecord class_log_record_of(const ScoreFigures& figures) {
  const long right = std::min<long>(int16_of(figures.values[1] + figures.values[2]), MostRight);
  const long wrong = clamp16(static_cast<long>(int16_of(figures.values[0])) - right);
  const long total = right + wrong;
  const long percent = total <= 0 ? 0 : std::clamp(100 * right / total, 0L, 100L);
  return ClassLogRecord{
      .b1 = figures.b1,
      .b2 = figures.b2,
      .b3 = figures.b3,
      .right = static_cast<std::int16_t>(right),
      .wrong = static_cast<std::int16_t>(wrong),
      .help = int16_of(figures.help),
      .skip = int16_of(figures.skip),
      .back = int16_of(figures.back),
      .minutes = static_cast<std::uint16_t>(figures.elapsed_seconds / SecondsPerMinute % MinutesPerHour),
      .percent = static_cast<std::uint8_t>(percent),
  };
}

bool append_class_log_record(const ClassLogRecord& record) {
  // The student's own file: outside the disk watch, and created only when
  // it is missing, never over a log that exists but could not be opened.
  int handle = file_open_unwatched(ClassLogFileName, 2);
  if (handle < 0) {
    if (LastDosError != dos_error::FileNotFound) return false;
    handle = file_create(ClassLogFileName);
    if (handle < 0) return false;
  }
  const std::int32_t end = file_seek(handle, 0, 2);
  bool written = false;
  if (end >= 0) {
    const ClassLogBytes bytes = encode_class_log_record(record);
    written = file_write(handle, bytes.data(), ClassLogRecordSize) == ClassLogRecordSize;
    if (!written) file_set_size(handle, end);
  }
  file_close(handle);
  return written;
}
