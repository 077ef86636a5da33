// Finding members: names compared case-blind over 8 characters, entries
// that count only when whole, directories cut short, offsets past the end
// and the word-swapped numbers, through bytes in memory and through the
// file layer alike.
#include "lessons/member_directory.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

#include "lesson_file_fixture.h"
#include "lessons/archive_reader.h"
#include "support/test_names.h"

namespace {

using namespace lesson_file_test;

// Menu, then CONTENTS, then A[ and a byte above z.
Bytes named_file() {
  // The directory takes four entries and the end entry, 80 bytes, so the members start at 92, 95,
  // 100 and 102. Bytes(5, 7) is five bytes of 7; in braces it would be two bytes, and the later
  // offsets would shift.
  return lesson_file({{"menu", Abac}, {"CONTENTS", Bytes(5, 7)}, {"A[", {1, 2}}, {"\xC9T", {3}}});
}
// The offsets lesson_file gives those members.
constexpr std::uint32_t MenuAt = 12 + 16 * 5, ContentsAt = MenuAt + 3, BracketAt = ContentsAt + 5,
                        AccentAt = BracketAt + 2;

// Two entries of one name: the first wins.
Bytes twice_named_file() { return lesson_file({{"menu", {1, 0, 0}}, {"MENU", {2, 0, 0}}}); }

// A file whose directory fields are set by hand.
Bytes with_directory(std::uint32_t offset, std::uint32_t size, const Bytes& directory, std::size_t at = 12) {
  Bytes file = {'V', 'L', 1, 0};
  append(file, word_swapped(offset));
  append(file, word_swapped(size));
  // Zeros fill the gap up to `at`, where the directory bytes then land; max keeps the 12-byte
  // header whole if `at` is smaller. The offset and size fields are written as given and need not
  // agree with what follows, which is how the malformed files are made.
  file.resize(std::max(file.size(), at), 0);
  append(file, directory);
  return file;
}

// Joins entries as they are and adds no end entry; a case that wants one passes Bytes(16, 0).
Bytes entries(std::initializer_list<Bytes> list) {
  Bytes all;
  for (const Bytes& e : list) append(all, e);
  return all;
}

// The directory at 65827, stored as 01 00 23 01.
Bytes far_directory_file() {
  // 65827 is 0x00010123. Read as a plain little-endian number the stored bytes would give
  // 0x01230001, far past the end of this file of 65859 bytes, so the member is found only if the
  // words are swapped.
  Bytes file = with_directory(65827, 32, {}, 65827);
  append(file, entries({directory_entry_bytes("far", 4, 2), Bytes(16, 0)}));
  return file;
}

// 201 entries with no end entry: the buffer takes the first 200.
Bytes crowded_file() {
  Bytes directory;
  // Names count from m0, so m199 is the 200th entry and m200 the 201st. The size field covers all
  // 3216 bytes, which leaves the buffer's limit as the only reason for m200 to be missed.
  for (int i = 0; i < 201; ++i) append(directory, directory_entry_bytes("m" + std::to_string(i), 4, 1));
  return with_directory(12, static_cast<std::uint32_t>(directory.size()), directory);
}

// `file` is a function, so the bytes are made when the case runs. `offset` and `size` are compared
// only when `expected` is Found; the zeros in the other rows are fillers.
struct LookupCase {
  const char* name;  // also the test's name
  std::function<Bytes()> file;
  const char* requested;
  Lookup expected;
  std::uint32_t offset;
  std::uint16_t size;
};

// GoogleTest finds this through the argument's type, so it has to stay in the namespace of
// LookupCase; otherwise a failing case prints as raw bytes.
void PrintTo(const LookupCase& c, std::ostream* os) { *os << c.name << " asks " << c.requested; }

// Some rows rule out a tempting shortcut. Upper-casing by clearing bit 0x20 would turn "a{" into
// "A[" and find the wrong member. A 32-bit sum of FFFFFFF0 and 48 wraps round to 32. A directory
// size of 20 holds one whole entry and 4 bytes of the next, so "a" counts and "b" does not. An
// entry's offset keeps all 32 bits while its size keeps 16, and 0x00020004 is found although it
// lies past the end of the file.
const LookupCase LookupCases[] = {
    {"upper case finds lower", named_file, "MENU", Lookup::Found, MenuAt, 3},
    {"mixed case finds lower", named_file, "Menu", Lookup::Found, MenuAt, 3},
    {"same case", named_file, "menu", Lookup::Found, MenuAt, 3},
    {"a prefix finds nothing", named_file, "men", Lookup::NotFound, 0, 0},
    {"a longer name finds nothing", named_file, "menus", Lookup::NotFound, 0, 0},
    {"nine characters find eight", named_file, "contents1", Lookup::Found, ContentsAt, 5},
    {"lower finds upper", named_file, "contents", Lookup::Found, ContentsAt, 5},
    {"only a to z are upper cased", named_file, "a{", Lookup::NotFound, 0, 0},
    {"brackets as they are", named_file, "a[", Lookup::Found, BracketAt, 2},
    {"bytes above z as they are", named_file, "\xE9t", Lookup::NotFound, 0, 0},
    {"a byte above z found as it is", named_file, "\xC9t", Lookup::Found, AccentAt, 1},
    {"the first of two wins", twice_named_file, "Menu", Lookup::Found, 12 + 48, 3},
    {"an empty directory", [] { return with_directory(12, 16, Bytes(16, 0)); }, "menu", Lookup::NotFound, 0, 0},
    {"a first entry of 0 ends it",
     [] { return with_directory(12, 32, entries({Bytes(16, 0), directory_entry_bytes("menu", 4, 2)})); }, "menu",
     Lookup::NotFound, 0, 0},
    {"an entry cut by the size",
     [] { return with_directory(12, 20, entries({directory_entry_bytes("a", 4, 2), directory_entry_bytes("b", 4, 2)})); },
     "b", Lookup::NotFound, 0, 0},
    {"the entry before a cut counts",
     [] { return with_directory(12, 20, entries({directory_entry_bytes("a", 4, 2), directory_entry_bytes("b", 4, 2)})); },
     "a", Lookup::Found, 4, 2},
    {"an entry cut by the end of the file",
     [] {
       Bytes file = with_directory(12, 48, entries({directory_entry_bytes("a", 4, 2), directory_entry_bytes("b", 4, 2)}));
       // Leaves 15 of the 16 bytes of "b". The lost byte is a zero, so a reader that filled the
       // gap with zeros would wrongly accept the entry.
       file.resize(file.size() - 1);
       return file;
     },
     "b", Lookup::NotFound, 0, 0},
    {"a header cut short", [] { return Bytes{'V', 'L', 1, 0, 0, 0, 12, 0, 0, 0}; }, "menu", Lookup::NotFound, 0, 0},
    {"a directory at the end of the file", [] { return with_directory(12, 16, {}); }, "menu", Lookup::NotFound, 0, 0},
    {"a directory at 2 to the 31st", [] { return with_directory(0x80000000u, 16, {}); }, "menu", Lookup::NotFound, 0, 0},
    {"a directory at FFFFFFF0", [] { return with_directory(0xFFFFFFF0u, 48, {}); }, "menu", Lookup::NotFound, 0, 0},
    {"a directory at 65827", far_directory_file, "far", Lookup::Found, 4, 2},
    {"the size's high word is ignored",
     [] { return with_directory(12, 0x00010020, entries({directory_entry_bytes("a", 4, 2), Bytes(16, 0)})); }, "a",
     Lookup::Found, 4, 2},
    {"an entry size's high word is ignored",
     [] { return with_directory(12, 32, entries({directory_entry_bytes("a", 0x00020004, 0x00070003), Bytes(16, 0)})); },
     "a", Lookup::Found, 0x00020004, 3},
    {"the 200th entry is in the buffer", crowded_file, "m199", Lookup::Found, 4, 1},
    {"the 201st entry is not", crowded_file, "m200", Lookup::NotFound, 0, 0},
};

class FindMemberTest : public LessonFileTest, public testing::WithParamInterface<LookupCase> {};

// Looks up one name in the same bytes twice, from memory and through the file layer, and holds
// both answers to the same expectation, so the two readers cannot drift apart.
TEST_P(FindMemberTest, FindsAsTheDirectorySays) {
  const LookupCase& c = GetParam();
  const Bytes file = c.file();

  MemoryArchive archive{file};
  const MemberLookup in_memory = find_member(memory_archive_reader(archive), c.requested);

  write_lesson_file(file);
  OpenLessonFile opened;
  // Opening has to succeed for the malformed files too, even the one of 10 bytes: their faults
  // show only in the lookup, as NotFound.
  ASSERT_TRUE(open_lesson_file(opened));
  const MemberLookup through_file = find_member(lesson_file_reader(opened), c.requested);
  close_lesson_file(opened);

  for (const MemberLookup& lookup : {in_memory, through_file}) {
    EXPECT_EQ(lookup.result, c.expected);
    if (c.expected != Lookup::Found) continue;
    EXPECT_EQ(lookup.offset, c.offset);
    EXPECT_EQ(lookup.size, c.size);
  }
}

INSTANTIATE_TEST_SUITE_P(Lookups, FindMemberTest, testing::ValuesIn(LookupCases),
                         NameFromPrintedCase());

TEST(WordSwappedNumbers, ReadAndStoreTheMoreSignificantWordFirst) {
  const std::uint8_t stored[4] = {0x01, 0x00, 0x23, 0x01};
  EXPECT_EQ(word_swapped_number(stored), 65827u);
  // 0x12345678 is stored as 34 12 78 56; its four bytes differ, so any wrong order shows.
  for (std::uint32_t value : {0u, 12u, 65827u, 0x80000000u, 0xFFFFFFF0u, 0x12345678u}) {
    std::uint8_t bytes[4];
    store_word_swapped_number(bytes, value);
    // Compares with the fixture's own encoder first, since a round trip alone would pass if
    // storing and reading shared the same mistake.
    EXPECT_EQ(Bytes(bytes, bytes + 4), word_swapped(value)) << value;
    EXPECT_EQ(word_swapped_number(bytes), value);
  }
}

// A directory read that fails is a failure, not a member missing.
TEST_F(LessonFileTest, AFailingReadOfTheDirectoryIsAFailure) {
  write_lesson_file(named_file());
  OpenLessonFile opened;
  ASSERT_TRUE(open_lesson_file(opened));
  // Replaced only after the file is open, so that the lookup is what meets the error. The file
  // does hold "menu", and working reads would find it. TearDown puts the host calls back.
  host_file_calls.read = [](int, void*, std::size_t) -> ssize_t {
    errno = EIO;
    return -1;
  };
  EXPECT_EQ(find_member(lesson_file_reader(opened), "menu").result, Lookup::Failed);
  EXPECT_NE(LastDosError, 0);
  close_lesson_file(opened);
}

}  // namespace
