// The class-log reader: records taken whole, damage skipped and reported.
#include "log/class_log_reader.h"

#include <cinttypes>
#include <cstdio>

namespace {

// Whether a record, or the start of one that the file ends inside, begins
// at `offset`.
bool record_begins_at(std::span<const std::uint8_t> bytes, std::size_t offset) {
  const std::span<const std::uint8_t> rest = bytes.subspan(offset);
  return rest.size() >= ClassLogRecordSize ? is_class_log_record(rest) : could_begin_class_log_record(rest);
}

}  // namespace

LogContents read_class_log(std::span<const std::uint8_t> bytes) {
  LogContents contents;
  std::size_t offset = 0;
  while (offset < bytes.size()) {
    const std::size_t left = bytes.size() - offset;
    if (left >= ClassLogRecordSize && is_class_log_record(bytes.subspan(offset))) {
      contents.records.push_back(
          decode_class_log_record(bytes.subspan(offset).first<ClassLogRecordSize>()));
      offset += ClassLogRecordSize;
      continue;
    }
    if (record_begins_at(bytes, offset)) {
      // Fewer bytes than a record, and they begin like one.
      contents.damage.push_back({offset, left, contents.records.size(), true});
      break;
    }
    std::size_t next = offset + 1;
    while (next < bytes.size() && !record_begins_at(bytes, next)) ++next;
    contents.damage.push_back({offset, next - offset, contents.records.size(), false});
    offset = next;
  }
  return contents;
}

std::string damage_message(const std::string& path, const LogDamage& damage) {
  char text[160];
  if (damage.cut_short) {
    std::snprintf(text, sizeof text, ": byte %" PRIu64 ": last record cut short (%" PRIu64 " of %d bytes)",
                  damage.offset, damage.length, ClassLogRecordSize);
  } else {
    std::snprintf(text, sizeof text,
                  ": byte %" PRIu64 ": %" PRIu64 " bytes that are not a class log record, skipped (after record %" PRIu64 ")",
                  damage.offset, damage.length, damage.after_record);
  }
  return path + text;
}
