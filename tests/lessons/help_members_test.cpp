// Help members: both help limits at 5000 and 5001, the lesson's first bytes
// kept aside and put back, and LessonSegment byte for byte as it was after
// every refusal, a stream that runs out halfway included.
#include "lessons/help_members.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "lesson_file_fixture.h"
#include "lessons/load_areas.h"
#include "support/test_names.h"

namespace {

using namespace lesson_file_test;

// A lesson in the segment: every byte different from its neighbours.
void fill_lesson() {
  for (std::size_t i = 0; i < LessonSegment.size(); ++i) LessonSegment[i] = static_cast<std::uint8_t>(i * 7 + i / 251);
}
bool lesson_untouched() {
  for (std::size_t i = 0; i < LessonSegment.size(); ++i) {
    if (LessonSegment[i] != static_cast<std::uint8_t>(i * 7 + i / 251)) return false;
  }
  return true;
}

// N = `length` copies of 'A' from a one-leaf tree, in a member of `size`
// bytes (what follows N is never read).
Bytes one_leaf_page(int length, int size) {
  Bytes page(static_cast<std::size_t>(size), 0xEE);
  page[0] = static_cast<std::uint8_t>(length);
  page[1] = static_cast<std::uint8_t>(length >> 8);
  return page;
}

Bytes help_file(const Bytes& tree, const Bytes& page) { return lesson_file({{"huffman", tree}, {"help0", page}}); }

struct HelpCase {
  const char* name;
  std::function<Bytes()> file;  // nullptr: no file
  bool loads;
  int decoded;  // the page's length when it loads
};

void PrintTo(const HelpCase& c, std::ostream* os) { *os << c.name; }

const HelpCase HelpCases[] = {
    {"5000 bytes decoded", [] { return help_file(leaf('A'), one_leaf_page(5000, 2)); }, true, 5000},
    {"5000 bytes compressed", [] { return help_file(leaf('A'), one_leaf_page(3, 5000)); }, true, 3},
    {"5001 bytes decoded", [] { return help_file(leaf('A'), one_leaf_page(5001, 2)); }, false, 0},
    {"5001 bytes compressed", [] { return help_file(leaf('A'), one_leaf_page(3, 5001)); }, false, 0},
    // 5000 codes asked of a stream holding a few: the decoder has written
    // into the lesson when it stops.
    {"a stream that runs out halfway", [] { return help_file(AbcTree, {0x88, 0x13, 0x4C, 0x00, 0xFF}); }, false, 0},
    {"N = 0", [] { return help_file(AbcTree, {0, 0, 0x4C}); }, false, 0},
    {"no lesson data file", nullptr, false, 0},
    {"no huffman", [] { return lesson_file({{"help0", one_leaf_page(3, 2)}}); }, false, 0},
    {"no such page", [] { return lesson_file({{"huffman", leaf('A')}, {"help1", one_leaf_page(3, 2)}}); }, false, 0},
    {"a damaged tree", [] { return help_file(tree_of({node(1, 5), leaf('A')}), {2, 0, 0xFF}); }, false, 0},
    {"a directory past the end", [] { return Bytes{'V', 'L', 1, 0, 0xFF, 0xFF, 0xF0, 0xFF, 0, 0, 0x30, 0}; }, false, 0},
};

class HelpMemberTest : public LessonFileTest, public testing::WithParamInterface<HelpCase> {
 protected:
  void SetUp() override {
    LessonFileTest::SetUp();
    fill_lesson();
    LessonLength = LessonSegmentSize;
  }
};

TEST_P(HelpMemberTest, LoadsWithinTheLimitsOrLeavesTheLessonAlone) {
  const HelpCase& c = GetParam();
  if (c.file) write_lesson_file(c.file());
  ASSERT_EQ(load_help_member("HELP0"), c.loads);
  expect_closed();
  if (!c.loads) {
    EXPECT_TRUE(lesson_untouched());
    return;
  }
  EXPECT_EQ(std::string(LessonSegment.begin(), LessonSegment.begin() + c.decoded), std::string(c.decoded, 'A'));
  EXPECT_EQ(LessonLength, c.decoded);
  // The lesson's first bytes and its length wait aside until the page has
  // run.
  restore_kept_lesson();
  EXPECT_TRUE(lesson_untouched());
  EXPECT_EQ(LessonLength, LessonSegmentSize);
}

INSTANTIATE_TEST_SUITE_P(Pages, HelpMemberTest, testing::ValuesIn(HelpCases),
                         NameFromPrintedCase());

// A page that raises a window composes off-screen in WindowBuffer: the
// kept lesson must not be there.
TEST_F(LessonFileTest, TheKeptLessonSurvivesACompositionInWindowBuffer) {
  fill_lesson();
  write_lesson_file(help_file(leaf('A'), one_leaf_page(10, 2)));
  ASSERT_TRUE(load_help_member("help0"));
  // Beyond the page the lesson is as it was.
  EXPECT_EQ(LessonSegment[10], static_cast<std::uint8_t>(70));
  WindowBuffer.fill(0xC3);
  restore_kept_lesson();
  EXPECT_TRUE(lesson_untouched());
}

}  // namespace
