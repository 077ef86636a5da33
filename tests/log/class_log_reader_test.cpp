// Reading class logs: whole records, and the places where the bytes are not
// records, skipped and reported by byte offset.
#include <gtest/gtest.h>

#include <chrono>
#include <random>

#include "log/class_log_reader.h"
#include "log/log_fixture.h"
#include "support/test_names.h"

namespace {

using namespace log_test;

// record_of takes the percent before the minutes, unlike the struct: here 70 percent and 15
// minutes. These records must be defined above ReaderCases, whose rows copy them during
// initialisation.
const ClassLogRecord A = record_of(1, 0, 0, 7, 3, 70, 15);
const ClassLogRecord B = record_of(2, 1, 0, 4, 0, 100, 3, 1, 2, 3);
const ClassLogRecord C = record_of(2, 2, 1, 0, 5, 0, 59);

// Cuts a record short from its end. A count above 38 would pad with zeros instead.
Bytes first_bytes(const ClassLogRecord& record, std::size_t count) {
  Bytes bytes = bytes_of(record);
  bytes.resize(count);
  return bytes;
}

// Each damage entry gives offset, length, number of whole records before it, and whether it is a
// record cut short by the end of the log.
struct ReaderCase {
  const char* name;
  Bytes log;
  std::vector<ClassLogRecord> records;
  std::vector<LogDamage> damage;
};

void PrintTo(const ReaderCase& c, std::ostream* os) { *os << c.name; }

bool same_damage(const LogDamage& a, const LogDamage& b) {
  return a.offset == b.offset && a.length == b.length && a.after_record == b.after_record && a.cut_short == b.cut_short;
}

// Offsets follow from the 38-byte records: after A and B a tail starts at 76. A torn record with
// more log behind it is plain junk, not cut short. In "junk then a short tail" the two junk bytes
// at 38 and the ten bytes of B at 40 stay separate entries, because a record could begin at 40.
const ReaderCase ReaderCases[] = {
    {"three whole records", bytes_of(A) + bytes_of(B) + bytes_of(C), {A, B, C}, {}},
    {"an empty file", {}, {}, {}},
    {"junk in the middle", bytes_of(A) + text_bytes("XXXXX") + bytes_of(B), {A, B}, {{38, 5, 1, false}}},
    {"junk at the start", text_bytes("hello") + bytes_of(A), {A}, {{0, 5, 0, false}}},
    {"a torn record between two whole ones", bytes_of(A) + first_bytes(C, 20) + bytes_of(B), {A, B},
     {{38, 20, 1, false}}},
    {"a short tail", bytes_of(A) + bytes_of(B) + first_bytes(C, 30), {A, B}, {{76, 30, 2, true}}},
    {"a file of one record's first byte", first_bytes(A, 1), {}, {{0, 1, 0, true}}},
    {"a file of junk", text_bytes(std::string(100, 'j')), {}, {{0, 100, 0, false}}},
    {"junk at the end", bytes_of(A) + text_bytes(std::string(40, 'j')), {A}, {{38, 40, 1, false}}},
    {"junk then a short tail", bytes_of(A) + text_bytes("jj") + first_bytes(B, 10), {A},
     {{38, 2, 1, false}, {40, 10, 1, true}}},
    {"two places of junk", text_bytes("a") + bytes_of(A) + text_bytes("bb") + bytes_of(B) + bytes_of(C), {A, B, C},
     {{0, 1, 0, false}, {39, 2, 1, false}}},
};

class ClassLogReading : public testing::TestWithParam<ReaderCase> {};

TEST_P(ClassLogReading, FindsTheRecordsAndTheDamage) {
  const ReaderCase& c = GetParam();
  const LogContents contents = read_class_log(c.log);
  EXPECT_EQ(contents.records, c.records);
  // The sizes must agree before the loop indexes both lists.
  ASSERT_EQ(contents.damage.size(), c.damage.size());
  for (std::size_t i = 0; i < c.damage.size(); ++i) {
    EXPECT_TRUE(same_damage(contents.damage[i], c.damage[i]))
        << "damage " << i << ": byte " << contents.damage[i].offset << ", " << contents.damage[i].length
        << " bytes after record " << contents.damage[i].after_record << (contents.damage[i].cut_short ? ", cut short" : "");
  }
}

INSTANTIATE_TEST_SUITE_P(Table, ClassLogReading, testing::ValuesIn(ReaderCases), NameFromPrintedCase());

TEST(ClassLogDamageMessages, NameThePlaceTheLengthAndTheRecordBefore) {
  EXPECT_EQ(damage_message("two.log", {38, 5, 1, false}),
            "two.log: byte 38: 5 bytes that are not a class log record, skipped (after record 1)");
  EXPECT_EQ(damage_message("a/CLSCLASS.LOG", {76, 30, 2, true}),
            "a/CLSCLASS.LOG: byte 76: last record cut short (30 of 38 bytes)");
  // This length does not fit in a signed 32-bit integer, so the message must not narrow it.
  EXPECT_EQ(damage_message("x", {0, 4000000000ull, 0, false}),
            "x: byte 0: 4000000000 bytes that are not a class log record, skipped (after record 0)");
}

// What holds for any bytes: records and damage cover the file exactly once,
// in order; every record taken is one, and its bytes read back to it.
void expect_whole_cover(const Bytes& log, const LogContents& contents) {
  // offset walks the log, while record and damage index the next entry not yet used up. Each step
  // must be explained by exactly one of them.
  std::size_t offset = 0, record = 0, damage = 0;
  while (offset < log.size()) {
    if (damage < contents.damage.size() && contents.damage[damage].offset == offset) {
      const LogDamage& d = contents.damage[damage++];
      // A zero length would leave offset where it is and the loop would never end.
      ASSERT_GT(d.length, 0u);
      ASSERT_EQ(d.after_record, record);
      // The flag must be set exactly when the entry reaches the end of the log, is shorter than 38
      // bytes and matches the start of a record.
      ASSERT_EQ(d.cut_short, offset + d.length == log.size() && d.length < ClassLogRecordSize &&
                                 could_begin_class_log_record(std::span(log).subspan(offset)))
          << "at byte " << offset;
      offset += d.length;
      continue;
    }
    ASSERT_LT(record, contents.records.size()) << "byte " << offset << " is neither a record nor damage";
    const std::span<const std::uint8_t> here = std::span(log).subspan(offset);
    // A record needs all 38 bytes, so this also keeps the comparison below within the log.
    ASSERT_TRUE(is_class_log_record(here));
    const ClassLogBytes again = encode_class_log_record(contents.records[record++]);
    ASSERT_TRUE(std::equal(again.begin(), again.end(), here.begin()));
    offset += ClassLogRecordSize;
  }
  // Entries left over would describe bytes beyond the end or out of order.
  EXPECT_EQ(record, contents.records.size());
  EXPECT_EQ(damage, contents.damage.size());
  // Junk is skipped only up to a place where a record begins.
  for (const LogDamage& d : contents.damage) {
    if (d.cut_short) continue;
    // The search starts one past the entry's first byte, and rest runs to the end of the log, not
    // of the junk. Had two junk bytes and a ten-byte tail been merged into one entry, the third
    // position would fail here.
    for (std::size_t at = d.offset + 1; at < d.offset + d.length; ++at) {
      const std::span<const std::uint8_t> rest = std::span(log).subspan(at);
      ASSERT_FALSE(is_class_log_record(rest) || could_begin_class_log_record(rest)) << "a record begins at " << at;
    }
  }
}

// Random bytes, and logs of random records mutated and cut at random, for
// a bounded time with a fixed seed.
TEST(ClassLogReaderFuzz, CoversEveryByteOnce) {
  std::mt19937 random(19);
  const auto stop = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  int rounds = 0;
  // Runs for two seconds, but at least 50 rounds on a slow machine.
  while (std::chrono::steady_clock::now() < stop || rounds < 50) {
    ++rounds;
    Bytes log;
    // Kind 0 is random bytes, kind 1 is records with mutations, and kind 2 is the same and then
    // cut.
    const int kind = static_cast<int>(random() % 3);
    if (kind == 0) {
      log.resize(random() % 300);
      for (auto& b : log) b = static_cast<std::uint8_t>(random());
    } else {
      const int count = static_cast<int>(random() % 12);
      std::vector<ClassLogRecord> records;
      for (int i = 0; i < count; ++i) {
        // The right count covers the whole signed 16-bit range, -32768 to 32767.
        records.push_back(record_of(random() % 5, random() % 5, random() % 5, static_cast<int>(random() % 65536) - 32768,
                                    static_cast<int>(random() % 200), random() % 256, random() % 60));
        log = log + bytes_of(records.back());
      }
      // Before any mutation the log must give back exactly its records. Afterwards this comparison
      // no longer holds, since a changed figure byte still leaves a valid record, and only the
      // cover is checked.
      const LogContents clean = read_class_log(log);
      ASSERT_EQ(clean.records, records);
      ASSERT_TRUE(clean.damage.empty());
      // Up to three mutations. Deletions can empty the log, and the test for that prevents a
      // remainder by zero.
      for (int m = static_cast<int>(random() % 4); m > 0 && !log.empty(); --m) {
        const std::size_t at = random() % log.size();
        switch (random() % 3) {
          case 0: log[at] = static_cast<std::uint8_t>(random()); break;
          case 1: log.erase(log.begin() + static_cast<long>(at)); break;
          default: log.insert(log.begin() + static_cast<long>(at), static_cast<std::uint8_t>(random())); break;
        }
      }
      // The new size is below the old one, so at least one byte is lost.
      if (kind == 2 && !log.empty()) log.resize(random() % log.size());
    }
    const LogContents contents = read_class_log(log);
    expect_whole_cover(log, contents);
    // A failed ASSERT only leaves expect_whole_cover, so the test must stop itself here; the round
    // number helps to find the failing log again.
    if (HasFatalFailure()) {
      ADD_FAILURE() << "round " << rounds << ", " << log.size() << " bytes";
      return;
    }
  }
}

}  // namespace
