// The picture compiler: source lines and their bytes at the edges of each
// pair form, every command, joining, and each error at its position.
#include "author/picture_source.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "lessons/lesson_file_fixture.h"
#include "support/test_names.h"

namespace {

using lesson_file_test::Bytes;

// The source may hold several lines; the bytes are the whole list they compile to.
struct SourceCase {
  const char* source;
  Bytes bytes;
};

// GoogleTest finds this overload through the type's namespace and prints the source with it
// instead of the struct's raw bytes.
void PrintTo(const SourceCase& c, std::ostream* os) { *os << c.source; }

// A one-byte pair is 0x40 plus three bits of x and three of y: (3,-4) gives 0x40 + 0x18 + 4 =
// 0x5C. The longer forms start with the bits 10 or 11 and hold 7 or 11 bits a part, x first: (4,0)
// is 0x82 0x00 and (64,0) is 0xC2 0x00 0x00. A colour byte has the map's index from bit 4 and the
// mode from bit 2. Magenta has index 1 and xor is 3, so the byte is 0x10 + 0x0C = 0x1C.
const SourceCase SourceCases[] = {
    // One byte within -4..3, two within -64..63, three within -1024..1023.
    {"dot (3,-4)", {0x26, 0x5C}},
    {"dot (-4,3)", {0x26, 0x63}},
    {"dot (4,0)", {0x26, 0x82, 0x00}},
    {"dot (-5,0)", {0x26, 0xBD, 0x80}},
    {"dot (0,4)", {0x26, 0x80, 0x04}},
    {"dot (63,-64)", {0x26, 0x9F, 0xC0}},
    {"dot (-64,63)", {0x26, 0xA0, 0x3F}},
    {"dot (64,0)", {0x26, 0xC2, 0x00, 0x00}},
    {"dot (-65,0)", {0x26, 0xFD, 0xF8, 0x00}},
    {"dot (1023,-1024)", {0x26, 0xDF, 0xFC, 0x00}},
    {"dot (-1024,1023)", {0x26, 0xE0, 0x03, 0xFF}},
    {"dot (1,1) (2,2)", {0x26, 0x49, 0x49}},
    {"flood (1,1) (2,2)", {0x38, 0x49, 0x49}},
    // Colours: the packed byte holds the colour map's index and the mode.
    {"colour cyan", {0x2E, 0x20}},
    {"color magenta xor", {0x2E, 0x1C}},
    {"colour 3 transparent", {0x2E, 0x34}},
    {"COLOUR White Replace", {0x2E, 0x30}},
    {"colour black", {0x2E, 0x00}},
    {"background cyan", {0x24, 0x01}},
    {"background 2", {0x24, 0x02}},
    {"clear cyan", {0x25, 0x02}},
    {"clear black", {0x25, 0x00}},
    {"clear white", {0x25, 0x03}},
    {"style 7", {0x31, 0x07}},
    {"width 63", {0x35, 0x3F}},
    {"width 0", {0x35, 0x00}},
    {"block (0,0) (3,3)", {0x2A, 0x40, 0x5B}},
    {"rect (1,1) (0,0)", {0x30, 0x49, 0x7F}},
    {"circle (0,0) 4095", {0x2F, 0x40, 0x3F, 0x3F}},
    {"circle (0,0) 64", {0x2F, 0x40, 0x01, 0x00}},
    {"arc (10,10) 30 20 from 0 to 90", {0x2C, 0x85, 0x0A, 0x8F, 0x14, 0x00, 0x00, 0xC0, 0x00, 0x5A}},
    {"arc (0,0) 1 1 turn 45 from -10 to 10", {0x2C, 0x40, 0x49, 0x00, 0x2D, 0xBB, 0x0A}},
    {"line (1,1) (2,2) (2,0)", {0x39, 0x49, 0x49, 0x46}},
    {"move (5,5)", {0x39, 0x82, 0x85}},
    {"text (1,1) \"A\"", {0x0F, 0x49, 'A', 0}},
    {"text (0,0) \"\u03C0\u221A\u00B7\u2264\u2265\u2260\"", {0x0F, 0x40, 0x10, 0x12, 0x18, 0x1B, 0x1D, 0x1F, 0}},
    {"text (0,0) \"a\\nb\\\\\\\"\\x7f\\xFF\"", {0x0F, 0x40, 'a', 0x0D, 'b', '\\', '"', 0x7F, 0xFF, 0}},
    {"text (0,0) \"# not a comment\"", {0x0F, 0x40, '#', ' ', 'n', 'o', 't', ' ', 'a', ' ', 'c', 'o', 'm', 'm', 'e',
                                        'n', 't', 0}},
    {"raw 00 ff 2A", {0x00, 0xFF, 0x2A}},
    {"  dot ( 1 , 1 )   # a dot", {0x26, 0x49}},
    {"# only a comment", {}},
    {"dot (1,1)\r", {0x26, 0x49}},
    // Joining: consecutive commands of one repeated kind share a byte.
    {"dot (1,1)\ndot (2,2)", {0x26, 0x49, 0x49}},
    {"dot (1,1)\n# between\n\ndot (2,2)", {0x26, 0x49, 0x49}},
    {"text (1,1) \"A\"\ntext (1,2) \"B\"", {0x0F, 0x49, 'A', 0, 0x41, 'B', 0}},
    {"block (0,0) (1,1)\nblock (2,2) (3,3)", {0x2A, 0x40, 0x49, 0x52, 0x49}},
    {"circle (1,1) 2\ncircle (2,2) 3", {0x2F, 0x49, 0x00, 0x02, 0x49, 0x00, 0x03}},
    {"line (1,1) (2,2)\nline (3,3) (4,4)", {0x39, 0x49, 0x49, 0x39, 0x49, 0x49}},
    {"move (1,1)\nmove (2,2)", {0x39, 0x49, 0x39, 0x49}},
    {"move (1,1)\nline (2,2) (3,3)", {0x39, 0x49, 0x39, 0x49, 0x49}},
    {"dot (1,1)\nflood (2,2)", {0x26, 0x49, 0x38, 0x49}},
    {"dot (1,1)\ncolour white\ndot (2,2)", {0x26, 0x49, 0x2E, 0x30, 0x26, 0x49}},
    {"dot (1,1)\nraw 51\ndot (5,5)", {0x26, 0x49, 0x51, 0x26, 0x53}},
    {"raw 26\ndot (1,1)", {0x26, 0x26, 0x49}},
    // The pen after circles and arcs is the centre, after blocks and
    // outlines the first corner; the text cursor is apart.
    {"circle (10,10) 5\ndot (11,11)", {0x2F, 0x85, 0x0A, 0x00, 0x05, 0x26, 0x49}},
    {"rect (10,10) (20,20)\ndot (11,11)", {0x30, 0x85, 0x0A, 0x85, 0x0A, 0x26, 0x49}},
    {"block (20,20) (10,10)\ndot (21,21)", {0x2A, 0x8A, 0x14, 0xBB, 0x76, 0x26, 0x49}},
    {"text (8,8) \"x\"\ndot (1,1)\ntext (9,9) \"y\"", {0x0F, 0x84, 0x08, 'x', 0, 0x26, 0x49, 0x0F, 0x49, 'y', 0}},
};

// Adds nothing to the base; it exists so that TEST_P can take a SourceCase.
class CompileTest : public testing::TestWithParam<SourceCase> {};

TEST_P(CompileTest, GivesTheShortestBytes) {
  const SourceCase& c = GetParam();
  const CompiledPicture compiled = compile_picture_source(c.source, 0);
  ASSERT_TRUE(compiled.errors.empty()) << compiled.errors.front().message;
  // Comparing the exact bytes also catches a step coded in a longer form than it needs, or a
  // command byte that joining should have dropped, though either could draw the same picture.
  EXPECT_EQ(compiled.list, c.bytes);
}

// The TEST_P above has no cases of its own; it runs once for each entry handed over here.
INSTANTIATE_TEST_SUITE_P(Lines, CompileTest, testing::ValuesIn(SourceCases),
                         NameFromPrintedCase());

TEST(Compile, SixteenBitStepsWrap) {
  // Out to 32767 in steps of 1000 and one of 767; from there the step to
  // -32768 is +1, and back to 32767 it is -1.
  std::string source;
  // The moves go in steps because 1000 fits the three-byte form, whose limit is 1023, while one
  // jump to 32767 would be refused.
  for (int x = 1000; x <= 32000; x += 1000) source += "move (" + std::to_string(x) + ",0)\n";
  source += "move (32767,0)\nmove (-32768,0)\nmove (32767,0)\n";
  const CompiledPicture compiled = compile_picture_source(source, 0);
  ASSERT_TRUE(compiled.errors.empty());
  // The last three moves take 4 + 2 + 2 bytes. The step of 767 needs three bytes after 0x39; the
  // wrapped steps +1 and -1 need one each, 0x48 and 0x78. Every move repeats 0x39, as moves do not
  // join.
  const Bytes tail(compiled.list.end() - 8, compiled.list.end());
  EXPECT_EQ(tail, (Bytes{0x39, 0xD7, 0xF8, 0x00, 0x39, 0x48, 0x39, 0x78}));
}

TEST(Compile, TheExamplePictureGivesItsFortyBytes) {
  const char* source =
      "colour white\n"
      "dot (2,1)\n"
      "dot (4,2)\n"
      "text (8,150) \"AB\\nCD\"\n"
      "circle (160,100) 40\n"
      "rect (150,90) (170,110)\n"
      "background magenta\n"
      "block (148,88) (151,91)\n"
      "line (0,12) (319,12)\n";
  // Both dots are steps of (2,1), so 0x51 comes twice after one 0x26. The circle's step is
  // (156,98), counted from the dot at (4,2) and not from the text between them. The outline then
  // steps (-10,-10) from the circle's centre, and the block (-2,-2) from the outline's first
  // corner.
  const Bytes expected = {0x2e, 0x30, 0x26, 0x51, 0x51, 0x0f, 0xc0, 0x40, 0x96, 0x41, 0x42, 0x0d, 0x43,
                          0x44, 0x00, 0x2f, 0xc4, 0xe0, 0x62, 0x00, 0x28, 0x30, 0xbb, 0x76, 0x8a, 0x14,
                          0x24, 0x02, 0x2a, 0x76, 0x5b, 0x39, 0xfb, 0x67, 0xb4, 0xc9, 0xf8, 0x00};
  const CompiledPicture compiled = compile_picture_source(source, 2000);
  EXPECT_TRUE(compiled.errors.empty());
  EXPECT_EQ(compiled.list, expected);
}

// Line and column count from 1. Only the beginning of the message is given, so the rest of its
// wording can change without touching the table.
struct ErrorCase {
  const char* source;
  int line, column;
  const char* message;  // the message's beginning
};

void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.source; }

// A missing operand is reported one past the end of the line: "dot" gives column 4. A number
// outside its own range is reported at the number, column 6 for 40000, but a step too long at the
// point's bracket, column 5. Columns count characters and not bytes: the x after the quoted U+03C0
// is at 16, although that character takes two bytes in UTF-8.
const ErrorCase ErrorCases[] = {
    {"blob (1,1)", 1, 1, "unknown command blob"},
    {"(1,1)", 1, 1, "unknown command"},
    {"colour pink", 1, 8, "unknown colour pink"},
    {"background", 1, 11, "missing operand: a colour"},
    {"colour white bold", 1, 14, "unknown write mode bold"},
    {"colour white xor xor", 1, 18, "extra operand"},
    {"dot", 1, 4, "missing operand: a point"},
    {"dot (1,1) 5", 1, 11, "expected a point"},
    {"dot (1 1)", 1, 8, "expected ','"},
    {"dot (1,1", 1, 9, "missing operand: ')'"},
    {"dot (a,1)", 1, 6, "expected x"},
    {"style 8", 1, 7, "number out of range"},
    {"width 64", 1, 7, "number out of range"},
    {"width -1", 1, 7, "number out of range"},
    {"background 4", 1, 12, "number out of range"},
    {"circle (0,0) 4096", 1, 14, "number out of range"},
    {"arc (0,0) 1024 1 from 0 to 0", 1, 11, "number out of range"},
    {"arc (0,0) 1 1 from 0", 1, 21, "missing operand: to"},
    {"arc (0,0) 1 1 turn 4096 from 0 to 0", 1, 20, "number out of range"},
    {"arc (0,0) 1 1 to 0", 1, 15, "expected from"},
    {"block (0,0)", 1, 12, "missing operand: a point"},
    {"block (0,0) (1,1) (2,2)", 1, 19, "extra operand"},
    {"block (0,0) (1100,0)", 1, 13, "size (1100, 0) beyond the 3-byte form"},
    {"move (1,1) (2,2)", 1, 12, "extra operand"},
    {"line (1,1)", 1, 11, "missing operand: a point"},
    {"dot (1024,0)", 1, 5, "step (1024, 0) beyond the 3-byte form"},
    {"dot (0,-1025)", 1, 5, "step (0, -1025) beyond the 3-byte form"},
    {"dot (40000,0)", 1, 6, "number out of range"},
    {"text (0,0)", 1, 11, "missing operand: a text"},
    {"text (0,0) \"a\\qb\"", 1, 14, "bad escape"},
    {"text (0,0) \"\\x00\"", 1, 13, "bad escape"},
    {"text (0,0) \"\\x4\"", 1, 13, "bad escape"},
    {"text (0,0) \"abc", 1, 12, "unclosed text"},
    {"text (0,0) \"\u00E9\"", 1, 13, "character U+00E9 is not in the font's texts"},
    {"text (0,0) \"a\tb\"", 1, 14, "character U+0009"},
    {"text (0,0) \"\xFF\"", 1, 13, "a byte that is not UTF-8"},
    {"text (0,0) \"\u03C0\" x", 1, 16, "extra operand"},
    {"text (0,0) \"a\" \"b\"", 1, 16, "extra operand"},
    {"raw", 1, 4, "missing operand: a byte"},
    {"raw 1", 1, 5, "not a byte in hex: 1"},
    {"raw zz", 1, 5, "not a byte in hex: zz"},
    {"raw 123", 1, 5, "not a byte in hex: 123"},
    {"dot (1,1)\nfoo", 2, 1, "unknown command foo"},
    {"dot (1,1)\n\n  dot", 3, 6, "missing operand"},
};

class CompileErrorTest : public testing::TestWithParam<ErrorCase> {};

TEST_P(CompileErrorTest, NamesTheLineAndColumn) {
  const ErrorCase& c = GetParam();
  const CompiledPicture compiled = compile_picture_source(c.source, 0);
  // Must stop the test when it fails, since the lines below index the first error.
  ASSERT_EQ(compiled.errors.size(), 1u);
  EXPECT_EQ(compiled.errors[0].line, c.line);
  EXPECT_EQ(compiled.errors[0].column, c.column);
  // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
  EXPECT_EQ(compiled.errors[0].message.rfind(c.message, 0), 0u) << compiled.errors[0].message;
}

INSTANTIATE_TEST_SUITE_P(Lines, CompileErrorTest, testing::ValuesIn(ErrorCases),
                         NameFromPrintedCase());

TEST(CompileErrors, ANulIsRefusedWhereItStands) {
  // The length is given because a string built from the literal alone would end before the NUL.
  // The dot takes nine characters, which puts the NUL at column 10.
  const std::string source("dot (1,1)\0", 10);
  const CompiledPicture compiled = compile_picture_source(source, 0);
  ASSERT_EQ(compiled.errors.size(), 1u);
  EXPECT_EQ(compiled.errors[0].column, 10);
  EXPECT_EQ(compiled.errors[0].message, "a NUL in the source");
}

TEST(CompileErrors, OneErrorALineAndTheOthersStillCompile) {
  const CompiledPicture compiled = compile_picture_source("dot (1,1)\nfoo\ndot (2,2)\nbar (\n", 0);
  ASSERT_EQ(compiled.errors.size(), 2u);
  EXPECT_EQ(compiled.errors[0].line, 2);
  EXPECT_EQ(compiled.errors[1].line, 4);
  // The refused line between the dots leaves no bytes and does not break the joining: both still
  // share one 0x26.
  EXPECT_EQ(compiled.list, (Bytes{0x26, 0x49, 0x49}));
}

TEST(CompileErrors, AListAboveItsLimitIsRefusedAtTheLineThatCrossesIt) {
  std::string source;
  for (int line = 0; line < 21; ++line) {
    // Each line compiles to 100 bytes, so 20 lines reach the limit of 2000 exactly and the 21st
    // crosses it.
    source += "raw";
    for (int i = 0; i < 100; ++i) source += " 27";
    source += "\n";
  }
  // All lines have the same length, so a 21st of the text times 20 cuts it just after the
  // twentieth line break.
  const CompiledPicture within = compile_picture_source(source.substr(0, source.size() / 21 * 20), 2000);
  EXPECT_TRUE(within.errors.empty());
  EXPECT_EQ(within.list.size(), 2000u);
  const CompiledPicture above = compile_picture_source(source, 2000);
  ASSERT_EQ(above.errors.size(), 1u);
  EXPECT_EQ(above.errors[0].line, 21);
  EXPECT_EQ(above.errors[0].column, 1);
  EXPECT_EQ(above.errors[0].message, "the list reaches 2100 bytes, above the 2000 a picture member holds");
  // A limit of 0 means none: the same 2100 bytes are accepted.
  EXPECT_TRUE(compile_picture_source(source, 0).errors.empty());
}

TEST(CompileErrors, TheErrorLineNamesFileLineAndColumn) {
  EXPECT_EQ(source_error_line("p.pic", {3, 7, "unknown colour pink"}), "p.pic:3:7: unknown colour pink");
}

}  // namespace
