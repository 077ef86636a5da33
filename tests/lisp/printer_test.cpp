// The LISP printer: printed forms of every kind, EXPLODE, the print
// natives, DUMP and the LISP output file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lisp/builtins.h"
#include "lisp/identifiers.h"
#include "lisp/lisp_error.h"
#include "lisp/printer.h"
#include "lisp/stores.h"
#include "lisp/value_stack.h"
#include "lisp_file_fake.h"
#include "platform/bios.h"
#include "platform/callouts.h"
#include "platform/unwind.h"
#include "reader_printer_helpers.h"

using namespace reader_printer_helpers;

namespace {

using PrinterTest = ReaderPrinterTest;

// The characters of the list on top of the stack, as EXPLODE made them.
std::string list_chars(LispValue list) {
  // A character's identifier has its character code as its value, so the low byte of each element
  // is the character itself. The loop follows the CDRs until it meets something that is not a
  // pair.
  std::string chars;
  for (; is_pair(list); list = cdr_of(list)) {
    // NIL is the value with code 0, so it must not turn up as a listed character; a value of 256
    // or more is an identifier that is no single character.
    EXPECT_TRUE(is_identifier(car_of(list)) && car_of(list) != NIL && car_of(list) < 256);
    chars.push_back(static_cast<char>(car_of(list)));
  }
  // A proper list ends in NIL; a dotted end would stop the loop just the same and is caught here.
  EXPECT_EQ(list, NIL);
  return chars;
}

// Pushes a value built by `make`, which may allocate.
using Maker = void (*)();

// The two expected strings differ only where a value holds a translated code: 0x18 is written out
// as * but EXPLODE lists it as 0x18 itself.
struct PrintCase {
  const char* what;
  Maker make;
  const char* printed;   // as written out (translated back to ASCII)
  const char* exploded;  // as EXPLODE lists it (codes inside LISP data)
};

void push_half() { LPUSH(make_float(0.5)); }
void push_twelve_and_a_half() { LPUSH(make_float(12.5)); }
void push_minus_five() { LPUSH(small_int(-5)); }
void push_small_limit() { LPUSH(small_int(4095)); }
void push_big() { LPUSH(make_integer(123456789)); }
void push_negative_big() { LPUSH(make_integer(-4096)); }
void push_nil() { LPUSH(NIL); }
void push_pi_identifier() { LPUSH(id::ch(0x10)); }
// The literal is split because a hex escape takes every hex digit that follows: "\x18B" would be
// read as one escape, not as 0x18 and then B.
void push_text_with_dot() { LPUSH(make_text("A\x18" "B")); }
void push_empty_text() { LPUSH(make_text("")); }
// CONSN(2) takes the top value as the final CDR and conses the two values below it on in turn: C,
// then (B . C), then (A B . C).
void push_dotted() {
  LPUSH(id::ch('A'));
  LPUSH(id::ch('B'));
  LPUSH(id::ch('C'));
  CONSN(2);
}
// The stack holds A, then (B), then (QUOTE C) when LIST3 joins the three, so the sublists have to
// be finished in the order in which they are to appear.
void push_nested() {
  LPUSH(id::ch('A'));
  LPUSH(id::ch('B'));
  LIST1();
  LPUSH(id::QUOTE);
  LPUSH(id::ch('C'));
  LIST2();
  LIST3();
}
// CONS takes the CDR from the top and the CAR from below it, so the CAR is pushed first.
void push_pair_of_numbers() {
  LPUSH(small_int(1));
  LPUSH(make_float(2.0));
  CONS();
}

const PrintCase PrintCases[] = {
    {"float 0.5", push_half, "0.500000", "0.500000"},
    {"float 12.5", push_twelve_and_a_half, "12.500000", "12.500000"},
    {"small -5", push_minus_five, "-5", "-5"},
    {"small 4095", push_small_limit, "4095", "4095"},
    {"big", push_big, "123456789", "123456789"},
    {"negative big", push_negative_big, "-4096", "-4096"},
    {"NIL", push_nil, "NIL", "NIL"},
    {"identifier 0x10", push_pi_identifier, "#", "\x10"},
    {"text with 0x18", push_text_with_dot, "\"A*B\"", "\"A\x18" "B\""},
    {"empty text", push_empty_text, "\"\"", "\"\""},
    {"dotted list", push_dotted, "(A B . C)", "(A B . C)"},
    {"nested list", push_nested, "(A (B) (QUOTE C))", "(A (B) (QUOTE C))"},
    {"number pair", push_pair_of_numbers, "(1 . 2.000000)", "(1 . 2.000000)"},
};

// PRIN1 works on a copy of the value inside printed_top, so one LPOP must empty the stack again; a
// printer that left something behind shows up in the StackTop check of that case.
TEST_F(PrinterTest, Prin1WritesEachKind) {
  for (const PrintCase& c : PrintCases) {
    c.make();
    EXPECT_EQ(printed_top(), c.printed) << c.what;
    LPOP();
    EXPECT_EQ(StackTop, 0) << c.what;
  }
}

// EXPLODE replaces the value by its list of characters, so here too a single LPOP empties the
// stack.
TEST_F(PrinterTest, ExplodeListsTheCharactersOfEachKind) {
  for (const PrintCase& c : PrintCases) {
    c.make();
    EXPLODE();
    EXPECT_EQ(list_chars(element(0)), c.exploded) << c.what;
    LPOP();
    EXPECT_EQ(StackTop, 0) << c.what;
  }
}

TEST_F(PrinterTest, PrintNativesLeaveTheirResults) {
  // PRINT leaves its argument as its result, and ends the line after it.
  LPUSH(small_int(7));
  begin_capture();
  PRINT();
  EXPECT_EQ(end_capture(), "7\r\n");
  EXPECT_EQ(LPOP(), small_int(7));

  begin_capture();
  TERPRI();
  EXPECT_EQ(end_capture(), "\r\n");
  EXPECT_EQ(LPOP(), NIL);

  // The list is (1 X . 3). PRIND writes each element on a line of its own and leaves the final
  // CDR, here 3, as its result.
  LPUSH(small_int(1));
  LPUSH(id::ch('X'));
  LPUSH(small_int(3));
  CONSN(2);
  begin_capture();
  PRIND();
  EXPECT_EQ(end_capture(), "1\r\nX\r\n");
  EXPECT_EQ(LPOP(), small_int(3));
  EXPECT_EQ(StackTop, 0);
}

TEST_F(PrinterTest, PrintHelpersForNativeCode) {
  begin_capture();
  // Plain ASCII passes through unchanged while code 0x10 comes out as #. Only print_line and
  // print_new_line end a line, so the two numbers run together as -42100000.
  print_chars("a*b");
  print_line("\x10");
  print_number(-42);
  print_number(100000);
  print_new_line();
  EXPECT_EQ(end_capture(), "a*b#\r\n-42100000\r\n");
}

// ---- unknown words -------------------------------------------------------------------------

TEST_F(PrinterTest, UnknownWordIsReportedAndSkipped) {
  LPUSH(small_int(1));
  // This word belongs to no kind the printer knows. It prints as nothing, which leaves the blanks
  // on either side of it next to each other, and the error names NIL as its culprit, not the word.
  LPUSH(0xC000);
  LPUSH(small_int(2));
  LIST3();
  EXPECT_EQ(printed_top(), "(1  2)");
  ASSERT_EQ(Errors.size(), 1u);
  EXPECT_EQ(Errors[0].message, "unknown type for EXPLODE");
  EXPECT_EQ(Errors[0].culprit, NIL);
  // printed_top left the list on the stack, so EXPLODE meets the same word again and raises the
  // second error.
  EXPLODE();
  EXPECT_EQ(list_chars(element(0)), "(1  2)");
  EXPECT_EQ(Errors.size(), 2u);
  LPOP();
  // With no characters to list, the result is the empty list.
  LPUSH(0xC123);
  EXPLODE();
  EXPECT_EQ(LPOP(), NIL);
}

// ---- deep and long structures ----------------------------------------------------------------

// Pushes a list nested `depth` deep in its CARs: ((((A)))).
void push_car_nesting(int depth) {
  LPUSH(id::ch('A'));
  for (int i = 0; i < depth; ++i) LIST1();
}

// Nesting in the CARs costs the printer stack for each level; 300 levels still fit, for PRIN1 as
// well as for EXPLODE.
TEST_F(PrinterTest, DeepCarNestingPrints) {
  push_car_nesting(300);
  EXPECT_EQ(printed_top(), std::string(300, '(') + "A" + std::string(300, ')'));
  EXPLODE();
  EXPECT_EQ(list_chars(element(0)), std::string(300, '(') + "A" + std::string(300, ')'));
}

TEST_F(PrinterTest, RunawayCarNestingEndsInTheStackOverflow) {
  // Building the nest needs only one stack entry whatever its depth, so the overflow comes from
  // the printing and not from this call.
  push_car_nesting(2000);
  begin_capture();
  DUP();
  EXPECT_THROW(PRIN1(), FatalUnwind);
  // The overflow is reported as message 176 before the unwind. The capture is still open at this
  // point, and TearDown closes it.
  EXPECT_EQ(ReportedMessages, std::vector<int>{176});
}

// SWAP puts the new number below the list so far, making it the CAR. The last number pushed
// therefore comes first: the list runs from 1199 % 10 = 9 down to 0, as the expected string does.
TEST_F(PrinterTest, LongCdrChainsUseNoStackPerElement) {
  LPUSH(NIL);
  for (int i = 0; i < 1200; ++i) {
    LPUSH(small_int(i % 10));
    SWAP();
    CONS();
  }
  std::string expected = "(";
  for (int i = 1199; i >= 0; --i) expected += std::to_string(i % 10) + (i ? " " : ")");
  EXPECT_EQ(printed_top(), expected);
  EXPLODE();
  EXPECT_EQ(list_chars(element(0)), expected);
  EXPECT_EQ(StackTop, 1);
}

TEST_F(PrinterTest, ExplodeSurvivesACollection) {
  // Use up the free pairs so that EXPLODE's CONSes must run RECLAIM.
  for (int i = 0; i < PairCount - 10; ++i) {
    // Each pair is garbage as soon as it is popped, but it becomes free again only through a
    // collection.
    LPUSH(NIL);
    LPUSH(NIL);
    CONS();
    LPOP();
  }
  // The nested list takes 6 pairs and its 17 characters take 17 more, which is more than the ten
  // left over. The half-built character list and the value being exploded must both survive the
  // RECLAIM.
  push_nested();
  EXPLODE();
  EXPECT_GE(CollectorRunCount.reclaim, 1);
  EXPECT_EQ(list_chars(element(0)), "(A (B) (QUOTE C))");
}

// ---- DUMP ---------------------------------------------------------------------------------------

TEST_F(PrinterTest, DumpListsTheStackTopFirst) {
  // An entry's offset is twice its position counted from the bottom: A is first, at 2, and the
  // text second, at 4. DUMP then pushes NIL as its own result, which makes the depth 3 and moves A
  // to element(2).
  LPUSH(id::ch('A'));
  LPUSH(make_text("T*"));
  begin_capture();
  DUMP();
  EXPECT_EQ(end_capture(), "\r\nstack dump (top first):\r\n   4  \"T*\"\r\n   2  A\r\n");
  ASSERT_EQ(StackTop, 3);
  EXPECT_EQ(element(0), NIL);
  EXPECT_EQ(element(2), id::ch('A'));
}

// The number i lies at offset 2 * (i + 1): 9 at 20, shown as 14, 4 at 10, shown as a, and 0 at 2.
TEST_F(PrinterTest, DumpOffsetsAreLowerCaseHexadecimal) {
  for (int i = 0; i < 10; ++i) LPUSH(small_int(i));
  begin_capture();
  DUMP();
  std::string out = end_capture();
  EXPECT_NE(out.find("\r\n  14  9\r\n"), std::string::npos) << out;
  EXPECT_NE(out.find("\r\n   a  4\r\n"), std::string::npos) << out;
  EXPECT_NE(out.find("\r\n   2  0\r\n"), std::string::npos) << out;
}

// ---- the screen ---------------------------------------------------------------------------------

TEST_F(PrinterTest, ScreenTakesTheOutputWithoutAFile) {
  // With no LISP output file open, the printer writes to the text screen. The printed list is 9
  // characters long, so comparing 11 also checks that two blanks follow it, and PRINT's line end
  // puts the # at the start of row 1.
  bios_set_video_mode(3);
  LPUSH(id::ch('A'));
  LPUSH(make_text("x\x18y"));
  LIST2();
  PRINT();
  print_chars("#");
  EXPECT_EQ(std::string(TextScreen[0].data(), 11), "(A \"x*y\")  ");
  EXPECT_EQ(TextScreen[1][0], '#');
}

// ---- the LISP output file ------------------------------------------------------------------------

TEST_F(PrinterTest, OutputFileTakesTheTranslatedBytes) {
  EXPECT_FALSE(lisp_output_open());
  EXPECT_GE(open_lisp_output("DEFERS.SM"), 5);
  EXPECT_TRUE(lisp_output_open());
  // The six codes come out as #, &, *, _, { and }, in that order, between the quotes PRINT puts
  // around a text.
  LPUSH(make_text("\x10\x12\x18\x1F\x1B\x1D"));
  PRINT();
  LPOP();
  EXPECT_TRUE(close_lisp_output());
  EXPECT_FALSE(lisp_output_open());
  EXPECT_EQ(lisp_file_fake::Files["DEFERS.SM"], "\"#&*_{}\"\r\n");
  EXPECT_TRUE(lisp_file_fake::Handles.empty());
}

TEST_F(PrinterTest, FailedWriteIsRemembered) {
  // The fake file layer lets three more bytes through, so ABC arrives and the rest of ABCDEF is
  // lost. The failure stays set until the file is closed; the close answers false and clears it.
  lisp_file_fake::WritesLeft = 3;
  open_lisp_output("FULL.SM");
  print_chars("ABCDEF");
  EXPECT_TRUE(lisp_output_failed());
  EXPECT_FALSE(close_lisp_output());
  EXPECT_EQ(lisp_file_fake::Files["FULL.SM"], "ABC");
  EXPECT_FALSE(lisp_output_failed());
}

TEST_F(PrinterTest, OutputFileThatCannotBeCreated) {
  // A failed create makes the open answer 0 and leaves no file open, and closing when nothing is
  // open counts as success. TearDown puts the callout back.
  callouts.file_create = [](const char*) { return -1; };
  EXPECT_EQ(open_lisp_output("NOWHERE.SM"), 0);
  EXPECT_FALSE(lisp_output_open());
  EXPECT_TRUE(close_lisp_output());
}

// The second open must close the first file itself; otherwise its handle would still be in Handles
// at the end.
TEST_F(PrinterTest, OpeningAgainClosesTheFirstFile) {
  open_lisp_output("ONE.SM");
  print_chars("1");
  open_lisp_output("TWO.SM");
  print_chars("2");
  close_lisp_output();
  EXPECT_EQ(lisp_file_fake::Files["ONE.SM"], "1");
  EXPECT_EQ(lisp_file_fake::Files["TWO.SM"], "2");
  EXPECT_TRUE(lisp_file_fake::Handles.empty());
}

}  // namespace
