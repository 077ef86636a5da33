// The 38-byte class-log record: its bytes, the constant fields that tell a
// record from other bytes, and reading it back.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "lessons/class_log_format.h"
#include "support/test_names.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Copies the encoder's fixed-size array into a vector, so that the tests can compare, change and
// shorten it.
Bytes bytes_of(const ClassLogRecord& record) {
  const ClassLogBytes bytes = encode_class_log_record(record);
  return Bytes(bytes.begin(), bytes.end());
}

// One row of the table. The figures in record follow the struct's own order, with the percent
// last, and each word is stored low byte first: 300 is 0x012C, so its bytes are 2C 01, and -2
// gives FE FF.
struct RecordCase {
  const char* name;
  ClassLogRecord record;
  Bytes bytes;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// RecordCase.
void PrintTo(const RecordCase& c, std::ostream* os) { *os << c.name; }

// Each record with its bytes, written out by hand from the layout.
const RecordCase RecordCases[] = {
    {"quiz 7 right 3 wrong 15 minutes",
     {1, 0, 0, 7, 3, 0, 0, 0, 15, 70},
     {0x01, 0x00, 0x22, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
      0xFF, 0x07, 0x00, 0x03, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00, 0x0F, 0x00, 0x46, 0xFF, 0x00, 0xFF}},
    {"every field different",
     {2, 3, 4, 300, -2, 5, 6, 7, 59, 255},
     {0x01, 0x00, 0x22, 0x00, 0x02, 0x00, 0x03, 0x00, 0x04, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
      0xFF, 0x2C, 0x01, 0xFE, 0xFF, 0x05, 0x00, 0x06, 0x00, 0xFF, 0xFF, 0x07, 0x00, 0x3B, 0x00, 0xFF, 0xFF, 0x00, 0xFF}},
    {"the extremes of the words",
     {0xFFFF, 0x0100, 0x00FF, -32768, 32767, -1, 0x1234, -0x1234, 0xFFFF, 0},
     {0x01, 0x00, 0x22, 0x00, 0xFF, 0xFF, 0x00, 0x01, 0xFF, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
      0xFF, 0x00, 0x80, 0xFF, 0x7F, 0xFF, 0xFF, 0x34, 0x12, 0xFF, 0xFF, 0xCC, 0xED, 0xFF, 0xFF, 0x00, 0xFF, 0x00, 0xFF}},
};

class ClassLogRecords : public testing::TestWithParam<RecordCase> {};

// Checks encoding and decoding separately against the hand-written bytes, so a mistake made alike
// in both directions still shows. The span has a fixed extent and needs 38 bytes behind the
// pointer, which each row supplies.
TEST_P(ClassLogRecords, AreTheirBytesAndReadBack) {
  const RecordCase& c = GetParam();
  EXPECT_EQ(bytes_of(c.record), c.bytes);
  EXPECT_TRUE(is_class_log_record(c.bytes));
  EXPECT_EQ(decode_class_log_record(std::span<const std::uint8_t, ClassLogRecordSize>(c.bytes.data(), 38)), c.record);
}

INSTANTIATE_TEST_SUITE_P(Table, ClassLogRecords, testing::ValuesIn(RecordCases), NameFromPrintedCase());

// The offsets of the constant bytes: 0-3, 10-19, 28-29, 35-37.
std::vector<int> constant_offsets() {
  std::vector<int> offsets;
  for (int i = 0; i < ClassLogRecordSize; ++i) {
    // These are 4 + 10 + 2 + 3 = 19 offsets; the other 19 bytes carry the figures.
    if (i < 4 || (i >= 10 && i < 20) || i == 28 || i == 29 || i >= 35) offsets.push_back(i);
  }
  return offsets;
}

TEST(ClassLogRecordCheck, AnyConstantByteChangedIsNoRecord) {
  const Bytes good = bytes_of(RecordCases[1].record);
  for (const int offset : constant_offsets()) {
    Bytes changed = good;
    // Flipping one bit makes the byte differ whatever it held: 0xFF becomes 0xEF and 0x00 becomes
    // 0x10.
    changed[offset] ^= 0x10;
    EXPECT_FALSE(is_class_log_record(changed)) << "byte " << offset;
  }
}

TEST(ClassLogRecordCheck, VaryingBytesNeverMatter) {
  const std::vector<int> constants = constant_offsets();
  for (int offset = 0; offset < ClassLogRecordSize; ++offset) {
    if (std::find(constants.begin(), constants.end(), offset) != constants.end()) continue;
    Bytes changed = bytes_of(RecordCases[0].record);
    // The complement changes all eight bits. At offset 34 the percent 70 (0x46) becomes 0xB9,
    // which is 185, and the bytes still count as a record: the check does not judge the figures.
    changed[offset] = static_cast<std::uint8_t>(~changed[offset]);
    EXPECT_TRUE(is_class_log_record(changed)) << "byte " << offset;
  }
}

TEST(ClassLogRecordCheck, FewerThanARecordIsNoRecordButMayBeginOne) {
  const Bytes good = bytes_of(RecordCases[0].record);
  // Sizes run from 0 to 37, so even an empty span may begin a record.
  for (std::size_t size = 0; size < good.size(); ++size) {
    const Bytes cut(good.begin(), good.begin() + static_cast<long>(size));
    EXPECT_FALSE(is_class_log_record(cut)) << size;
    EXPECT_TRUE(could_begin_class_log_record(cut)) << size;
  }
  EXPECT_FALSE(could_begin_class_log_record(good)) << "a whole record is not the start of one cut short";
  EXPECT_FALSE(could_begin_class_log_record(Bytes{0x01, 0x00, 0x23})) << "the second word is 34";
  // Parentheses make twelve bytes of 0x01, where braces would make a list of two. The second byte
  // already differs from the constant 0x00.
  EXPECT_FALSE(could_begin_class_log_record(Bytes(12, 0x01)));
  // Varying bytes within reach do not count.
  EXPECT_TRUE(could_begin_class_log_record(Bytes{0x01, 0x00, 0x22, 0x00, 0x99, 0x99}));
}

}  // namespace
