// The 38-byte class-log record: its bytes made and read back.
#include "lessons/class_log_format.h"

#include <algorithm>

namespace {

// One run of constant bytes of the record.
struct ConstantField {
  int offset;
  std::array<std::uint8_t, 10> bytes;
  // How many of the ten array bytes count. The rest are zero filler, and since zero is also a real
  // constant (01 00 22 00), the length can't be inferred from the bytes.
  int size;
};

constexpr std::array<ConstantField, 4> ConstantFields = {{
    {0, {0x01, 0x00, 0x22, 0x00}, 4},
    {10, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, 10},
    {28, {0xFF, 0xFF}, 2},
    {35, {0xFF, 0x00, 0xFF}, 3},
}};

// Byte offsets of the varying fields. Together with the constant runs they cover all 38 bytes
// without overlap, so moving one means moving its neighbours too.
constexpr int B1Field = 4, B2Field = 6, B3Field = 8;
constexpr int RightField = 20, WrongField = 22, HelpField = 24, SkipField = 26;
constexpr int BackField = 30, MinutesField = 32, PercentField = 34;

// Low byte first whatever the host's byte order: 0x1234 is stored as 34 12.
void put_word(ClassLogBytes& bytes, int offset, std::uint16_t value) {
  bytes[offset] = static_cast<std::uint8_t>(value & 0xFF);
  bytes[offset + 1] = static_cast<std::uint8_t>(value >> 8);
}

std::uint16_t word_at(std::span<const std::uint8_t> bytes, int offset) {
  return static_cast<std::uint16_t>(bytes[offset] | (bytes[offset + 1] << 8));
}

// Whether every constant byte that lies within the first `size` bytes holds
// its value.
bool constant_fields_hold(std::span<const std::uint8_t> bytes, int size) {
  for (const ConstantField& field : ConstantFields) {
    // Stops at whichever ends first, the run or `size`: with 12 bytes, only the first two of the
    // ten FF at offset 10 are compared. `size` must not exceed the span's length.
    for (int i = 0; i < field.size && field.offset + i < size; ++i) {
      if (bytes[field.offset + i] != field.bytes[i]) return false;
    }
  }
  return true;
}

}  // namespace

ClassLogBytes encode_class_log_record(const ClassLogRecord& record) {
  ClassLogBytes bytes{};
  for (const ConstantField& field : ConstantFields) {
    std::copy_n(field.bytes.begin(), field.size, bytes.begin() + field.offset);
  }
  put_word(bytes, B1Field, record.b1);
  put_word(bytes, B2Field, record.b2);
  put_word(bytes, B3Field, record.b3);
  // The cast keeps the bit pattern, so -1 is stored as FF FF and decodes to -1 again.
  put_word(bytes, RightField, static_cast<std::uint16_t>(record.right));
  put_word(bytes, WrongField, static_cast<std::uint16_t>(record.wrong));
  put_word(bytes, HelpField, static_cast<std::uint16_t>(record.help));
  put_word(bytes, SkipField, static_cast<std::uint16_t>(record.skip));
  put_word(bytes, BackField, static_cast<std::uint16_t>(record.back));
  put_word(bytes, MinutesField, record.minutes);
  bytes[PercentField] = record.percent;
  return bytes;
}

bool is_class_log_record(std::span<const std::uint8_t> bytes) {
  return bytes.size() >= ClassLogRecordSize && constant_fields_hold(bytes, ClassLogRecordSize);
}

bool could_begin_class_log_record(std::span<const std::uint8_t> bytes) {
  // An empty span passes, as no constant byte is reached. A full 38 bytes fails here and belongs
  // to is_class_log_record.
  return bytes.size() < ClassLogRecordSize && constant_fields_hold(bytes, static_cast<int>(bytes.size()));
}

// The constant fields are not checked here, so other bytes decode to meaningless numbers unless
// is_class_log_record has accepted them first.
ClassLogRecord decode_class_log_record(std::span<const std::uint8_t, ClassLogRecordSize> bytes) {
  const auto signed_at = [&bytes](int offset) { return static_cast<std::int16_t>(word_at(bytes, offset)); };
  return ClassLogRecord{
      .b1 = word_at(bytes, B1Field),
      .b2 = word_at(bytes, B2Field),
      .b3 = word_at(bytes, B3Field),
      .right = signed_at(RightField),
      .wrong = signed_at(WrongField),
      .help = signed_at(HelpField),
      .skip = signed_at(SkipField),
      .back = signed_at(BackField),
      .minutes = word_at(bytes, MinutesField),
      .percent = bytes[PercentField],
  };
}
