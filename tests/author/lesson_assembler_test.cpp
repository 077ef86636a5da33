// The lesson assembler: a table of expressions, texts and blocks and their
// bytes, and a table of bad sources with their exact messages. (The help
// course's page, byte for byte, is a done-when test of the tool.)
#include "author/lesson_assembler.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "support/test_names.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Each reported error becomes a non-fatal failure, and the bytes are returned all the same. A
// refused source therefore shows its messages as well as the byte difference in the test that
// called this.
Bytes assembled(const std::string& source) {
  const Assembly assembly = assemble_lesson(source, {});
  // "t.les" only fills the file name in front of the message; the source itself comes in as a
  // string.
  for (const LessonSourceError& e : assembly.errors) ADD_FAILURE() << lesson_source_error_line("t.les", e);
  return assembly.bytes;
}

struct CodeCase {
  // One string may hold several lines parted by \n, which is how the label and block cases are
  // written. In "a: jump b\nb:\njump a" the first jump takes three bytes, so b is 3 and is stored
  // as 0x03 0x00, although the label stands after its use.
  const char* source;
  // The whole output, opcode included: 0x25 begins each evaluate case. Words go low byte first, so
  // 0x1234 is 0x34 0x12, but the length of a picture goes high byte first, 0x00 0x03 for the three
  // bytes of its one dot.
  Bytes bytes;
};
// googletest finds PrintTo by argument-dependent lookup, so it has to stay in the namespace of
// CodeCase. Without it a failure would dump the raw bytes of the struct.
void PrintTo(const CodeCase& c, std::ostream* os) { *os << c.source; }

// Some rows hold bytes that the source does not spell out. In "store-column 1 2 3 4" the second
// 0xEC is the number 2, the count of the operands 3 and 4 after it. "problems" writes a length
// word that includes the 0x6A added by its end: 0x02 0x00 spans 0x23 and 0x6A, and the last 0x6A
// there is the return line. In the pages row the code starts at offset 14, so a and b, with
// nothing between them, are both 0x0E and c is 0x0F.
const CodeCase CodeCases[] = {
    // Numbers in their shortest code, and the explicit encodings.
    {"evaluate 11", {0x25, 0xFD, 0x0B, 0x00}},
    {"evaluate -32768", {0x25, 0xFD, 0x00, 0x80}},
    {"evaluate 32768", {0x25, 0xFE, 0x00, 0x80, 0x00, 0x00}},
    {"evaluate -2147483648", {0x25, 0xFE, 0x00, 0x00, 0x00, 0x80}},
    {"evaluate 0x1F", {0x25, 0xFD, 0x1F, 0x00}},
    {"evaluate ($WORD 5)", {0x25, 0xFD, 0x05, 0x00}},
    {"evaluate ($LONG -1)", {0x25, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF}},
    {"evaluate ($OP 0x37)", {0x25, 0x5F, 0x37}},
    {"evaluate ($OP 1 x y)", {0x25, 0x5F, 0x01, 0xD1, 0xD2}},
    {"evaluate ($LIST23 x 1)", {0x25, 0x23, 0x02, 0xD1, 0xEB}},
    {"evaluate ($NEGATE 3)", {0x25, 0x12, 0xED}},
    // Identifiers.
    {"evaluate A", {0x25, 0xA0}},
    {"evaluate z", {0x25, 0xD3}},
    {"evaluate RIEMANN_VAR", {0x25, 0x60}},
    {"evaluate PARSE_EXPR_LIST", {0x25, 0x9F}},
    {"evaluate STUDENT_INPUT2", {0x25, 0x72}},
    {"evaluate \u03C0", {0x25, 0xD4}},
    {"evaluate $CHAR16", {0x25, 0xD4}},
    {"evaluate $CHAR25", {0x25, 0xD5}},
    {"evaluate $CHAR27", {0x25, 0xD6}},
    {"evaluate $CHAR19", {0x25, 0xD7}},
    {"evaluate ()", {0x25, 0x10, 0x00}},
    {"evaluate (NIL)", {0x25, 0x00}},
    {"evaluate (e)", {0x25, 0x0F}},
    {"evaluate (\u03C0)", {0x25, 0x0E}},
    {"evaluate e", {0x25, 0xBE}},
    // Operators: by their first code, the escape from 0x5F on and for 0x10,
    // 0x12 and 0x23; a list otherwise.
    {"evaluate (EQUAL x 1)", {0x25, 0x46, 0xD1, 0xEB}},
    {"evaluate (GET_ALGREAD x)", {0x25, 0x5F, 0x68, 0xD1}},
    {"evaluate (WRITE_FORM x)", {0x25, 0x5F, 0x10, 0xD1}},
    {"evaluate (LIST x)", {0x25, 0x5F, 0x23, 0xD1}},
    {"evaluate (UNDEFP x)", {0x25, 0x5F, 0x5F, 0xD1}},
    {"evaluate (EQC x)", {0x25, 0x10, 0x02, 0x2C, 0xD1}},
    {"evaluate (e x)", {0x25, 0x10, 0x02, 0xBE, 0xD1}},
    {"evaluate ((x) y)", {0x25, 0x10, 0x02, 0x10, 0x01, 0xD1, 0xD2}},
    {"evaluate (1 2)", {0x25, 0x10, 0x02, 0xEB, 0xEC}},
    // Infix, with lesson variables standing in.
    {"evaluate {2x}", {0x25, 0x03, 0xEC, 0xD1}},
    {"evaluate {@V0+@V1*@V0}", {0x25, 0x01, 0x7B, 0x03, 0x7C, 0x7B}},
    {"evaluate {-x}", {0x25, 0x5F, 0x12, 0xD1}},
    // Texts and their escapes.
    {"evaluate \"a\\Wb\"", {0x25, 0xFC, 'a', '\\', 'W', 'b', 0x00}},
    {"evaluate \"\\\"\"", {0x25, 0xFC, '\\', '"', 0x00}},
    {"evaluate \"{box}{enter}{down}\"", {0x25, 0xFC, 0x8D, 0x8A, 0x8B, 0x02, 0x00}},
    {"evaluate \"{^x2 }\"", {0x25, 0xFC, 0xF8, 0xB2, 0xA0, 0x00}},
    {"evaluate \"{x7F}{{}}\"", {0x25, 0xFC, 0x7F, '{', '}', 0x00}},
    {"evaluate \"\u03C0\u221A\u00B7\u2264\u2265\u2260\"", {0x25, 0xFC, 0x10, 0x12, 0x18, 0x1B, 0x1D, 0x1F, 0x00}},
    {"evaluate \"# not a comment\" # a comment", {0x25, 0xFC, '#', ' ', 'n', 'o', 't', ' ', 'a', ' ', 'c', 'o', 'm',
                                                  'm', 'e', 'n', 't', 0x00}},
    // Operand kinds and counted operands.
    {"key-guide 0 7", {0x70, 0x00, 0x07, 0x00}},
    {"call 1 0x203", {0x1C, 0x02, 0x01, 0x00, 0x03, 0x02}},
    {"entries 41 5", {0x19, 0x29, 0x01, 0x05, 0x00}},
    {"show", {0x84, 0x00}},
    {"assign-choice V0 1 x", {0x0B, 0x7B, 0xEC, 0xEB, 0xD1}},
    {"store-column 1 2 3 4", {0x2B, 0xEB, 0xEC, 0xEC, 0xED, 0xEE}},
    {"calculator QUIT", {0x09, 'Q', 'U', 'I', 'T', ' '}},
    {"define-defer D1 (\"SIMP\" \"FAC\")", {0x18, 'D', '1', ' ', '(', '"', 'S', 'I', 'M', 'P', '"', ' ', '"', 'F', 'A',
                                             'C', '"', ')', ' '}},
    {"score \"a\" \"b\" \"c\" x", {0x58, 0x00, 0x5F, 0x10, 0x22, 0x10, 0x01, 0xFC, 'a', 0x00, 0x5F, 0x10, 0x22, 0x10,
                                  0x01, 0xFC, 'b', 0x00, 0x5F, 0x10, 0x22, 0x10, 0x01, 0xFC, 'c', 0x00, 0x01, 0xD1}},
    {"bytes 00 ff 7", {0x00, 0xFF, 0x07}},
    // Labels before and after, alone, and by offset.
    {"a: jump b\nb:\njump a", {0x3B, 0x03, 0x00, 0x3B, 0x00, 0x00}},
    {"far = 0x1234\njump far", {0x3B, 0x34, 0x12}},
    // Blocks.
    {"problems\nreturn\nend", {0x59, 0x02, 0x00, 0x6A, 0x6A}},
    {"problems\nend-problems\nend\nreturn", {0x59, 0x02, 0x00, 0x23, 0x6A, 0x6A}},
    {"answer-rules r\nr: rules\nrule (NONNULL x)\nfeedback \"no\" y\nend",
     {0x2D, 0x03, 0x00, 0x01, 0x54, 0xD1, 0x02, 0xFC, 'n', 'o', 0x00, 0xD2}},
    {"rules\nend", {0x00}},
    {"pages (a (b c))\na:\nb: cursor-home\nc: return",
     {0x88, 0x4C, 0x02, 0x52, 0x0E, 0x00, 0x4C, 0x02, 0x52, 0x0E, 0x00, 0x52, 0x0F, 0x00, 0x79, 0x6A}},
    {"picture\ndot (0,4)\nend", {0x1D, 0x00, 0x03, 0x26, 0x80, 0x04}},
};

// The fixture has no state of its own; it only ties the test body to the type of the table's rows.
class CodeTest : public testing::TestWithParam<CodeCase> {};

// Whole vectors are compared, so a missing or an extra byte at the end fails just as a wrong one
// does.
TEST_P(CodeTest, AssemblesToTheBytes) { EXPECT_EQ(assembled(GetParam().source), GetParam().bytes); }

// A new row in the table becomes a test by itself. googletest wants distinct names within a suite,
// so the rows must not end up with the same name.
INSTANTIATE_TEST_SUITE_P(Sources, CodeTest, testing::ValuesIn(CodeCases), NameFromPrintedCase());

struct ErrorCase {
  // A std::string, unlike the source in CodeCase, because several rows are put together at run
  // time from many() and repeated characters.
  std::string source;
  const char* message;  // the first error, as the tool writes it
};
// Cut to 60 characters because some sources are huge: the last row holds 65536 byte pairs. A
// shorter source is printed whole, and two sources that differ only after the 60th character print
// alike.
void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.source.substr(0, 60); }

// The space goes before each word, so the result can follow a mnemonic directly: "show" +
// many("x", 256) is one line with 256 operands. Zero times gives an empty string.
std::string many(const std::string& word, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += " " + word;
  return text;
}

// Lines and columns count from 1, and a missing operand is placed just past the text: "  ink" is
// five characters long, so the column is 6. Limits are tried one step beyond: 82 bytes for 81, 42
// for 41, 128 pages for 127. The 128th page stands at 7 + 2 * 128 = column 263. A number over 32
// bits has its own message, with hexadecimal shown in decimal, but 0x10000000000000000, 2 to the
// 64th, is refused like an unknown name.
const ErrorCase ErrorCases[] = {
    {"frobnicate", "t.les:1:1: unknown mnemonic frobnicate"},
    {"  ink", "t.les:1:6: ink takes 1 operand(s)"},
    {"ink 1 2", "t.les:1:7: too many operands for ink"},
    {"jump nowhere", "t.les:1:6: undefined label nowhere"},
    {"a:\nreturn\na: return", "t.les:3:1: label a is defined twice"},
    {"far = 70000", "t.les:1:7: an offset 70000 is outside 0 .. 65535"},
    {"key-guide 256 0", "t.les:1:11: a key guide 256 is outside 0 .. 255"},
    {"key-guide 1", "t.les:1:12: key-guide takes a key guide and a value"},
    {"call-entries 42", "t.les:1:14: an entry table 42 is outside 0 .. 41"},
    {"entries 1" + many("0", 40), "t.les:1:11: more than 39 operands"},
    {"show" + many("x", 256), "t.les:1:6: more than 255 operands"},
    {"ink two", "t.les:1:5: no code stands for two"},
    {"ink x+1", "t.les:1:5: \"x+1\" is no expression (infix is written {...})"},
    {"ink 4294967296", "t.les:1:5: the number 4294967296 needs more than 32 bits"},
    {"ink 0x100000000", "t.les:1:5: the number 4294967296 needs more than 32 bits"},
    {"ink 0x10000000000000000", "t.les:1:5: no code stands for 0x10000000000000000"},
    {"ink 99999999999999999999", "t.les:1:5: no code stands for 99999999999999999999"},
    {"ink SUM", "t.les:1:5: SUM takes 2 operand(s): write (SUM ...)"},
    {"ink (SUM x)", "t.les:1:6: SUM takes 2 operand(s): write (SUM ...)"},
    {"ink (MAT x)", "t.les:1:6: no code stands for MAT"},
    {"ink (x", "t.les:1:5: a list without its closing )"},
    {"ink x)", "t.les:1:6: too many operands for ink"},
    {"ink ($WORD 40000)", "t.les:1:12: a 16-bit number 40000 is outside -32768 .. 32767"},
    {"ink ($OP 121)", "t.les:1:10: an operator code 121 is outside 0 .. 120"},
    {"ink ($OP 1 x)", "t.les:1:5: operator 1 takes 2 operand(s), not 1"},
    {"ink ($NEGATE x y)", "t.les:1:5: $NEGATE takes 1 operand(s), not 2"},
    {"ink ($BOGUS x)", "t.les:1:6: unknown explicit encoding $BOGUS"},
    {"ink {x+}", "t.les:1:5: Cannot understand expression."},
    {"ink {(x+1}", "t.les:1:5: Expecting a ) in expression."},
    {"ink {99999999999}", "t.les:1:5: the number 99999999999 needs more than 32 bits"},
    {"ink {@V99}", "t.les:1:6: @V99 is no lesson variable"},
    {"ink {x", "t.les:1:5: an expression without its closing }"},
    {"ink \"" + std::string(82, 'a') + "\"", "t.les:1:6: a text of 82 bytes, above the 81 a text holds"},
    {"ink \"ab{x00}\"", "t.les:1:9: a text cannot hold the byte 00"},
    {"ink \"{bold}\"", "t.les:1:6: unknown text escape {bold}"},
    {"ink \"a}\"", "t.les:1:7: a } in a text is written }}"},
    {"ink \"caf\u00E9\"", "t.les:1:9: a character texts cannot hold (write it as {xHH})"},
    {"ink \"ab", "t.les:1:5: a text without its closing quote"},
    {"calculator", "t.les:1:11: calculator takes 1 operand(s)"},
    {"calculator (A", "t.les:1:12: a datum without its closing )"},
    {"calculator ;x", "t.les:1:12: a datum cannot be a comment"},
    {"score \"a\" \"b\" x", "t.les:1:15: score takes three texts, then the forms of the report"},
    {"bytes zz", "t.les:1:7: bytes are written as hexadecimal pairs (00 .. FF)"},
    {"pages a", "t.les:1:7: pages takes one group: pages (...)"},
    {"pages (a\na:", "t.les:1:7: a group of pages without its closing )"},
    {"pages (" + many("a", 128) + ")\na:", "t.les:1:263: more than 127 pages"},
    {"pages " + std::string(17, '(') + "a" + std::string(17, ')') + "\na:", "t.les:1:23: pages nested deeper than 16"},
    {"problems\nreturn", "t.les:1:1: a problems block without its end"},
    {"end", "t.les:1:1: end without a block to end"},
    {"rules\nrule x\nend", "t.les:3:1: the last rule has no feedback line"},
    {"rules\nfeedback x\nend", "t.les:2:1: a feedback line without its rule"},
    {"rules\nink 1\nend", "t.les:2:1: only rule and feedback lines stand in a rules block"},
    {"rules\nrule x y\nfeedback\nend", "t.les:2:8: a rule is one expression"},
    {"picture\nbogus\nend", "t.les:2:1: picture: unknown command bogus"},
    {"picture nothere", "t.les:1:9: no picture ./pictures/nothere.pic, .png or .bin"},
    {"bytes" + many("6a", 65536), "t.les:1:1: the member passes 65535 bytes here"},
};

// A second fixture is needed because the parameter type is fixed by the base class, and these rows
// are ErrorCase.
class ErrorTest : public testing::TestWithParam<ErrorCase> {};

TEST_P(ErrorTest, RefusesWithTheMessage) {
  // The empty options name no course directory, which is why the missing picture is expected under
  // "./pictures". That row therefore relies on the working directory having no picture called
  // nothere.
  const Assembly assembly = assemble_lesson(GetParam().source, {});
  // This must be an ASSERT: front() on an empty vector is undefined, so the test has to stop here
  // when the source was accepted.
  ASSERT_FALSE(assembly.errors.empty());
  // Only the first error is compared, so a row may cause further ones. The order in which the
  // assembler lists its errors matters here.
  EXPECT_EQ(lesson_source_error_line("t.les", assembly.errors.front()), GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(Sources, ErrorTest, testing::ValuesIn(ErrorCases), NameFromPrintedCase());

// One error a line, each line's own; the good lines still count for labels.
TEST(LessonAssembler, ReportsEveryLineWithAnError) {
  const Assembly assembly = assemble_lesson("ink\nreturn\nfrob\njump later\nlater: return\n", {});
  // An ASSERT, since the two lines below index into the errors.
  ASSERT_EQ(assembly.errors.size(), 2u);
  EXPECT_EQ(assembly.errors[0].line, 1);
  EXPECT_EQ(assembly.errors[1].line, 3);
}

// The options come from the path alone; the source is not looked at.
TEST(LessonAssembler, TheHelpLimitHoldsUnderHelp) {
  EXPECT_EQ(assembly_options_for("course/help/help0.les").limit, HelpPageLimit);
  // The file name says nothing of help here, so the folder decides, and its letter case does not
  // matter.
  EXPECT_EQ(assembly_options_for("course/HELP/x.les").limit, HelpPageLimit);
  EXPECT_EQ(assembly_options_for("course/lessons/x.les").limit, LessonMemberLimit);
  // The course directory is the part of the path before the folder that holds the source.
  EXPECT_EQ(assembly_options_for("course/lessons/x.les").course_directory, "course");
}

}  // namespace
