// The message table checked number by number against the texts as the
// system shows them, with the fallback for every number without a text.
#include "driver/messages.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

// One row of the expected table: a text and the message numbers that must show it.
struct ExpectedText {
  // A list, because one text can serve several numbers, as "Invalid Data." does for 11, 23, 25, 27
  // and 30.
  std::vector<int> numbers;
  // Points at a string literal, so it stays valid for the whole run.
  const char* text;
};

// The texts as the user must see them, grouped as they share a text.
const std::vector<ExpectedText> ExpectedTexts = {
    {{1}, "DOS: Invalid Function number."},
    {{2}, "File Not Found."},
    {{3}, "Path Not Found."},
    {{4}, "Too Many Files."},
    {{5}, "DOS: Access denied."},
    {{6}, "DOS: Invalid handle."},
    {{7}, "DOS: Memory control blocks destroyed."},
    {{8}, "DOS: Insufficient Memory."},
    {{9}, "DOS: Invalid memory block address."},
    {{10}, "DOS: Invalid environment."},
    {{11, 23, 25, 27, 30}, "Invalid Data."},
    {{12}, "DOS: Invalid access code."},
    {{13}, "DOS: Invalid data."},
    {{15, 20}, "Incorrect Drive."},
    {{16}, "DOS: Attempt to remove current directory."},
    {{17}, "DOS: Not same device."},
    {{18}, "DOS: No more files."},
    {{19}, "Diskette Write Protected."},
    {{21, 26, 31, 34}, "Disk Not Ready."},
    {{22}, "DOS: Unknown command."},
    {{24}, "DOS: Bad request structure length."},
    {{28}, "Please check your printer."},
    {{29}, "DOS: Write fault."},
    {{32}, "DOS: Sharing violation."},
    {{33}, "DOS: Lock Violation."},
    {{35, 36}, "Disk Full."},
    {{80}, "File Exists."},
    {{96}, "You cannot delete the teacher name."},
    {{97}, "That name has already been used."},
    {{98}, "Bookmark invalid for this course."},
    {{99}, "Discrepancy in student name."},
    {{103}, "Size too large in big2long."},
    {{104}, "INTERNAL ERROR; RESTART PROGRAM."},
    {{105}, "DCOMP got a bad opcode."},
    {{106}, "Lesson interpreter got a bad opcode"},
    {{110}, "File not found in DAT file."},
    {{115}, "Incorrect argument for SIMPSON."},
    {{116}, "Parameter must be a variable."},
    {{117}, "Parameter should be positive integer."},
    {{118}, "Use a positive integer \x1b 100."},
    {{119}, "Expression is not a definite integral."},
    {{120}, "Row does not exist."},
    {{121}, "Cannot find that file."},
    {{122}, "Cannot go on. Try FACTOR or SIMP."},
    {{123}, "Cannot integrate a matrix."},
    {{124}, "Could not open file."},
    {{125}, "Incorrect coordinate for this window."},
    {{126}, "Cannot solve that form."},
    {{127}, "Cannot understand expression."},
    {{128}, "Colors are 0, 1, 2, or 3."},
    {{130}, "Current expression is not a matrix."},
    {{131}, "Expression must contain one variable."},
    {{132}, "Defer empty or not found."},
    {{133}, "Dimensions not compatible."},
    {{134}, "Matrices must have same dimensions."},
    {{135}, "Matrix can have 3 rows and 4 columns."},
    {{136}, "Expression cannot be retrieved."},
    {{137}, "Expression does not fit."},
    {{138}, "Term/coefficient does not exist."},
    {{139}, "Command does not apply to expression."},
    {{140}, "Expression contains variables."},
    {{142}, "Row/column does not exist."},
    {{143}, "Infinitely many solutions."},
    {{144, 145}, "MEMORY FULL FOR LARGE NUMBERS."},
    {{146}, "Defer name is incorrect."},
    {{147}, "Incorrect expression for TREE."},
    {{148}, "Incorrect form for differentiation."},
    {{149}, "Incorrect variable of integration."},
    {{150}, "Inverse not defined."},
    {{151}, "Limits must be different."},
    {{152}, "MOD requires positive integers."},
    {{154}, "Must be an equation for graph."},
    {{156}, "None found."},
    {{157}, "Expression not defined."},
    {{158}, "Not enough variables."},
    {{159}, "Expression is not a matrix."},
    {{160}, "Expression is not a square matrix."},
    {{161}, "Not a valid operation."},
    {{162}, "No defers to save."},
    {{163}, "No defer files found."},
    {{164}, "Incorrect expression for FCTORIAL."},
    {{165}, "No history to undo."},
    {{166}, "No help available."},
    {{167}, "Solution does not exist."},
    {{168}, "Operation is not defined."},
    {{169, 182}, "Value is not computable."},
    {{170}, "Condition variable has no value."},
    {{171}, "Condition must be a sentence."},
    {{173}, "Cannot define sentence as function."},
    {{174}, "Incorrect expression for TABLE."},
    {{175}, "MEMORY FULL; HISTORY CLEARED."},
    {{177}, "MEMORY FULL; DELETE OR SHORTEN DEFERS."},
    {{178}, "Cannot graph."},
    {{179}, "Transpose of this matrix is too big."},
    {{180}, "Type SAVE and a filename."},
    {{181}, "Unable to differentiate."},
    {{183}, "Use a positive integer."},
    {{184}, "Use equation with 1 or 2 variables."},
    {{185}, "Use E, T, or F for the window name."},
    {{186}, "Use a positive integer > 1."},
    {{187}, "Must be 0 or positive integers < 32768."},
    {{188}, "Use a positive integer < 4096."},
    {{189}, "Variable is not in expression."},
    {{190}, "Variable does not match either axis."},
    {{191}, "Parameter must be a letter."},
    {{192}, "SOLVEFOR command has not been used."},
    {{193}, "Window would be too large."},
    {{194}, "Window would be too small."},
    {{195}, "Variable does not match axes."},
    {{196}, "Variables do not match axes."},
    {{198}, "Use a file name."},
    {{199}, "Expression contains i."},
    {{200}, "'e' represents a number."},
    {{201}, "'i' represents a number."},
    {{202}, "Axis variables must be different."},
    {{203}, "Incorrect parameter."},
    {{207}, "Parameter contains a function."},
    {{208}, "Nothing was graphed."},
    {{209}, "CANNOT COMPLETE THIS OPERATION."},
    {{210}, "No sum or difference was factored."},
    {{211}, "RECIPROCAL does not apply to matrices."},
    {{212}, "Evaluation will be in radians."},
    {{213}, "Problem with printer."},
    {{216}, "Numerical evaluation fails."},
    {{217}, "File name is incorrect."},
};

// Turns the rows into a lookup by number, so the row {35, 36} gives two entries with the same
// text. A number without a row gets no entry, and the walk over the table takes that absence to
// mean the fallback.
std::map<int, std::string> expected_by_number() {
  std::map<int, std::string> by_number;
  for (const ExpectedText& entry : ExpectedTexts) {
    // If a number stands in two rows, the later text replaces the earlier one without a failure
    // here, so a new row needs a number not listed yet.
    for (int number : entry.numbers) by_number[number] = entry.text;
  }
  return by_number;
}

// Spells out the wanted fallback independently of the code under test: fallback("DOS", 14) gives
// "Unrecognized DOS error 14."
std::string fallback(const char* kind, int number) {
  // The first piece has to be a std::string, since + cannot join a literal to a plain character
  // pointer.
  return std::string("Unrecognized ") + kind + " error " + std::to_string(number) + ".";
}

// Compares the whole range, gaps included, so a text added to the message table without a row
// above fails here just as a changed text does.
TEST(MessageTable, EveryNumberFromOneTo217) {
  const auto expected = expected_by_number();
  for (int number = 1; number <= LastTableMessage; ++number) {
    // These two texts depend on the calculator flag or the drive letter, so they have no row above
    // and would be compared with the fallback. Tests of their own cover them.
    if (number == MsgMemoryFullOrCannotComplete || number == MsgWrongDisk) continue;
    std::string want;
    if (auto found = expected.find(number); found != expected.end()) {
      want = found->second;
    } else {
      // The fallback changes its word between 83 and 84: 14 has no row and becomes a DOS error,
      // while 100 has none and becomes a VELMAR error.
      want = fallback(number < 84 ? "DOS" : "VELMAR", number);
    }
    // The texts checked here must not depend on the calculator flag, so both values have to give
    // the same answer.
    for (bool in_calculator : {false, true}) {
      EXPECT_EQ(message_text(number, in_calculator, 'A'), want) << "message " << number;
    }
  }
}

// Covers the fallback on both sides of the table and in its gaps: zero and negative numbers count
// as DOS errors, numbers past the end as VELMAR errors, and the two ends of the int range must be
// printed in full.
TEST(MessageTable, NumbersWithoutTextUseTheFallback) {
  struct Case {
    int number;
    std::string text;
  };
  // The smallest int is written as a difference because 2147483648 by itself does not fit a 32-bit
  // int. The pair 83 and 84 marks the border between the two words.
  const Case cases[] = {
      {14, "Unrecognized DOS error 14."},     {0, "Unrecognized DOS error 0."},
      {-1, "Unrecognized DOS error -1."},     {83, "Unrecognized DOS error 83."},
      {84, "Unrecognized VELMAR error 84."},  {300, "Unrecognized VELMAR error 300."},
      {218, "Unrecognized VELMAR error 218."}, {214, "Unrecognized VELMAR error 214."},
      {-2147483647 - 1, "Unrecognized DOS error -2147483648."},
      {2147483647, "Unrecognized VELMAR error 2147483647."},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(message_text(c.number, false, 'C'), c.text);
    // The table lookup has to answer null for these numbers, so the fallback text comes from
    // message_text() and not from a table entry.
    EXPECT_EQ(message_table_entry(c.number), nullptr) << c.number;
  }
}

// The second argument picks the text of 176. With true it is the same text that message 209 has,
// with false it announces the restart.
TEST(MessageTable, MemoryFullMessageDependsOnTheCalculator) {
  EXPECT_EQ(message_text(176, true, 'C'), "CANNOT COMPLETE THIS OPERATION.");
  EXPECT_EQ(message_text(176, false, 'C'), "MEMORY FULL; RESTARTING SEQUENCE.");
}

// The third argument goes into the text as the drive letter. The calculator flag is true for B
// alone, to show that it does not matter here.
TEST(MessageTable, WrongDiskNamesTheDrive) {
  EXPECT_EQ(message_text(215, false, 'A'), "Wrong disk in drive A.");
  EXPECT_EQ(message_text(215, true, 'B'), "Wrong disk in drive B.");
  EXPECT_EQ(message_text(215, false, 'C'), "Wrong disk in drive C.");
}

// The byte 0x1B stands inside the text of message 118 and must come through unchanged, neither
// dropped nor replaced by a printable sign.
TEST(MessageTable, TheGlyphByteIsKept) {
  const std::string text = message_text(118, false, 'C');
  // "Use a positive integer " has 23 characters, the glyph follows at index 23, and " 100." adds
  // five, which makes 29. The assertion ends the test on another length, so the index below stays
  // inside the string.
  ASSERT_EQ(text.size(), 29u);
  EXPECT_EQ(static_cast<unsigned char>(text[23]), 0x1B);
}

TEST(MessageTable, OnlyTheLongestTextOverflowsTheScreen) {
  // 39 characters fill the 320-pixel screen with the box's margins; only
  // message 16 is longer.
  for (int number = 1; number <= LastTableMessage; ++number) {
    // No number is skipped here, so the fallback texts and the two texts that depend on an
    // argument are measured as well.
    std::size_t length = message_text(number, false, 'C').size();
    // The exact length also reports a shortened text, after which this exception would no longer
    // be needed.
    if (number == 16) {
      EXPECT_EQ(length, 41u);
    } else {
      // Message 187 reaches the limit with exactly 39 characters, so one more character in it
      // would fail.
      EXPECT_LE(length, 39u) << "message " << number;
    }
  }
}

// The notices have a lookup of their own. Their four numbers have no row in the table above, so
// message_text() must answer them with the fallback while notice_text() gives the real wording.
TEST(ProgressNotices, TheFourNotices) {
  EXPECT_STREQ(notice_text(197), "Retrying last operation . . .");
  EXPECT_STREQ(notice_text(204), "Please wait . . . loading data.");
  EXPECT_STREQ(notice_text(205), "Please wait . . . loading defers.");
  EXPECT_STREQ(notice_text(206), "Please wait . . . saving defers.");
  // 196 and 198 enclose the first notice, 203 and 207 the other three, so a range drawn too wide
  // is caught. 2 has an ordinary message but is no notice.
  for (int number : {0, 196, 198, 203, 207, 2}) EXPECT_EQ(notice_text(number), nullptr) << number;
}

}  // namespace
