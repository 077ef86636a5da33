// load_and_run_member in-process over a lesson data file of its own: the
// member loaded once and started again without a load (its name compared
// as the directory lookup compares), the state every start puts back, a
// value thrown to SKIP ending the member, and the failure numbers with the
// loading notice closed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "author/huffman_code.h"
#include "author/lesson_file_writer.h"
#include "calc/lesson_variables.h"
#include "driver/file_layer.h"
#include "driver/message_box.h"
#include "lesson_run_fixture.h"
#include "lessons/menus.h"
#include "lisp/identifiers.h"
#include "math/value_tables.h"
#include "support/test_names.h"

namespace {

using namespace lesson_run;

int Opens = 0;
int counting_open(const char* name, int mode) {
  ++Opens;
  return file_open(name, mode);
}

class MemberStartTest : public LessonRunTest {
 protected:
  // The lesson data file goes into a fresh folder of the test's own.
  void SetUp() override { make_folder(); }

  // A lesson data file of the members' sources (raw members as given),
  // set up as the system's lesson data file.
  void start_with_file(const std::map<std::string, std::string>& sources,
                       const std::map<std::string, std::vector<std::uint8_t>>& raw = {}) {
    std::vector<std::pair<std::string, CodeBytes>> members;
    ByteCounts counts{};
    for (const auto& [name, source] : sources) {
      members.emplace_back(name, assembled(source));
      count_bytes(members.back().second, counts);
    }
    const HuffmanCode code = build_huffman_code(counts);
    std::vector<BuiltMember> built = {{"huffman", code.tree}};
    for (const auto& [name, bytes] : members) built.push_back({name, compress_member(code, bytes)});
    for (const auto& [name, bytes] : raw) built.push_back({name, bytes});
    const std::vector<std::uint8_t> file = lay_out_lesson_file(built);
    path = folder + "/COURSE.DAT";
    FILE* out = std::fopen(path.c_str(), "wb");
    ASSERT_NE(out, nullptr);
    std::fwrite(file.data(), 1, file.size(), out);
    std::fclose(out);
    start_system({});
    CurrentMemberName.fill('\0');
    set_lesson_file_name(path);
    callouts.file_open = counting_open;
    Opens = 0;
  }

  // Starts `name`; answers the unwind's number, or 0.
  static int start_member(const char* name) {
    try {
      load_and_run_member(name);
    } catch (const FatalUnwind& unwind) {
      return unwind.value;
    }
    return 0;
  }

  std::string path;
};

TEST_F(MemberStartTest, LoadsTheMemberOnceAndStartsItAgainWithoutALoad) {
  start_with_file({{"menu", "cursor-to 0 150\nshow \"MENU RAN\"\nreturn\n"}, {"other", "return\n"}});
  EXPECT_EQ(start_member("menu"), 0);
  EXPECT_TRUE(shows("MENU RAN"));
  EXPECT_STREQ(CurrentMemberName.data(), "menu");
  EXPECT_GT(Opens, 0);
  EXPECT_FALSE(please_wait_open());
  // "menu" and "MENU" are one member: no file is opened again.
  const int opened = Opens;
  CgaMemory.fill(0);
  EXPECT_EQ(start_member("MENU"), 0);
  EXPECT_EQ(Opens, opened);
  EXPECT_TRUE(shows("MENU RAN"));
  // Another name is loaded.
  EXPECT_EQ(start_member("other"), 0);
  EXPECT_GT(Opens, opened);
  EXPECT_STREQ(CurrentMemberName.data(), "other");
}

// Everything the start puts back, spoiled first.
TEST_F(MemberStartTest, EveryStartPutsTheStateBack) {
  start_with_file({{"lesson", "return\n"}});
  EntryTables[3].count = 9;
  set_number_format(9, 1);
  Interpreter.answer_rules = 77;
  LessonGraphState.tick_gap = 99;
  set_graph_limits(LessonGraphState, 0, 1, 0, 1);
  MenuItems.count = 4;
  KeyGuideMask = {0xFFFF, 0xFFFF};
  DeferRunning = true;
  open_window(PopupWindow);
  assign_lesson_variable_value(id::FLAG2, small_int(7));
  ASSERT_EQ(start_member("lesson"), 0);
  for (const EntryTable& table : EntryTables) EXPECT_EQ(table.count, 0);
  EXPECT_STREQ(Interpreter.number_format.text, "%#8.3f");
  EXPECT_EQ(Interpreter.answer_rules, 0);
  EXPECT_EQ(LessonGraphState.tick_gap, DefaultTickGap);
  EXPECT_EQ(LessonGraphState.xmin, -10);
  EXPECT_EQ(LessonGraphState.top, 199);
  EXPECT_EQ(LessonGraphState.bottom, 190);
  EXPECT_EQ(MenuItems.count, 0);
  EXPECT_EQ(KeyGuideMask, (KeyMask{0x0500, 0x0800}));
  EXPECT_FALSE(DeferRunning);
  EXPECT_FALSE(PopupWindow.open);
  for (LispValue flag : {id::FLAG1, id::FLAG2, id::FLAG3}) {
    LPUSH(flag);
    GET_ALGREAD();
    EXPECT_EQ(LPOP(), small_int(0));
  }
}

// A value thrown to SKIP ends the member as its return would.
TEST_F(MemberStartTest, AThrowToSkipEndsTheMember) {
  start_with_file({{"lesson", "end-problems\n"}});
  EXPECT_EQ(start_member("lesson"), 0);
}

struct StartFailure {
  const char* name;
  bool file;     // the lesson data file is there
  const char* member;
  int number;
};
void PrintTo(const StartFailure& f, std::ostream* os) { *os << f.name; }

const StartFailure StartFailures[] = {
    {"a member not in the directory", true, "nothere", 110},
    {"a member the loader refuses (N = 0)", true, "empty", 11},
    {"a member whose bits run out", true, "short", 11},
    {"no lesson data file", false, "lesson", 2},
};

class StartFailureTest : public MemberStartTest, public testing::WithParamInterface<StartFailure> {};

TEST_P(StartFailureTest, UnwindsWithItsNumberAndTheNoticeClosed) {
  // A tree of many leaves, so that 40 bytes need more bits than 8.
  start_with_file({{"lesson", "cursor-to 0 150\nshow \"MANY BYTES\"\nreturn\n"}},
                  {{"empty", {0, 0, 0x4C}}, {"short", {40, 0, 0x01}}});
  if (!GetParam().file) {
    ASSERT_EQ(std::remove(path.c_str()), 0);
  }
  EXPECT_EQ(start_member(GetParam().member), GetParam().number);
  EXPECT_FALSE(please_wait_open());
  EXPECT_EQ(LessonLength, 0);
}

INSTANTIATE_TEST_SUITE_P(Failures, StartFailureTest, testing::ValuesIn(StartFailures), NameFromPrintedCase());

}  // namespace
