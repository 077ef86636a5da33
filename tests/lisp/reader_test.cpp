// The LISP reader: tokens, data, the three character sources, the LISP
// input file and the reader's natives.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "lisp/builtins.h"
#include "lisp/identifiers.h"
#include "lisp/lisp_error.h"
#include "lisp/printer.h"
#include "lisp/reader.h"
#include "lisp/stores.h"
#include "lisp/value_stack.h"
#include "lisp_file_fake.h"
#include "platform/callouts.h"
#include "platform/key_feed.h"
#include "platform/key_script.h"
#include "platform/unwind.h"
#include "reader_printer_helpers.h"

using namespace reader_printer_helpers;

namespace {

// The reader's machine, with any key script stopped afterwards.
class ReaderTest : public ReaderPrinterTest {
 protected:
  // The key script is stopped first, so that keys a test left untyped cannot reach the next test.
  void TearDown() override {
    stop_key_script();
    ReaderPrinterTest::TearDown();
  }
};

LispValue identifier_named(const char* name) { return identifier_value(static_cast<unsigned>(lookup_identifier(name))); }

// ---- the same data through the list source and the file source ----------------

struct ReadCase {
  // `printed` is the form of the first datum only. ReadTakesOneDatumFromATypedLine uses the same
  // struct with a key script as its `input`.
  const char* input;
  const char* printed;
};

// Several results follow from reading only the first datum: "12AB" gives 12, and "-3" gives the
// identifier - because the sign is a token of its own. In "(1.5.5)" the second point starts a new
// number, .5. A comment reads as NIL, also inside a list. After a dot one datum is taken and the
// rest up to the closing parenthesis dropped, so "(A . B C)" is (A . B), and a dot with nothing
// before it gives just its datum. The end of the input closes open lists and texts.
const ReadCase ReadCases[] = {
    {"(A B . C)", "(A B . C)"},
    {"(A (B) 'C)", "(A (B) (QUOTE C))"},
    {"()", "NIL"},
    {"12", "12"},
    {"12.5", "12.500000"},
    {"12.", "12"},
    {"12.)", "12"},
    {".25", "0.250000"},
    {"0.05", "0.050000"},
    {"007", "7"},
    {"4095", "4095"},
    {"4096", "4096"},
    {"123456789", "123456789"},
    {"123456789012345678901234567890", "123456789012345678901234567890"},
    {"-3", "-"},
    {"abc", "abc"},
    {"A_B", "A_B"},
    {"$X1", "$X1"},
    {"12AB", "12"},
    {"\"A*B\"", "\"A*B\""},
    {"\"#&*_{}\"", "\"#&*_{}\""},
    {"\"\"", "\"\""},
    {"'X", "(QUOTE X)"},
    {"''X", "(QUOTE (QUOTE X))"},
    {"(A.B)", "(A . B)"},
    {"(A . B C)", "(A . B)"},
    {"( . B)", "B"},
    {"(1.5.5)", "(1.500000 0.500000)"},
    {"((A B) (C . D) . E)", "((A B) (C . D) . E)"},
    {"(1 ; a comment\n 2)", "(1 NIL 2)"},
    {"; a comment\n5", "NIL"},
    {")", ")"},
    {".", "."},
    {"  \t\n  X", "X"},
    {"(PLUS 1 2", "(PLUS 1 2)"},
    {"(A (B", "(A (B))"},
    {"\"ABC", "\"ABC\""},
    {"(+ - = <)", "(+ - = <)"},
};

// implode_printed pops the datum it read, so anything left on the stack comes from the reader.
TEST_F(ReaderTest, ListSourceReadsEachCase) {
  for (const ReadCase& c : ReadCases) {
    EXPECT_EQ(implode_printed(c.input), c.printed) << "input " << c.input;
    EXPECT_EQ(StackTop, 0) << "input " << c.input;
  }
}

// The limit of 1 stops after the first datum, which makes the result comparable with that of the
// list source; what follows it in the file is not read.
TEST_F(ReaderTest, FileSourceReadsEachCase) {
  for (const ReadCase& c : ReadCases) {
    std::vector<std::string> data = file_data_printed(c.input, 1);
    ASSERT_FALSE(data.empty());
    EXPECT_EQ(data[0], c.printed) << "input " << c.input;
    EXPECT_EQ(StackTop, 0) << "input " << c.input;
  }
}

// What is printed reads back as the same datum.
TEST_F(ReaderTest, PrintedFormsReadBackUnchanged) {
  // The printed form may differ from the input, so it is the second pass that must change nothing:
  // 'X prints as (QUOTE X), and that reads and prints as itself.
  for (const ReadCase& c : ReadCases) {
    std::string once = implode_printed(c.input);
    if (once == ")" || once == ".") continue;  // punctuation ends a list instead
    EXPECT_EQ(implode_printed(once), once) << "input " << c.input;
  }
}

// ---- the kinds of what is read -------------------------------------------------------

TEST_F(ReaderTest, NumbersHaveTheirKinds) {
  // Each implode_string pushes one more value and none is popped here; element(0) is the latest
  // one.
  implode_string("12");
  EXPECT_EQ(element(0), small_int(12));
  implode_string("12.5");
  ASSERT_TRUE(is_float(element(0)));
  EXPECT_DOUBLE_EQ(float_value(element(0)), 12.5);
  implode_string(".25");
  ASSERT_TRUE(is_float(element(0)));
  EXPECT_DOUBLE_EQ(float_value(element(0)), 0.25);
  implode_string("3.14159");
  ASSERT_TRUE(is_float(element(0)));
  // The fraction is divided by 10 once for each of its five digits, 14159 down to 0.14159, and
  // then added to 3. EXPECT_DOUBLE_EQ allows only a few units in the last place, so the way the
  // expected value is rounded matters.
  EXPECT_DOUBLE_EQ(float_value(element(0)), 3.0 + 14159.0 / 10.0 / 10.0 / 10.0 / 10.0 / 10.0);
  implode_string("123456789");
  ASSERT_TRUE(is_big_int(element(0)));
  EXPECT_EQ(big2long(element(0)), 123456789);
  // The border between the two kinds of integer: 4095 is still a small integer, 4096 is a big one.
  implode_string("4096");
  EXPECT_TRUE(is_big_int(element(0)));
  implode_string("4095");
  EXPECT_EQ(element(0), small_int(4095));
  implode_string("12.");
  EXPECT_EQ(element(0), small_int(12));
}

// The reader never joins the sign to the digits, so (-3) is a list of two elements, - and 3.
TEST_F(ReaderTest, MinusIsAnIdentifierBeforeItsNumber) {
  implode_string("(-3)");
  EXPECT_EQ(car_of(element(0)), id::ch('-'));
  EXPECT_EQ(car_of(cdr_of(element(0))), small_int(3));
}

TEST_F(ReaderTest, CaseMatters) {
  implode_string("abc");
  LispValue lower = LPOP();
  implode_string("ABC");
  LispValue upper = LPOP();
  EXPECT_NE(lower, upper);
  EXPECT_STREQ(identifier_name(lower), "abc");
  EXPECT_STREQ(identifier_name(upper), "ABC");
  // Reading the name a second time must find the identifier made the first time, not make another.
  implode_string("abc");
  EXPECT_EQ(LPOP(), lower);
}

TEST_F(ReaderTest, DottedListHasItsFinalCdr) {
  implode_string("(A B . C)");
  LispValue list = element(0);
  EXPECT_EQ(car_of(list), id::ch('A'));
  EXPECT_EQ(car_of(cdr_of(list)), id::ch('B'));
  // The final CDR is the identifier C itself, not a pair holding it.
  EXPECT_EQ(cdr_of(cdr_of(list)), id::ch('C'));
}

TEST_F(ReaderTest, ExistingIdentifiersAreFound) {
  implode_string("(CAR EOFL NIL QUOTE)");
  LispValue list = element(0);
  EXPECT_EQ(car_of(list), id::CAR);
  EXPECT_EQ(car_of(cdr_of(list)), id::EOFL);
  EXPECT_EQ(car_of(cdr_of(cdr_of(list))), NIL);
  EXPECT_EQ(car_of(cdr_of(cdr_of(cdr_of(list)))), id::QUOTE);
  // Names that already exist, NIL among them, must not add to the identifier table.
  EXPECT_EQ(Identifiers.count, id::InitialCount);
}

// ---- the six translated characters ---------------------------------------------------------

struct TranslationCase {
  char ascii;
  unsigned char code;
};

// Each pair gives the character as typed or printed and the code that LISP data holds in its
// place.
const TranslationCase Translations[] = {
    {'#', 0x10}, {'&', 0x12}, {'*', 0x18}, {'_', 0x1F}, {'{', 0x1B}, {'}', 0x1D},
};

// The translated character stands between two plain ones, at index 1 of a text of length 3, so it
// takes exactly one place. Printing must turn the code back into the ASCII character.
TEST_F(ReaderTest, TextsHoldTranslatedCodes) {
  for (const TranslationCase& t : Translations) {
    implode_string(std::string("\"A") + t.ascii + "B\"");
    LispValue text = element(0);
    ASSERT_TRUE(is_text(text));
    const char* chars = text_chars(text);
    ASSERT_EQ(std::strlen(chars), 3u);
    EXPECT_EQ(static_cast<unsigned char>(chars[1]), t.code) << t.ascii;
    EXPECT_EQ(printed_top(), std::string("\"A") + t.ascii + "B\"");
    LPOP();
  }
}

TEST_F(ReaderTest, SingleCharacterTokensAreTranslated) {
  for (const TranslationCase& t : Translations) {
    if (t.ascii == '_') continue;  // an underscore starts an identifier
    implode_string(std::string(1, t.ascii));
    EXPECT_EQ(LPOP(), id::ch(t.code)) << t.ascii;
  }
}

// Inside a name, and alone, the underscore stays ASCII; only within a text does it become 0x1F.
TEST_F(ReaderTest, IdentifierNamesKeepTheUnderscore) {
  implode_string("A_B");
  EXPECT_STREQ(identifier_name(element(0)), "A_B");
  implode_string("_");
  EXPECT_EQ(element(0), id::ch('_'));
}

// ---- texts at their limits ---------------------------------------------------------------

TEST_F(ReaderTest, OverlongTextKeepsItsFirstCharacters) {
  // The surplus characters are read and dropped up to the closing quote. If they were left in the
  // input, the next datum would be more x's and not Y.
  std::string body(700, 'x');
  std::vector<std::string> data = file_data_printed("\"" + body + "\" Y");
  ASSERT_GE(data.size(), 2u);
  EXPECT_EQ(data[0], "\"" + std::string(MaxLineLength, 'x') + "\"");
  EXPECT_EQ(data[1], "Y");
}

// The end of the input closes the text, and the end itself is still there for the next read, which
// gives EOFL.
TEST_F(ReaderTest, UnclosedTextEndsAtTheEndOfInput) {
  std::vector<std::string> data = file_data_printed("\"ABC");
  ASSERT_EQ(data.size(), 2u);
  EXPECT_EQ(data[0], "\"ABC\"");
  EXPECT_EQ(data[1], "EOFL");
}

// ---- the file source ---------------------------------------------------------------------

struct FileCase {
  // `data` lists the printed forms up to and including the first EOFL, where file_data_printed
  // stops.
  const char* contents;
  std::vector<std::string> data;
};

TEST_F(ReaderTest, FileDataFollowOneAnother) {
  const FileCase cases[] = {
      // The character after a datum is lost: the second "(", the blanks
      // after SETQ and Y, and the ")" after 2.
      {"(SETQ X 1)(SETQ Y 2)", {"(SETQ X 1)", "SETQ", "Y", "2", "EOFL"}},
      {"A)B", {"A", "B", "EOFL"}},
      {"(SETQ X 1)\n(SETQ Y 2)\n", {"(SETQ X 1)", "(SETQ Y 2)", "EOFL"}},
      {"A\r\nB\r\n", {"A", "B", "EOFL"}},
      {"", {"EOFL"}},
      {"   \n\t ", {"EOFL"}},
      {"(A B", {"(A B)", "EOFL"}},
      {"(A . ", {"(A)", "EOFL"}},
      {"(A . B", {"(A . B)", "EOFL"}},
      {"'", {"(QUOTE EOFL)", "EOFL"}},
      {"; only a comment", {"NIL", "EOFL"}},
      {"EOFL X", {"EOFL"}},
  };
  // The end of the file closes an open list, even straight after a dot, so "(A . " gives (A). A
  // quote with nothing after it quotes the EOFL the end reads as, and the next read gives EOFL
  // again. The identifier EOFL written in the file cannot be told from the real end, so the X
  // after it is not reached.
  for (const FileCase& c : cases) {
    EXPECT_EQ(file_data_printed(c.contents), c.data) << "contents " << c.contents;
  }
}

TEST_F(ReaderTest, ReadFailureReadsAsTheEnd) {
  // Three bytes, "(AB", get through before the reads fail. The failure then acts like the end of
  // the file: the list is closed as (AB) and the next read gives EOFL.
  lisp_file_fake::ReadsLeft = 3;
  EXPECT_EQ(file_data_printed("(AB CD EF)"), (std::vector<std::string>{"(AB)", "EOFL"}));
}

TEST_F(ReaderTest, NoInputFileReadsAsTheEnd) {
  EXPECT_FALSE(lisp_input_open());
  // The source itself answers -1 at the end, and also when no file is open; READF turns that into
  // EOFL.
  EXPECT_EQ(lisp_file_source(), -1);
  READF();
  EXPECT_EQ(LPOP(), id::EOFL);
}

TEST_F(ReaderTest, OpeningTheInputFile) {
  // An open that fails answers 0, and one that succeeds answers a handle.
  EXPECT_EQ(open_lisp_input("MISSING.LSP"), 0);
  EXPECT_FALSE(lisp_input_open());
  lisp_file_fake::Files["ONE.LSP"] = "1";
  lisp_file_fake::Files["TWO.LSP"] = "2";
  EXPECT_GE(open_lisp_input("ONE.LSP"), 5);
  EXPECT_GE(open_lisp_input("TWO.LSP"), 5);  // closes ONE.LSP first
  EXPECT_EQ(lisp_file_fake::Handles.size(), 1u);
  READF();
  EXPECT_EQ(LPOP(), small_int(2));
  // RDS closes the input file and leaves NIL as its result.
  RDS();
  EXPECT_EQ(LPOP(), NIL);
  EXPECT_FALSE(lisp_input_open());
  EXPECT_TRUE(lisp_file_fake::Handles.empty());
}

// ---- a source of the caller's own (the lesson interpreter's code stream) ----------------------

const char* OwnSourceText = "";

// The cast keeps bytes from 0x80 up positive, so that none can be taken for the -1 of the end. The
// pointer does not move past the terminator, so further calls go on answering -1.
int own_source() { return *OwnSourceText != 0 ? static_cast<unsigned char>(*OwnSourceText++) : -1; }

// Reading (A) also takes the B, so the next datum is C; the blank after C is lost in the same way,
// and D follows. The values stay on the stack, each new one becoming element(0).
TEST_F(ReaderTest, OwnSourceLosesTheCharacterAfterEachDatum) {
  OwnSourceText = "(A)BC D";
  read_datum(own_source);
  EXPECT_EQ(printed_top(), "(A)");
  read_datum(own_source);
  EXPECT_EQ(printed_top(), "C");
  read_datum(own_source);
  EXPECT_EQ(printed_top(), "D");
  read_datum(own_source);
  EXPECT_EQ(element(0), id::EOFL);
}

// ---- IMPLODE -----------------------------------------------------------------------------

TEST_F(ReaderTest, ImplodeOfNilIsNil) {
  // An empty list gives NIL, where an empty file gives EOFL.
  LPUSH(NIL);
  IMPLODE();
  EXPECT_EQ(LPOP(), NIL);
  EXPECT_EQ(StackTop, 0);
}

// EXPLODE lists the characters 1 and 2, not the numbers, and IMPLODE reads them as digits, so the
// number 12 comes back.
TEST_F(ReaderTest, ImplodeUndoesExplode) {
  LPUSH(small_int(12));
  EXPLODE();
  LispValue list = element(0);
  EXPECT_EQ(car_of(list), id::ch('1'));
  EXPECT_EQ(car_of(cdr_of(list)), id::ch('2'));
  EXPECT_EQ(cdr_of(cdr_of(list)), NIL);
  IMPLODE();
  EXPECT_EQ(LPOP(), small_int(12));
}

struct NotCharacterCase {
  LispValue element;
  const char* printed;
};

TEST_F(ReaderTest, ImplodeReportsElementsThatAreNotCharacters) {
  // The element's payload still serves as the character code.
  const NotCharacterCase cases[] = {
      {small_int(0x41), "(A A B)"},  // payload 0x1041: 'A'
      {id::CAR, "(A  B)"},           // 271: code 15, a one-character token
      {NIL, "(A NIL B)"},            // code 0, the one-character token NIL
  };
  for (const NotCharacterCase& c : cases) {
    Errors.clear();
    push_char_list("(A ? B)");
    // The three CDRs step over "(", "A" and the blank to the ?, which is replaced in place by the
    // element under test.
    car_of(cdr_of(cdr_of(cdr_of(element(0))))) = c.element;
    IMPLODE();
    ASSERT_EQ(Errors.size(), 1u);
    EXPECT_EQ(Errors[0].message, "not character for IMPLODE");
    EXPECT_EQ(Errors[0].culprit, c.element);
    // Code 15 is checked as an identifier and not through its printed form: 271 is 256 + 15, so
    // the low byte of id::CAR is 15.
    if (c.element == id::CAR) {
      EXPECT_EQ(car_of(cdr_of(element(0))), id::ch(15));
    } else {
      EXPECT_EQ(printed_top(), c.printed);
    }
    LPOP();
  }
}

// The break loop that a LISP error runs reads lines of its own; the read
// that raised the error must carry on where it was.
std::string NestedRead;

// This runs while the outer IMPLODE is still in the middle of its read. The nested datum holds a
// text and a number, so it works through the same kinds of token as the read it interrupts, and
// implode_printed leaves the stack as it found it.
void read_inside_the_error(const char* message, LispValue culprit) {
  record_error(message, culprit);
  NestedRead = implode_printed("(X \"nested\" 1.5)");
}

TEST_F(ReaderTest, ReadCarriesOnAfterAReadInsideItsError) {
  lisp_error_observer = read_inside_the_error;
  push_char_list("(A \"t?t\" ? B)");
  LispValue list = element(0);
  // Counting from 0, the first ? is element 5, inside the text, and the second is element 9,
  // between two tokens. One error thus comes with a text half collected, the other at the start of
  // a token.
  for (int i = 0; i < 5; ++i) list = cdr_of(list);
  car_of(list) = small_int('Q');
  for (int i = 0; i < 4; ++i) list = cdr_of(list);
  car_of(list) = small_int('Z');
  IMPLODE();
  // One error for each replaced element; the nested reads must raise none of their own.
  EXPECT_EQ(Errors.size(), 2u);
  EXPECT_EQ(NestedRead, "(X \"nested\" 1.500000)");
  EXPECT_EQ(printed_top(), "(A \"tQt\" Z B)");
  LPOP();
  EXPECT_EQ(StackTop, 0);
}

// ---- the NamePool and the number stores at their limits --------------------------------------

TEST_F(ReaderTest, ExistingIdentifierIsFoundInAFullNamePool) {
  // With a single byte left, names that exist and one-character names must still be found, and the
  // fill of the pool must not change. Collecting a name therefore may not depend on there being
  // room to store it.
  NamePool.used = NamePoolSize - 1;
  implode_string("(CAR IMPLODE SAM_VAR x)");
  EXPECT_EQ(car_of(element(0)), id::CAR);
  EXPECT_EQ(car_of(cdr_of(element(0))), id::IMPLODE);
  EXPECT_EQ(car_of(cdr_of(cdr_of(element(0)))), id::SAM_VAR);
  EXPECT_EQ(car_of(cdr_of(cdr_of(cdr_of(element(0))))), id::ch('x'));
  EXPECT_EQ(NamePool.used, NamePoolSize - 1);
}

TEST_F(ReaderTest, NewNameThatDoesNotFitTakesTheNamePoolFailure) {
  const int used = NamePoolSize - 5;
  NamePool.used = used;
  // The five free bytes are filled with a known character, so that even part of the eight-letter
  // name written there would show up in the loop at the end.
  std::memset(&NamePool.bytes[used], '#', NamePoolSize - used);
  int count = Identifiers.count;
  try {
    implode_string("ABCDEFGH");
    FAIL() << "the name was interned";
  } catch (const FatalUnwind& unwind) {
    // 104 is the value of an unwind that finds no catch frame waiting for it.
    EXPECT_EQ(unwind.value, 104);
  }
  // A failed name must leave neither pool space taken nor an identifier counted.
  EXPECT_EQ(NamePool.used, used);
  EXPECT_EQ(Identifiers.count, count);
  for (int i = used; i < NamePoolSize; ++i) EXPECT_EQ(NamePool.bytes[i], '#');
}

TEST_F(ReaderTest, IdentifierLongerThanThePoolFailsSafely) {
  // The name is three times the size of the whole pool, so the read has to give up while still
  // collecting it; the fill of the pool must stay within its size.
  lisp_file_fake::Files["LONG.LSP"] = std::string(3 * NamePoolSize, 'Q');
  open_lisp_input("LONG.LSP");
  EXPECT_THROW(READF(), FatalUnwind);
  EXPECT_LE(NamePool.used, NamePoolSize);
}

// 6000 digits are too many and end in message 145, while the 4001 digits of the next test still
// fit.
TEST_F(ReaderTest, NumberTooLongForTheDigitPoolTakesTheLargeNumberFailure) {
  lisp_file_fake::Files["DIGITS.LSP"] = std::string(6000, '7');
  open_lisp_input("DIGITS.LSP");
  EXPECT_THROW(READF(), FatalUnwind);
  EXPECT_EQ(ReportedMessages, std::vector<int>{145});
}

TEST_F(ReaderTest, LongestBigIntegerReadsAndPrints) {
  // A 1 followed by 4000 zeros; every zero must be kept for the printed form to equal the input.
  std::string digits = "1" + std::string(4000, '0');
  EXPECT_EQ(implode_printed(digits), digits);
}

TEST_F(ReaderTest, LongListsNeedNoStackPerElement) {
  std::string text = "(";
  for (int i = 0; i < 3000; ++i) text += "1 ";
  text += ")";
  lisp_file_fake::Files["LONGLIST.LSP"] = text;
  open_lisp_input("LONGLIST.LSP");
  READF();
  // Only the finished list may remain. If each of the 3000 elements had held a stack entry until
  // the closing parenthesis, a long file list would exhaust the stack.
  EXPECT_EQ(StackTop, 1);
  int length = 0;
  for (LispValue l = element(0); is_pair(l); l = cdr_of(l)) ++length;
  EXPECT_EQ(length, 3000);
}

// ---- READ and READ_LINE at the keyboard --------------------------------------------------

// Queues the keys of a key script for the next key reads.
void type_keys(const std::string& script) {
  std::vector<KeyEvent> events;
  KeyScriptError error;
  // A failed ASSERT leaves only this function, so the calling test would carry on without its
  // keys; the recorded failure then explains what follows.
  ASSERT_TRUE(parse_key_script(script, events, error)) << error.message;
  play_key_script(events);
}

struct TypedLineCase {
  std::string keys;
  std::string line;  // the text READ_LINE makes
  std::string echo;  // what it writes while the line is typed
};

// The echo starts with a blank and a backspace, and Enter adds a blank and the line end. Deleting
// a character writes " \b\b \b", but Backspace on an empty line writes nothing. The * stays ASCII
// in the line made here, unlike in a text that the reader reads.
TEST_F(ReaderTest, ReadLineEchoesAndEdits) {
  const TypedLineCase cases[] = {
      {"AB{Enter}", "AB", " \bAB \r\n"},
      {"AB{Backspace}C{Enter}", "AC", " \bAB \b\b \bC \r\n"},
      {"{Backspace}X{Enter}", "X", " \bX \r\n"},
      {"{Enter}", "", " \b \r\n"},
      {"a*b{Enter}", "a*b", " \ba*b \r\n"},
  };
  for (const TypedLineCase& c : cases) {
    type_keys(c.keys);
    begin_capture();
    READ_LINE();
    EXPECT_EQ(end_capture(), c.echo) << c.keys;
    ASSERT_TRUE(is_text(element(0)));
    EXPECT_EQ(text_chars(element(0)), c.line) << c.keys;
    LPOP();
  }
}

// Keys beyond the longest line are neither stored nor echoed, but Enter still ends the line.
TEST_F(ReaderTest, ReadLineKeepsAtMostItsLongestLine) {
  type_keys(std::string(700, 'k') + "{Enter}");
  begin_capture();
  READ_LINE();
  std::string echo = end_capture();
  EXPECT_EQ(std::string(text_chars(element(0))), std::string(MaxLineLength, 'k'));
  EXPECT_EQ(echo, " \b" + std::string(MaxLineLength, 'k') + " \r\n");
}

// Only the first datum of the line counts, so (C) is dropped and does not reach the next case.
// Enter closes an open list. An empty line gives NIL, but a line of blanks gives the identifier
// for a closing parenthesis.
TEST_F(ReaderTest, ReadTakesOneDatumFromATypedLine) {
  const ReadCase cases[] = {
      {"(PLUS 1 2{Enter}", "(PLUS 1 2)"},
      {"(A B) (C){Enter}", "(A B)"},
      {"-3{Enter}", "-"},
      {"\"A*B\"{Enter}", "\"A*B\""},
      {"12.5{Enter}", "12.500000"},
      {"{Enter}", "NIL"},
      {"   {Enter}", ")"},
  };
  for (const ReadCase& c : cases) {
    type_keys(c.input);
    begin_capture();
    READ();
    // This capture only takes the echo of the typing. It has to end before printed_top starts its
    // own, which uses the same file.
    end_capture();
    EXPECT_EQ(printed_top(), c.printed) << c.input;
    LPOP();
    EXPECT_EQ(StackTop, 0);
  }
}

// ---- DSKIN -----------------------------------------------------------------------------

TEST_F(ReaderTest, DskinEvaluatesEachDatumOfTheFile) {
  // Each form is followed by a line end, whose first character is the one lost after a datum, so
  // the second form is read whole.
  lisp_file_fake::Files["PROG.LSP"] = "(SETQ X 5)\r\n(SETQ Y (QUOTE (A B)))\r\n";
  implode_string("(PROG LSP)");
  LispValue arguments = LPOP();
  // DSKIN takes the file name and its extension as two identifiers, here PROG and LSP, which
  // together name PROG.LSP.
  LPUSH(car_of(arguments));
  LPUSH(car_of(cdr_of(arguments)));
  DSKIN();
  // The result is the first argument. The values of the evaluated forms do not stay on the stack;
  // their effects are seen in the value cells of X and Y.
  EXPECT_EQ(LPOP(), identifier_named("PROG"));
  EXPECT_EQ(StackTop, 0);
  EXPECT_EQ(value_cell(id::ch('X')), small_int(5));
  LPUSH(value_cell(id::ch('Y')));
  EXPECT_EQ(printed_top(), "(A B)");
  LPOP();
  EXPECT_FALSE(lisp_input_open());
  EXPECT_TRUE(ReportedMessages.empty());
}

// A missing file is reported as message 121 and does not unwind: both arguments are still taken
// off and the first one is left as the result, as after a successful load.
TEST_F(ReaderTest, DskinOfAMissingFileReportsMessage121) {
  LPUSH(id::CAR);
  LPUSH(id::CDR);
  DSKIN();
  EXPECT_EQ(LPOP(), id::CAR);
  EXPECT_EQ(StackTop, 0);
  EXPECT_EQ(ReportedMessages, std::vector<int>{121});
  EXPECT_FALSE(lisp_input_open());
}

}  // namespace
