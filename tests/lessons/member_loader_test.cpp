// The loader of compressed members through the file layer: the number each
// failure hands back (LastDosError, 110, or 11 for damage), the limits of
// the two areas, and the file closed after every load.
#include "lessons/member_loader.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <ostream>
#include <string>

#include "lesson_file_fixture.h"
#include "lessons/load_areas.h"
#include "platform/dos_files.h"
#include "support/test_names.h"

namespace {

using namespace lesson_file_test;

// A file of the small tree and one member "menu".
Bytes with_menu(const Bytes& menu, const Bytes& tree = AbcTree) {
  return lesson_file({{"huffman", tree}, {"menu", menu}});
}

// A file whose member "menu" has the directory entry given.
Bytes with_menu_entry(std::uint32_t offset, std::uint32_t size) {
  Bytes file = lesson_file({{"huffman", AbcTree}, {"menu", Abac}});
  const Bytes entry = directory_entry_bytes("menu", offset, size);
  std::copy(entry.begin(), entry.end(), file.begin() + 12 + 16);
  return file;
}

// A tree of exactly 525 nodes: A 0, B 1, and leaves nobody reaches.
Bytes widest_tree() {
  Bytes tree = tree_of({node(1, 2), leaf('A'), leaf('B')});
  while (tree.size() < TreeAreaSize) append(tree, leaf('z'));
  return tree;
}

// A one-leaf tree's member of exactly the member area's size: N, then
// bytes that are never read.
Bytes widest_member() {
  Bytes member(MemberAreaSize, 0x5A);
  member[0] = 0xFF;
  member[1] = 0xFF;
  return member;
}

struct LoadCase {
  const char* name;
  std::function<Bytes()> file;  // nullptr: no file at all
  int number;                   // what the loader hands back
  std::string decoded;          // its first bytes on success
};

void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.name; }

const LoadCase LoadCases[] = {
    {"a good member", [] { return with_menu(Abac); }, 0, "ABAC"},
    {"the widest tree", [] { return with_menu({2, 0, 0x40}, widest_tree()); }, 0, "AB"},
    {"the widest member", [] { return with_menu(widest_member(), leaf('M')); }, 0, "MMMM"},
    {"no lesson data file", nullptr, dos_error::FileNotFound, ""},
    {"no huffman", [] { return lesson_file({{"menu", Abac}}); }, MemberMissingNumber, ""},
    {"no such member", [] { return lesson_file({{"huffman", AbcTree}, {"other", Abac}}); }, MemberMissingNumber, ""},
    {"a directory past the end", [] { return Bytes{'V', 'L', 1, 0, 0, 0, 99, 0, 0, 0, 16, 0}; }, MemberMissingNumber, ""},
    {"a tree above its area", [] { return with_menu(Abac, widest_tree() + Bytes{0, 0, 0, 'y'}); }, InvalidDataNumber,
     ""},
    {"a tree without a whole root", [] { return with_menu(Abac, Bytes{0, 1, 0}); }, InvalidDataNumber, ""},
    {"a member above its area", [] { return with_menu(widest_member() + Bytes{0}, leaf('M')); }, InvalidDataNumber, ""},
    {"a member of one byte", [] { return with_menu({4}); }, InvalidDataNumber, ""},
    {"an empty member", [] { return with_menu({}); }, InvalidDataNumber, ""},
    {"N = 0", [] { return with_menu({0, 0, 0x4C}); }, InvalidDataNumber, ""},
    {"bits that run out", [] { return with_menu({9, 0, 0x4C}); }, InvalidDataNumber, ""},
    {"a child outside the tree", [] { return with_menu(Abac, tree_of({node(1, 7), leaf('A')})); }, InvalidDataNumber,
     ""},
    {"a member cut by the end of the file", [] { return with_menu_entry(12 + 48 + 20, 40); }, InvalidDataNumber, ""},
    {"a member past the end of the file", [] { return with_menu_entry(5000, 3); }, InvalidDataNumber, ""},
    {"a member at 2 to the 31st", [] { return with_menu_entry(0x80000000u, 3); }, InvalidDataNumber, ""},
    {"a member at FFFFFFFF", [] { return with_menu_entry(0xFFFFFFFFu, 3); }, InvalidDataNumber, ""},
};

class LoadMemberTest : public LessonFileTest, public testing::WithParamInterface<LoadCase> {};

TEST_P(LoadMemberTest, HandsBackItsNumber) {
  const LoadCase& c = GetParam();
  if (c.file) write_lesson_file(c.file());
  LessonSegment.fill(0);
  EXPECT_EQ(load_compressed_member("menu", LessonSegment), c.number);
  expect_closed();
  if (c.number == 0) {
    EXPECT_EQ(std::string(LessonSegment.begin(), LessonSegment.begin() + c.decoded.size()), c.decoded);
  }
}

INSTANTIATE_TEST_SUITE_P(Loads, LoadMemberTest, testing::ValuesIn(LoadCases),
                         NameFromPrintedCase());

TEST_F(LessonFileTest, AFailingReadHandsBackLastDosError) {
  write_lesson_file(with_menu(Abac));
  host_file_calls.read = [](int, void*, std::size_t) -> ssize_t {
    errno = EIO;
    return -1;
  };
  EXPECT_EQ(load_compressed_member("menu", LessonSegment), dos_error_for_errno(EIO));
  EXPECT_NE(dos_error_for_errno(EIO), 0);
  expect_closed();
}

TEST_F(LessonFileTest, ADestinationTooSmallIsDamage) {
  write_lesson_file(with_menu(Abac));
  std::array<std::uint8_t, 3> small{};
  EXPECT_EQ(load_compressed_member("menu", small), InvalidDataNumber);
  expect_closed();
}

TEST_F(LessonFileTest, TheMemberIsDecodedWithTheTreeLoadedBeforeIt) {
  // The loader's two reads land where the decoder looks for them.
  write_lesson_file(with_menu(Abac));
  ASSERT_EQ(load_compressed_member("MENU", LessonSegment), 0);
  EXPECT_TRUE(std::equal(AbcTree.begin(), AbcTree.end(), WindowBuffer.begin() + TreeAreaStart));
  EXPECT_TRUE(std::equal(Abac.begin(), Abac.end(), WindowBuffer.begin() + MemberAreaStart));
}

// The outcomes of the loading steps over bytes in memory, which the
// authoring tool reports in words.
TEST(LoadOutcomes, NameTheDamageAndItsFigures) {
  struct Case {
    const char* name;
    Bytes file;
    LoadFault fault;
    bool in_tree;
    int value, bound;
  };
  const Case cases[] = {
      {"cut short", with_menu_entry(12 + 48 + 20, 40), LoadFault::CutShort, false, 3, 40},
      {"too large", with_menu(widest_member() + Bytes{0}, leaf('M')), LoadFault::TooLarge, false, MemberAreaSize + 1,
       MemberAreaSize},
      {"tree too small", with_menu(Abac, Bytes{0, 1}), LoadFault::TooSmall, true, 2, 4},
      {"bits run out", with_menu({9, 0, 0x4C}), LoadFault::BitsRunOut, false, 6, 9},
      {"child outside", with_menu(Abac, tree_of({node(1, 7), leaf('A')})), LoadFault::ChildOutside, true, 7, 2},
      {"no huffman", lesson_file({{"menu", Abac}}), LoadFault::NotFound, true, 0, 0},
  };
  for (const Case& c : cases) {
    MemoryArchive archive{c.file};
    const LoadOutcome outcome = load_compressed_from(memory_archive_reader(archive), "menu", LessonSegment);
    EXPECT_EQ(outcome.fault, c.fault) << c.name;
    EXPECT_EQ(outcome.in_tree, c.in_tree) << c.name;
    if (c.fault == LoadFault::NotFound) continue;
    EXPECT_EQ(outcome.value, c.value) << c.name;
    EXPECT_EQ(outcome.bound, c.bound) << c.name;
  }
}

}  // namespace
