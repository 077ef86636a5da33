// Opcodes run in-process on small assembled members: evaluation and the
// conditional jump, the number format, the value tables and their cells,
// MEMB_COL and MEMB_ROW, the graph viewport's window record, the deal, the
// bad opcodes, and the drawing rulings against frames drawn by calling the
// primitives directly.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "lesson_run_fixture.h"
#include "lessons/interpreter.h"
#include "lessons/opcode_table.h"
#include "math/value_tables.h"
#include "screen/blocks.h"
#include "screen/lines.h"
#include "screen/text_writer.h"
#include "support/test_names.h"

namespace {

using namespace lesson_run;

// The ValueStack's depth each time lesson code stored a bookmark.
std::vector<int> DepthsAtBookmarks;
void record_depth(std::uint32_t) { DepthsAtBookmarks.push_back(StackTop); }

class OpcodeTest : public LessonRunTest {
 protected:
  // Runs `source` to its end; fails unless it ends normally.
  void run_lesson(const std::string& source, const std::string& keys = "") {
    start(source, keys);
    DepthsAtBookmarks.clear();
    lesson_hooks.save_bookmark = record_depth;
    ASSERT_EQ(run_member(), 0);
    EXPECT_TRUE(LispErrors.empty()) << LispErrors.front();
  }
};

// ---- evaluation and the conditional jump --------------------------------------------------

struct JumpCase {
  const char* form;
  bool jumps;
};
void PrintTo(const JumpCase& c, std::ostream* os) { *os << c.form; }

const JumpCase JumpCases[] = {
    {"NIL", true},
    {"(EQUAL 1 2)", true},
    {"(NULL x)", true},
    {"(EQUAL 1 1)", false},
    {"0", false},
    {"\"text\"", false},
    {"x", false},
};

class JumpTest : public OpcodeTest, public testing::WithParamInterface<JumpCase> {};

// The value is taken either way: the stack is as deep after the jump as
// before the evaluation.
TEST_P(JumpTest, JumpsOnNilOnlyAndTakesTheValue) {
  run_lesson(std::string("cursor-to 0 150\nbookmark\nevaluate ") + GetParam().form +
             "\njump-if-nil taken\nbookmark\nshow \"fell\"\nreturn\ntaken:\nbookmark\nshow \"jumped\"\nreturn\n");
  EXPECT_EQ(shows("jumped"), GetParam().jumps);
  EXPECT_EQ(shows("fell"), !GetParam().jumps);
  ASSERT_EQ(DepthsAtBookmarks.size(), 2u);
  EXPECT_EQ(DepthsAtBookmarks[0], DepthsAtBookmarks[1]);
}

INSTANTIATE_TEST_SUITE_P(Forms, JumpTest, testing::ValuesIn(JumpCases), NameFromPrintedCase());

// Below the run's own part of the stack there is nothing to take: it reads
// as NIL and the caller's values stay.
TEST_F(OpcodeTest, AJumpIfNilWithoutAnEvaluationReadsNil) {
  run_lesson("cursor-to 0 150\nbookmark\ncall sub\nbookmark\nreturn\nsub:\njump-if-nil nil\nreturn\nnil:\nshow \"nil\"\nreturn\n");
  EXPECT_TRUE(shows("nil"));
  ASSERT_EQ(DepthsAtBookmarks.size(), 2u);
  EXPECT_EQ(DepthsAtBookmarks[0], DepthsAtBookmarks[1]);
}

// A run's values that no jump took go with it.
TEST_F(OpcodeTest, ValuesLeftByACallGoWithIt) {
  run_lesson("bookmark\ncall sub sub\nbookmark\nreturn\nsub:\nevaluate 1\nevaluate 2\nreturn\n");
  ASSERT_EQ(DepthsAtBookmarks.size(), 2u);
  EXPECT_EQ(DepthsAtBookmarks[0], DepthsAtBookmarks[1]);
}

// ---- the number format and the value tables on screen ------------------------------------

struct FormatCase {
  int width, decimals;
  const char* value;
  const char* printed;
};
void PrintTo(const FormatCase& c, std::ostream* os) {
  *os << "width " << c.width << " decimals " << c.decimals << " of " << c.value;
}

const FormatCase FormatCases[] = {
    {4, 3, "1", "   1.000"},
    {6, 0, "2", "     2"},
    {6, -1, "2", "     2"},
    {2, 1, "{2.5}", " 2.5"},
    {1, 2, "-3", "-3.00"},
};

class FormatTest : public OpcodeTest, public testing::WithParamInterface<FormatCase> {};

// The first cell's text starts 2 pixels right of the column's rule, at the
// top of its row, 12 pixels below the headings' row.
TEST_P(FormatTest, PrintsTheCellWithTheFormat) {
  const FormatCase& c = GetParam();
  run_lesson("cursor-to 20 150\ntable-header 3 \"HEADING ONE\" \"HEADING TWO\" NIL\nnumber-width " +
             std::to_string(c.width) + "\nnumber-decimals " + std::to_string(c.decimals) + "\nstore-cell 1 1 1 " +
             c.value + "\nprint-column 1 1\nreturn\n");
  EXPECT_TRUE(text_at(frame(), c.printed, 22, 138, 3, 0));
}

INSTANTIATE_TEST_SUITE_P(Formats, FormatTest, testing::ValuesIn(FormatCases), NameFromPrintedCase());

TEST_F(OpcodeTest, TheNumberFormatStartsAsEightWideWithThreeDecimals) {
  run_lesson("return\n");
  EXPECT_STREQ(Interpreter.number_format.text, "%#8.3f");
}

// Values past row 14 and column 4 are read and dropped: the code after them
// runs.
TEST_F(OpcodeTest, StoresPastTheTableAreReadAndDropped) {
  std::string values;
  for (int v = 1; v <= 16; ++v) values += " " + std::to_string(v);
  run_lesson("store-column 2 3" + values + "\nstore-row 3 2 7 8 9 10 11 12\ncursor-to 0 150\nshow \"after\"\nreturn\n");
  for (int row = 1; row <= ValueTableRows; ++row) EXPECT_EQ(ValueTables[1][row - 1][2], static_cast<float>(row));
  const std::array<float, 4> stored = {7, 8, 9, 10};
  for (int column = 1; column <= ValueTableColumns; ++column) {
    EXPECT_EQ(ValueTables[2][1][column - 1], stored[static_cast<std::size_t>(column - 1)]);
  }
  EXPECT_TRUE(shows("after"));
}

TEST_F(OpcodeTest, AStoreOutsideTheTablesWritesNothing) {
  clear_value_tables();
  run_lesson("store-cell 6 1 1 5\nstore-cell 1 15 1 5\nstore-cell 1 1 5 5\nstore-cell 0 1 1 5\nstore-column 1 5 2 5 5\nreturn\n");
  for (const ValueTable& table : ValueTables) {
    for (const auto& row : table) {
      for (const float cell : row) EXPECT_EQ(cell, 0.0f);
    }
  }
}

// Rows print down their column, columns along their row; erasing takes the
// text away again; the cursor goes to a cell's corner.
TEST_F(OpcodeTest, PrintsErasesAndFindsTheCells) {
  run_lesson(
      "cursor-to 10 160\ntable-header 2 \"COLUMN ONE\" \"COLUMN TWO\" \"COLUMN 3\"\n"
      "number-width 2\nnumber-decimals 0\nstore-column 1 1 11 12\nstore-row 1 2 21 22 23\n"
      "print-column 1 1\nprint-row 1 2\nerase-cell 1 1\nto-cell 3 1\npen-to-cursor\nline-by 5 0\nreturn\n");
  const TableLayout& table = Interpreter.table;
  ASSERT_EQ(table.column_count, 3);
  ASSERT_EQ(table.row_count, 2);
  EXPECT_EQ(table.columns[0].x, 10);
  EXPECT_EQ(table.columns[0].top, 148);
  EXPECT_EQ(table.columns[1].x, 10 + table.columns[0].width);
  EXPECT_FALSE(text_at(frame(), "11", 12, 148, 3, 0));
  // Row 2 of column 1 is the row's first value, stored after the column's.
  EXPECT_TRUE(text_at(frame(), "21", 12, 138, 3, 0));
  EXPECT_TRUE(text_at(frame(), "22", table.columns[1].x + 2, 138, 3, 0));
  EXPECT_TRUE(text_at(frame(), "23", table.columns[2].x + 2, 138, 3, 0));
  // The cursor went to the corner where the cell's text starts.
  for (int x = table.columns[2].x + 2; x <= table.columns[2].x + 7; ++x) EXPECT_EQ(pixel(x, 148), 3) << x;
  EXPECT_EQ(pixel(table.columns[2].x + 8, 148), 0);
}

struct MembershipCase {
  const char* call;
  bool member;
};
void PrintTo(const MembershipCase& c, std::ostream* os) { *os << c.call; }

// Table 1 holds 0.1, 2 and 3 down column 2, and then 0.1 and 5 along row
// 3 (the 5 over the column's 3).
const MembershipCase MembershipCases[] = {
    {"(MEMB_COL {0.1} 1 2 3)", true},   {"(MEMB_COL 5 1 2 3)", true},     {"(MEMB_COL 5 1 2 2)", false},
    {"(MEMB_COL 5 1 2 20)", true},      {"(MEMB_COL 2 1 2 0)", false},    {"(MEMB_COL 3 1 2 14)", false},
    {"(MEMB_COL 2 6 2 3)", false},      {"(MEMB_COL 2 1 5 3)", false},    {"(MEMB_COL 2 1 0 3)", false},
    {"(MEMB_COL 2 x 2 3)", false},      {"(MEMB_ROW {0.1} 1 3 4)", true}, {"(MEMB_ROW 5 1 3 1)", false},
    {"(MEMB_ROW 5 1 3 2)", true},       {"(MEMB_ROW 5 1 15 2)", false},   {"(MEMB_ROW 5 1 3 9)", true},
};

class MembershipTest : public OpcodeTest, public testing::WithParamInterface<MembershipCase> {};

// 0.1 stored in single precision is found again.
TEST_P(MembershipTest, FindsTheValueInTheLine) {
  run_lesson(std::string("store-column 1 2 {0.1} 2 3\nstore-row 1 3 {0.1} 5\ncursor-to 0 150\nevaluate ") +
             GetParam().call + "\njump-if-nil absent\nshow \"found\"\nreturn\nabsent:\nshow \"absent\"\nreturn\n");
  EXPECT_EQ(shows("found"), GetParam().member);
  EXPECT_EQ(shows("absent"), !GetParam().member);
}

INSTANTIATE_TEST_SUITE_P(Lines, MembershipTest, testing::ValuesIn(MembershipCases), NameFromPrintedCase());

// ---- the graph viewport --------------------------------------------------------------------

// A second entry saves nothing, so leaving gives back the window as it was
// before the first; clearing inside gives it back too.
TEST_F(OpcodeTest, TheViewportIsLeftToTheWindowBeforeIt) {
  for (const char* leaving : {"leave-viewport", "fill-area", "clear-screen"}) {
    run_lesson(std::string("graph-viewport 50 150 150 50\nenter-viewport\nenter-viewport\n") + leaving + "\nreturn\n");
    EXPECT_FALSE(Interpreter.in_graph_viewport) << leaving;
    const ScreenRect clip = get_clip(MainWindow.context);
    EXPECT_EQ(clip.left, 0) << leaving;
    EXPECT_EQ(clip.top, 199) << leaving;
    EXPECT_EQ(clip.right, 319) << leaving;
    EXPECT_EQ(clip.bottom, 12) << leaving;
  }
}

TEST_F(OpcodeTest, InsideTheViewportTheWindowIsClippedToIt) {
  run_lesson("graph-viewport 150 50 50 150\nenter-viewport\nreturn\n");
  EXPECT_TRUE(Interpreter.in_graph_viewport);
  const ScreenRect clip = get_clip(MainWindow.context);
  EXPECT_EQ(clip.left, 50);
  EXPECT_EQ(clip.top, 150);
  EXPECT_EQ(clip.right, 150);
  EXPECT_EQ(clip.bottom, 50);
}

// Limits in either order come in order; limits that are not finite leave
// the range as it was; a tick gap below 1 is 1.
TEST_F(OpcodeTest, TheRangeIsOrderedAndFinite) {
  run_lesson("graph-range 5 8 -5 -8\ntick-gap 0\nreturn\n");
  EXPECT_EQ(LessonGraphState.xmin, -5);
  EXPECT_EQ(LessonGraphState.xmax, 5);
  EXPECT_EQ(LessonGraphState.ymin, -8);
  EXPECT_EQ(LessonGraphState.ymax, 8);
  EXPECT_EQ(LessonGraphState.tick_gap, 1);
  run_lesson("graph-range 1 2 3 4\ngraph-range {1/0} 0 1 1\nreturn\n");
  EXPECT_EQ(LessonGraphState.xmin, 1);
  EXPECT_EQ(LessonGraphState.xmax, 3);
}

// ---- the deal ---------------------------------------------------------------------------

// The entries of table `t`.
std::vector<int> table_entries(int t) {
  const EntryTable& table = EntryTables[static_cast<std::size_t>(t)];
  return {table.entries.begin(), table.entries.begin() + table.count};
}

struct DealCase {
  int entries, k;
};
void PrintTo(const DealCase& c, std::ostream* os) { *os << c.entries << " entries, k " << c.k; }
const DealCase DealCases[] = {{5, 2}, {5, 0}, {5, -3}, {5, 5}, {5, 9}, {0, 2}, {1, 1}, {39, 20}};

class DealTest : public OpcodeTest, public testing::WithParamInterface<DealCase> {};

// b and c together are a permutation of a; b has min(k, count) entries.
TEST_P(DealTest, DealsEveryEntryOnce) {
  const DealCase& c = GetParam();
  std::string entries = "entries 4";
  for (int i = 1; i <= c.entries; ++i) entries += " " + std::to_string(100 + i);
  run_lesson(entries + "\ndeal 4 5 6 " + std::to_string(c.k) + "\nreturn\n");
  std::vector<int> dealt = table_entries(5);
  EXPECT_EQ(static_cast<int>(dealt.size()), std::clamp(c.k, 0, c.entries));
  const std::vector<int> rest = table_entries(6);
  dealt.insert(dealt.end(), rest.begin(), rest.end());
  std::vector<int> original = table_entries(4);
  std::sort(dealt.begin(), dealt.end());
  EXPECT_EQ(dealt, original);
}

INSTANTIATE_TEST_SUITE_P(Deals, DealTest, testing::ValuesIn(DealCases), NameFromPrintedCase());

// One seed deals the same order again; over a few hundred seeds every order
// of three entries comes up.
TEST_F(OpcodeTest, TheDealDependsOnTheSeedAlone) {
  const CodeBytes code = assembled("entries 1 1 2 3\ndeal 1 2 3 3\nreturn\n");
  std::map<std::vector<int>, int> orders;
  for (std::uint32_t seed = 1; seed <= 200; ++seed) {
    start_system(code, "", seed);
    ASSERT_EQ(run_member(), 0);
    const std::vector<int> order = table_entries(2);
    start_system(code, "", seed);
    ASSERT_EQ(run_member(), 0);
    EXPECT_EQ(table_entries(2), order) << seed;
    ++orders[order];
  }
  EXPECT_EQ(orders.size(), 6u);
}

// ---- bad code ---------------------------------------------------------------------------

class BadOpcodeTest : public OpcodeTest, public testing::WithParamInterface<int> {};

TEST_P(BadOpcodeTest, UnwindsWith106) {
  start_system({static_cast<std::uint8_t>(GetParam()), 0x6A});
  EXPECT_EQ(run_member(), 106);
}

INSTANTIATE_TEST_SUITE_P(Opcodes, BadOpcodeTest,
                         testing::Values(0, 8, 10, 18, 20, 22, 32, 47, 63, 68, 77, 78, 96, 98, 101, 111, 123, 135,
                                         141, 200, 255),
                         [](const testing::TestParamInfo<int>& info) { return "opcode_" + std::to_string(info.param); });

// Every opcode the table names runs (but those that wait or leave), and the
// bad ones are exactly those it does not name.
TEST(OpcodeTable, NamesExactlyTheGoodOpcodes) {
  const std::set<int> bad = {0, 8, 10, 18, 20, 22, 32, 47, 63, 68, 77, 78, 96, 98, 101, 111, 123, 135};
  for (int opcode = 0; opcode < OpcodeLimit; ++opcode) {
    EXPECT_EQ(valid_opcode(opcode), !bad.count(opcode)) << opcode;
    if (valid_opcode(opcode)) {
      EXPECT_EQ(opcode_named(Opcodes[static_cast<std::size_t>(opcode)].mnemonic), opcode);
    }
  }
  EXPECT_FALSE(valid_opcode(OpcodeLimit));
  EXPECT_EQ(opcode_named("no-such"), -1);
}

// A page sequence of `pages` pages at the member's return, the pages at
// level `depth` of the tree (the outermost group is level 1).
std::vector<std::uint8_t> page_tree_of(int pages, int depth) {
  std::vector<std::uint8_t> tree = {0x88};
  for (int level = 2; level < depth; ++level) tree.insert(tree.end(), {0x4C, 0x01});
  tree.insert(tree.end(), {0x4C, static_cast<std::uint8_t>(pages)});
  const std::size_t end = tree.size() + 3 * static_cast<std::size_t>(pages);
  for (int page = 0; page < pages; ++page) {
    tree.insert(tree.end(), {0x52, static_cast<std::uint8_t>(end), static_cast<std::uint8_t>(end >> 8)});
  }
  tree.insert(tree.end(), {0x6A, 0x6A});
  return tree;
}

struct CutCase {
  const char* name;
  std::vector<std::uint8_t> code;
  int unwind;
};
void PrintTo(const CutCase& c, std::ostream* os) { *os << c.name; }

// Bytes at or past the member's length are never taken: an opcode, a byte
// or word operand, a page tree or a picture there is 106, an expression
// 105. So are the limits of tables and page trees.
const CutCase CutCases[] = {
    {"no return", {0x15}, 106},
    {"a jump past the end", {0x3B, 0x05, 0x00}, 106},
    {"a word operand cut short", {0x3B, 0x01}, 106},
    {"a byte operand missing", {0x84}, 106},
    {"a form missing", {0x84, 0x01}, 105},
    {"an expression cut short", {0x40, 0xBA}, 105},
    {"a picture longer than the member", {0x1D, 0x00, 0x05, 0x26, 0x51}, 106},
    {"a page tree cut short", {0x88, 0x4C, 0x01}, 106},
    {"a page tree byte other than R and L", {0x88, 0x4C, 0x01, 0x41}, 106},
    {"128 pages", page_tree_of(128, 1), 106},
    {"pages 17 levels deep", page_tree_of(1, 17), 106},
    {"127 pages 16 levels deep", page_tree_of(127, 16), 0},
    {"an entry table above 41", {0x21, 0x2A}, 106},
    {"more than 39 entries", {0x19, 0x01, 0x28}, 106},
    {"a deal into table 42", {0x47, 0x01, 0x02, 0x2A, 0xEB}, 106},
    {"a problem table above 41", {0x7D, 0x2A}, 106},
};

class CutCodeTest : public OpcodeTest, public testing::WithParamInterface<CutCase> {};

TEST_P(CutCodeTest, NeverReadsPastTheMember) {
  start_system(GetParam().code);
  // What lies after the member would run on into valid code.
  std::fill(LessonSegment.begin() + LessonLength, LessonSegment.end(), 0x6A);
  EXPECT_EQ(run_member(), GetParam().unwind);
}

INSTANTIATE_TEST_SUITE_P(Members, CutCodeTest, testing::ValuesIn(CutCases), NameFromPrintedCase());

// ---- the drawing rulings against the primitives ----------------------------------------

struct DrawingCase {
  const char* name;
  const char* source;
  void (*draw)(GraphicsContext& context);
};
void PrintTo(const DrawingCase& c, std::ostream* os) { *os << c.name; }

const DrawingCase DrawingCases[] = {
    {"arc", "arc 160 100 40 30 20 10 250\nreturn\n",
     [](GraphicsContext& c) { draw_arc(c, 160, 100, 40, 30, 20, 10, 250); }},
    {"line style", "line-style 4\nline 10 20 200 120\nreturn\n",
     [](GraphicsContext& c) {
       set_line_style(c, 4);
       draw_line(c, 10, 20, 200, 120);
     }},
    {"line width", "line-width 3\nline 10 20 200 60\nreturn\n",
     [](GraphicsContext& c) {
       set_line_width(c, 3);
       draw_line(c, 10, 20, 200, 60);
     }},
    {"number at a pixel", "number-at 30 100 -123\nreturn\n",
     [](GraphicsContext& c) {
       move_cursor(c, 30, 100);
       write_string(c, "-123");
     }},
    {"move block", "fill-rect 20 100 60 60\nink 2\nmove-block 20 100 41 41 15 -10\nreturn\n",
     [](GraphicsContext& c) {
       GraphicsContext fill = c;
       set_background(fill, 3);
       clear_rectangle(fill, 20, 100, 60, 60);
       move_block(20, 100, 41, 41, 15, -10);
       set_background(fill, 2);
       clear_rectangle(fill, 20, 100, 34, 60);
       clear_rectangle(fill, 35, 100, 60, 91);
     }},
    {"slide block", "fill-rect 20 100 60 60\nslide-block 20 100 60 60 30 10 0 7 7\nreturn\n",
     [](GraphicsContext& c) {
       GraphicsContext fill = c;
       set_background(fill, 3);
       clear_rectangle(fill, 20, 100, 60, 60);
       slide_block({20, 100, 60, 60}, 30, 10, get_clip(c), 0);
     }},
};

class DrawingTest : public OpcodeTest, public testing::WithParamInterface<DrawingCase> {};

TEST_P(DrawingTest, DrawsAsThePrimitivesDraw) {
  run_lesson(GetParam().source);
  const std::array<std::uint8_t, CgaMemorySize> drawn = CgaMemory;
  CgaMemory.fill(0);
  reset_windows();
  GetParam().draw(MainWindow.context);
  EXPECT_TRUE(std::equal(drawn.begin(), drawn.end(), CgaMemory.begin()));
  EXPECT_NE(std::count(drawn.begin(), drawn.end(), 0), static_cast<long>(drawn.size()));
}

INSTANTIATE_TEST_SUITE_P(Rulings, DrawingTest, testing::ValuesIn(DrawingCases), NameFromPrintedCase());

// A real operand that is not finite draws nothing.
TEST_F(OpcodeTest, ANumberAtAPointThatIsNotFiniteDrawsNothing) {
  run_lesson("graph-viewport 0 199 319 12\nenter-viewport\nnumber-at {1/0} 1 5\nreturn\n");
  EXPECT_EQ(std::count(CgaMemory.begin(), CgaMemory.end(), 0), static_cast<long>(CgaMemory.size()));
}

}  // namespace
