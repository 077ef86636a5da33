// The expression lexer and parser: the prefix forms typed mathematics turns
// into, the two kinds of syntax error with their reports, parameter mode,
// the list parsers, and parses that run while the collectors move things.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lisp/builtins.h"
#include "lisp/catch.h"
#include "lisp/collectors.h"
#include "math/parser_support.h"
#include "support/run_program.h"

using namespace parser_support;

namespace {

// The form is compared as text: the rendering made by show in the parser tests, the token string
// made by tokens_of in the lexer tests.
struct ParseCase {
  const char* text;
  const char* form;
};

// Every case parses outside the calculator with blanks skipped.
void expect_forms(const std::vector<ParseCase>& cases) {
  // Both the form and the stack are compared. On success parsed only pops the result, so a native
  // that left an extra slot or took one too many would show up as a changed StackTop.
  for (const ParseCase& c : cases) {
    int depth = StackTop;
    EXPECT_EQ(parsed(c.text), c.form) << "text: " << c.text;
    EXPECT_EQ(StackTop, depth) << "text: " << c.text;
  }
}

// The text with the system font's glyph `code` in place of every '@'.
std::string with_glyph(std::string text, unsigned char code) {
  // The text came in by value, so the replacement works on a private copy. The cast stores glyph
  // codes above 127 as the same byte even where char is signed.
  for (char& c : text) {
    if (c == '@') c = static_cast<char>(code);
  }
  return text;
}

class ParserForms : public ParserTest {};

// Products and quotients share one level and group to the left, so "x/2y" is (x/2) times y, not x
// over 2y. Powers group to the right: "x^2^3" is x^(2^3). Letters that spell no function name
// multiply one by one, which makes "exp" e times x times p. A blank between factors does not
// change the grouping: "x + 1 y" and "x+1y" give the same form.
TEST_F(ParserForms, SumsProductsAndPowers) {
  expect_forms({
      {"2x^2-3x+1", "(SUM (DIF (PROD 2 (PWR x 2)) (PROD 3 x)) 1)"},
      {"a+b+c", "(SUM (SUM a b) c)"},
      {"a-b-c", "(DIF (DIF a b) c)"},
      {"2+3", "(SUM 2 3)"},
      {"-x^2", "(NEG (PWR x 2))"},
      {"x/2y", "(PROD (QUOT x 2) y)"},
      {"x/2/y", "(QUOT (QUOT x 2) y)"},
      {"2*x", "(PROD 2 x)"},
      {"x^2^3", "(PWR x (PWR 2 3))"},
      {"x^-1", "(PWR x -1)"},
      {"2*-3", "(PROD 2 -3)"},
      {"2(x+1)", "(PROD 2 (SUM x 1))"},
      {"(x+1)(x-1)", "(PROD (SUM x 1) (DIF x 1))"},
      {"xy", "(PROD x y)"},
      {"x(y)", "(PROD x y)"},
      {"2(3)", "(PROD 2 3)"},
      {"2sin(x)", "(PROD 2 (FUNC (QUOTE (SIN x))))"},
      {"x sin(x)", "(PROD x (FUNC (QUOTE (SIN x))))"},
      {"2 x", "(PROD 2 x)"},
      {"x + 1 y", "(SUM x (PROD 1 y))"},
      {"x+1y", "(SUM x (PROD 1 y))"},
      {"2e", "(PROD 2 e)"},
      {"exp", "(PROD (PROD e x) p)"},
      {"((x))", "x"},
      {"2x^2y", "(PROD (PROD 2 (PWR x 2)) y)"},
      {"a/b*c", "(PROD (QUOT a b) c)"},
      {"2^x(y)", "(PROD (PWR 2 x) y)"},
      {"X+x", "(SUM X x)"},
  });
}

// A minus directly before an integer makes a negative number, but only once and only for a nonzero
// value: "--5" is NEG of -5, and "-0" stays (NEG 0). A power binds tighter than the sign, so
// "-2^2" is NEG of 2^2 and not the square of -2. Decimals keep the NEG outside, and a plus sign
// disappears.
TEST_F(ParserForms, SignsBeforeFactors) {
  expect_forms({
      {"-5", "-5"},
      {"-0", "(NEG 0)"},
      {"--5", "(NEG -5)"},
      {"+5", "5"},
      {"+-x", "(NEG x)"},
      {"-x", "(NEG x)"},
      {"-(x+1)", "(NEG (SUM x 1))"},
      {"-2^2", "(NEG (PWR 2 2))"},
      {"-1.5", "(NEG (FIXED_POINT (QUOT 15 10)))"},
      {"x-5", "(DIF x 5)"},
      {"x+-5", "(SUM x -5)"},
      {"-123456789012345678901234567890", "-123456789012345678901234567890"},
  });
}

// A decimal stays exact: its digits without the dot over 10 to the number of digits after it, not
// reduced, so "0.25" is 25/100. An exponent of zero or more on a whole number is multiplied out
// ("2E3" is 2000); a fraction or a negative exponent keeps a PWR of 10. Only a capital E starts an
// exponent, so "2e3" is 2 times e times 3. A second dot starts a new number, hence the product for
// "2.5.5".
TEST_F(ParserForms, Numbers) {
  expect_forms({
      {"0", "0"},
      {"4095", "4095"},
      {"4096", "4096"},
      {"007", "7"},
      {"1234567890", "1234567890"},
      {"999999999999999999", "999999999999999999"},
      {"0000000000000000001", "1"},
      {"123456789012345678901234567890", "123456789012345678901234567890"},
      {"3.14", "(FIXED_POINT (QUOT 314 100))"},
      {"3.", "(FIXED_POINT (QUOT 3 1))"},
      {".5", "(FIXED_POINT (QUOT 5 10))"},
      {"0.25", "(FIXED_POINT (QUOT 25 100))"},
      {"1.5E-2", "(FIXED_POINT (PROD (QUOT 15 10) (PWR 10 -2)))"},
      {"2.5E+1", "(FIXED_POINT (PROD (QUOT 25 10) (PWR 10 1)))"},
      {"2.5E1", "(FIXED_POINT (PROD (QUOT 25 10) (PWR 10 1)))"},
      {"1E2", "(FIXED_POINT 100)"},
      {"2E3", "(FIXED_POINT 2000)"},
      {"2E+3", "(FIXED_POINT 2000)"},
      {"1E-2", "(FIXED_POINT (PROD 1 (PWR 10 -2)))"},
      {"1E0", "(FIXED_POINT 1)"},
      {"3E25", "(FIXED_POINT 30000000000000000000000000)"},
      {"1.000000000000000000001", "(FIXED_POINT (QUOT 1000000000000000000001 1000000000000000000000))"},
      {"2e3", "(PROD (PROD 2 e) 3)"},
      {"1.5x", "(PROD (FIXED_POINT (QUOT 15 10)) x)"},
      {"1.5e2", "(PROD (PROD (FIXED_POINT (QUOT 15 10)) e) 2)"},
      {"2.5.5", "(PROD (FIXED_POINT (QUOT 25 10)) (FIXED_POINT (QUOT 5 10)))"},
  });
}

// An exponent written between name and argument is held back and wrapped around the finished call,
// so "sin^2(x)" and "sin(x)^2" give one form. What stands between log and its parenthesis is the
// base, even a product as in "log2x(8)"; in "log(2)(8)" the parenthesis follows at once, so 2 is
// the argument and 8 a factor. The sign & takes a following power under the root, while
// "sqrt(x)^2" squares the root. Names match in either case, but variables keep theirs.
TEST_F(ParserForms, Functions) {
  expect_forms({
      {"sin^2(x)", "(PWR (FUNC (QUOTE (SIN x))) 2)"},
      {"sin(x)^2", "(PWR (FUNC (QUOTE (SIN x))) 2)"},
      {"sin^(2)(x)", "(PWR (FUNC (QUOTE (SIN x))) 2)"},
      {"arccot^n(x)", "(PWR (FUNC (QUOTE (ARCCOT x))) n)"},
      {"SIN(x)", "(FUNC (QUOTE (SIN x)))"},
      {"Cos(X)", "(FUNC (QUOTE (COS X)))"},
      {"cos(t)", "(FUNC (QUOTE (COS t)))"},
      {"tan(x)+sec(x)", "(SUM (FUNC (QUOTE (TAN x))) (FUNC (QUOTE (SEC x))))"},
      {"csc(x)cot(x)", "(PROD (FUNC (QUOTE (CSC x))) (FUNC (QUOTE (COT x))))"},
      {"arcsin(x)", "(FUNC (QUOTE (ARCSIN x)))"},
      {"arccos(x)", "(FUNC (QUOTE (ARCCOS x)))"},
      {"arctan(x)", "(FUNC (QUOTE (ARCTAN x)))"},
      {"arcsec(x)", "(FUNC (QUOTE (ARCSEC x)))"},
      {"arccsc(x)", "(FUNC (QUOTE (ARCCSC x)))"},
      {"log(x)", "(FUNC (QUOTE (LOG x)))"},
      {"log10(x)", "(FUNC (QUOTE (LOGA 10 x)))"},
      {"log2(8)", "(FUNC (QUOTE (LOGA 2 8)))"},
      {"log2x(8)", "(FUNC (QUOTE (LOGA (PROD 2 x) 8)))"},
      {"logb(x+1)", "(FUNC (QUOTE (LOGA b (SUM x 1))))"},
      {"log(2)(8)", "(PROD (FUNC (QUOTE (LOG 2))) 8)"},
      {"ln(x)", "(FUNC (QUOTE (LN x)))"},
      {"sign(x)", "(FUNC (QUOTE (SIGN x)))"},
      {"abs(x-1)", "(FUNC (QUOTE (ABS (DIF x 1))))"},
      {"min(a,b)", "(FUNC (QUOTE (MIN a b)))"},
      {"max(1,x+2)", "(FUNC (QUOTE (MAX 1 (SUM x 2))))"},
      {"back(x)", "(BACK x)"},
      {"cyan(x)", "(CYAN x)"},
      {"magenta(x)", "(MAGENTA x)"},
      {"white(x+1)", "(WHITE (SUM x 1))"},
      {"sqrt(x)", "(PWR x (QUOT 1 2))"},
      {"sqrt(x)^2", "(PWR (PWR x (QUOT 1 2)) 2)"},
      {"&x", "(PWR x (QUOT 1 2))"},
      {"&x^2", "(PWR (PWR x 2) (QUOT 1 2))"},
      {"&-x", "(PWR (NEG x) (QUOT 1 2))"},
      {"2&x", "(PROD 2 (PWR x (QUOT 1 2)))"},
      {"|x|", "(FUNC (QUOTE (ABS x)))"},
      {"2|x|", "(PROD 2 (FUNC (QUOTE (ABS x))))"},
      {"|x||y|", "(PROD (FUNC (QUOTE (ABS x))) (FUNC (QUOTE (ABS y))))"},
      {"||x|-1|", "(FUNC (QUOTE (ABS (DIF (FUNC (QUOTE (ABS x))) 1))))"},
      {"#", "#"},
      {"2#r", "(PROD (PROD 2 #) r)"},
  });
}

// Relations bind more loosely than sums and group to the left, so "x=y=z" compares the sentence
// x=y with z. The single characters {, } and _ are further spellings of <=, >= and <>.
TEST_F(ParserForms, Relations) {
  expect_forms({
      {"|x-1|<3", "(SENTENCE LTC (FUNC (QUOTE (ABS (DIF x 1)))) 3)"},
      {"a<=b", "(SENTENCE LEC a b)"},
      {"a{b", "(SENTENCE LEC a b)"},
      {"a<>b", "(SENTENCE NEC a b)"},
      {"a_b", "(SENTENCE NEC a b)"},
      {"a<b", "(SENTENCE LTC a b)"},
      {"a>b", "(SENTENCE GTC a b)"},
      {"a>=b", "(SENTENCE GEC a b)"},
      {"a}b", "(SENTENCE GEC a b)"},
      {"a=b", "(SENTENCE EQC a b)"},
      {"x=y=z", "(SENTENCE EQC (SENTENCE EQC x y) z)"},
      {"x+1=2x-3", "(SENTENCE EQC (SUM x 1) (DIF (PROD 2 x) 3))"},
      {"a<b>=c", "(SENTENCE GEC (SENTENCE LTC a b) c)"},
  });
}

// The font's own codes for pi, the root sign, the dot and the three
// relations read like their ASCII spellings.
TEST_F(ParserForms, GlyphsOfTheFont) {
  // The glyph is kept apart from the text because the same pattern "a@b" serves several codes.
  struct GlyphCase {
    const char* text;
    unsigned char glyph;
    const char* form;
  };
  const std::vector<GlyphCase> cases = {
      {"2@", PiGlyph, "(PROD 2 #)"},
      {"@x", RootGlyph, "(PWR x (QUOT 1 2))"},
      {"a@b", DotGlyph, "(PROD a b)"},
      {"a@b", AtMostGlyph, "(SENTENCE LEC a b)"},
      {"a@b", AtLeastGlyph, "(SENTENCE GEC a b)"},
      {"a@b", NotEqualGlyph, "(SENTENCE NEC a b)"},
  };
  for (const GlyphCase& c : cases) {
    // The conversion to int makes a failure print the glyph's code as a number instead of a raw
    // character.
    EXPECT_EQ(parsed(with_glyph(c.text, c.glyph)), c.form) << "glyph " << int(c.glyph);
  }
}

// A one-letter identifier is a function for the parser exactly when its
// arity byte is 1.
TEST_F(ParserForms, OneLetterFunctions) {
  // The arity byte is written through the reference that arity_of returns. It affects the next
  // parse at once, so one test can switch f between function and variable.
  arity_of(id::ch('f')) = 1;
  expect_forms({
      {"f(x)", "(FUNC (QUOTE (f x)))"},
      {"f(x)^2", "(PWR (FUNC (QUOTE (f x))) 2)"},
      {"2f(x+1)", "(PROD 2 (FUNC (QUOTE (f (SUM x 1)))))"},
      {"g(x)", "(PROD g x)"},
  });
  arity_of(id::ch('f')) = 0;
  expect_forms({{"f(x)", "(PROD f x)"}});
  // A value of 255 is nonzero and still gives a product, so testing the byte for nonzero in the
  // parser would break this case.
  arity_of(id::ch('f')) = 255;
  expect_forms({{"f(x)", "(PROD f x)"}});
}

// The parse ends at a comma (the rest is left unread), and PARSE_EXPRESSION
// gives back the caller's parameter mode.
TEST_F(ParserForms, EndsAtCommaAndKeepsParameterMode) {
  // A comma with nothing behind it is no error here, since the parse stops at the comma without
  // looking further.
  expect_forms({{"1, x", "1"}, {"x+1,", "(SUM x 1)"}});
  ParamMode = true;
  // In parameter mode the blank ends the expression, so " y" stays unread. In "x + 1" the first
  // blank comes right after x, and the sum is not seen at all.
  EXPECT_EQ(parsed("x+1 y"), "(SUM x 1)");
  EXPECT_EQ(parsed("x + 1"), "x");
  EXPECT_EQ(parsed("2,3"), "2");
  EXPECT_TRUE(ParamMode);
  ParamMode = false;
  // The same text as in parameter mode now reads on past the blank, and y becomes a factor of 1.
  EXPECT_EQ(parsed("x+1 y"), "(SUM x (PROD 1 y))");
  EXPECT_FALSE(ParamMode);
}

TEST_F(ParserForms, ExpressionLists) {
  // An empty text gives the empty list, and one comma after the last element is accepted. Only
  // commas separate elements: "1 2" is a single element, the product of 1 and 2.
  const std::vector<ParseCase> cases = {
      {"1, x+2", "(1 (SUM x 2))"},
      {"", "NIL"},
      {"a", "(a)"},
      {"1,2,3", "(1 2 3)"},
      {"1,", "(1)"},
      {"1 2", "((PROD 1 2))"},
      {" x = 1 , y<2 ", "((SENTENCE EQC x 1) (SENTENCE LTC y 2))"},
  };
  for (const ParseCase& c : cases) {
    int depth = StackTop;
    // The native is called directly instead of through parsed_with so that the depth check spans
    // the whole exchange: one text pushed, one result in its place, one pop.
    push_text(c.text);
    PARSE_EXPRESSION_LIST();
    EXPECT_EQ(show(element(0)), c.form) << "text: " << c.text;
    LPOP();
    EXPECT_EQ(StackTop, depth);
  }
  // Unlike PARSE_EXPRESSION, the list parser switches parameter mode off and leaves it off. The
  // blanks in "x + 1" therefore do not end the first element, and the flag reads false afterwards.
  ParamMode = true;
  EXPECT_EQ(parsed_with(PARSE_EXPRESSION_LIST, "x + 1, y"), "((SUM x 1) y)");
  EXPECT_FALSE(ParamMode);
}

// ---- syntax errors ---------------------------------------------------------------

struct ErrorCase {
  const char* text;
  const char* missing;  // the character named by the message, or "" for 127
};

// Function names are matched without regard to the letters behind them, so "cost" is cos followed
// by t and lacks its parenthesis, as does "sinh(x)". A relation is not accepted inside parentheses
// or bars: in "(x=1)" the closing character is expected where the = stands. An exponent mark needs
// at least one digit after it and its optional sign.
const std::vector<ErrorCase> ErrorCases = {
    {"", ""},
    {"x+", ""},
    {"x)", ""},
    {"x!", ""},
    {"3!", ""},
    {"*x", ""},
    {"x.", ""},
    {"x?", ""},
    {"1E", ""},
    {"1Ex", ""},
    {"1E+", ""},
    {"1E-", ""},
    {"1.5E", ""},
    {"1.5E-x", ""},
    {"log", ""},
    {"\x80", ""},
    {"sin x", "("},
    {"cost", "("},
    {"sinh(x)", "("},
    {"sqrt x", "("},
    {"cyan x", "("},
    {"min x", "("},
    {"log2 8", "("},
    {"sin^2 x", "("},
    {"(x+1", ")"},
    {"sin(x", ")"},
    {"max(a,b", ")"},
    {"(x=1)", ")"},
    {"min(a b)", ","},
    {"|x", "|"},
    {"|x=1|", "|"},
};

class ParserErrors : public ParserTest {};

// Outside the calculator a syntax error reports nothing and throws to
// SMERROR with NIL, which EPARSE catches.
TEST_F(ParserErrors, OutsideTheCalculatorOnlyThrow) {
  for (const ErrorCase& c : ErrorCases) {
    int depth = StackTop;
    EXPECT_EQ(parsed_with(EPARSE, c.text), "NIL") << "text: " << c.text;
    // Since parsed_with does not reset StackTop, an unchanged depth shows that the catch in EPARSE
    // drops whatever the failed parse had pushed.
    EXPECT_EQ(StackTop, depth);
  }
  // Nothing clears the records inside the loop, so one check after it covers all the cases.
  EXPECT_TRUE(ReportedNumbers.empty());
  EXPECT_TRUE(ReportedTexts.empty());
}

// Inside the calculator, error 127 or the text naming the missing
// character, once per failed parse.
TEST_F(ParserErrors, InsideTheCalculatorReportFirst) {
  InCalculator = true;
  for (const ErrorCase& c : ErrorCases) {
    // Cleared for each case so that the comparisons below can ask for exactly one entry; a second
    // report from the same parse would make the vectors differ.
    ReportedNumbers.clear();
    ReportedTexts.clear();
    EXPECT_EQ(parsed_with(EPARSE, c.text), "NIL") << "text: " << c.text;
    // An empty string stands for the plain error 127. The two kinds of report exclude each other,
    // so each branch also checks that the other record stayed empty.
    if (*c.missing == 0) {
      EXPECT_EQ(ReportedNumbers, std::vector<int>{127}) << "text: " << c.text;
      EXPECT_TRUE(ReportedTexts.empty()) << "text: " << c.text;
    } else {
      EXPECT_TRUE(ReportedNumbers.empty()) << "text: " << c.text;
      EXPECT_EQ(ReportedTexts, std::vector<std::string>{std::string("Expecting a ") + c.missing + " in expression."})
          << "text: " << c.text;
    }
  }
}

// The throw goes to a frame for SMERROR with the value NIL, past frames for
// other tags.
TEST_F(ParserErrors, ThrowGoesToSmerrorWithNil) {
  // CATCH of the tag SMERROR and the form
  // (CATCH QUIT (QUOTE (PARSE_EXPRESSION "x+"))).
  int depth = StackTop;
  // The outer tag goes first and stays below the form. The lists are then built from the inside
  // out: the first LIST2 makes the PARSE_EXPRESSION call, the second wraps it in QUOTE, and LIST3
  // makes the inner CATCH with tag QUIT. That leaves tag and form as the two arguments of the
  // outer CATCH.
  LPUSH(id::SMERROR);
  LPUSH(id::CATCH);
  LPUSH(id::QUIT);
  LPUSH(id::QUOTE);
  LPUSH(id::PARSE_EXPRESSION);
  push_text("x+");
  LIST2();
  LIST2();
  LIST3();
  CATCH();
  EXPECT_EQ(element(0), NIL);
  // The two arguments have been replaced by a single value, so the stack is one deeper than at the
  // start even though the throw crossed an inner frame.
  EXPECT_EQ(StackTop, depth + 1);
  LPOP();
}

// The list parsers: an error anywhere fails the whole list.
TEST_F(ParserErrors, ListParsersFailWhole) {
  // An empty element between commas is an error, although a single comma at the end is not. In "1
  // )" the first element is complete, but what follows is neither a comma nor the end of the text.
  EXPECT_EQ(parsed_with(PARSE_EXPR_LIST, "1,,2"), "NIL");
  EXPECT_EQ(parsed_with(PARSE_EXPR_LIST, "1, x+"), "NIL");
  EXPECT_EQ(parsed_with(PARSE_EXPR_LIST, "1 )"), "NIL");
  EXPECT_EQ(parsed_with(PARSE_EXPR_LIST, "1, x+2"), "(1 (SUM x 2))");
  InCalculator = true;
  // The failure in the first element stops the parse, so the list produces one report and the 2 is
  // not returned on its own.
  EXPECT_EQ(parsed_with(PARSE_EXPR_LIST, "sin x, 2"), "NIL");
  EXPECT_EQ(ReportedTexts, std::vector<std::string>{"Expecting a ( in expression."});
}

// A parameter-mode blank is a token: at the start it is unexpected, after
// an expression it ends it.
TEST_F(ParserErrors, BlankInParameterMode) {
  ParamMode = true;
  EXPECT_EQ(parsed_with(EPARSE, " x"), "NIL");
  EXPECT_EQ(parsed_with(EPARSE, "x "), "x");
  // The blank token stands where the opening parenthesis must come, so a function name and its
  // parenthesis have to touch in this mode.
  EXPECT_EQ(parsed_with(EPARSE, "sin (x)"), "NIL");
}

// A non-text argument reads as an empty text.
TEST_F(ParserErrors, NonTextArgumentIsEmpty) {
  // The values are pushed directly because push_text would turn them into texts. NIL is the
  // expected result since an empty text is itself a syntax error for EPARSE.
  for (LispValue v : {NIL, small_int(5), id::SUM}) {
    LPUSH(v);
    EPARSE();
    EXPECT_EQ(element(0), NIL);
    LPOP();
  }
}

// ---- the lexer ---------------------------------------------------------------------

// The tokens of a text: each kind followed by its value where it has one.
std::string tokens_of(const std::string& chars) {
  push_text(chars);
  // The lexer receives the number of the stack slot, not the text value, so the text has to stay
  // on the stack until the last token has been read; the pop comes after the loop.
  lexer_start(StackTop);
  std::string out;
  // The bound keeps a lexer that fails to reach the end from hanging the test. The string then
  // lacks its END and the comparison fails.
  for (int guard = 0; guard < 100; ++guard) {
    next_token();
    if (!out.empty()) out += ' ';
    // The end, blank and root tokens are tested before the general branches so that they appear by
    // name. Of the rest, values below 256 are character codes, as "char40" for an opening
    // parenthesis, and larger ones are identifiers.
    if (current_token == EndToken) {
      out += "END";
      break;
    }
    if (current_token == BlankToken) {
      out += "BLANK";
    } else if (current_token == RootToken) {
      out += "ROOT";
    } else if (current_token < 256) {
      out += "char" + std::to_string(current_token);
    } else {
      out += identifier_name(current_token);
    }
    if (current_token == id::INTEGER || current_token == id::VARIABLE) {
      out += ":" + show(lexeme_value());
    } else if (current_token == id::FUNC) {
      // The word sqrt arrives as a FUNC whose value is RootToken, while the sign & is RootToken
      // itself. The value is spelled out here instead of being passed to show like the other
      // function names.
      out += ":" + (lexeme_value() == RootToken ? std::string("ROOT") : show(lexeme_value()));
    }
  }
  LPOP();
  return out;
}

class LexerTokens : public ParserTest {};

TEST_F(LexerTokens, KeywordsTakePrecedenceWithoutLookingAhead) {
  // A keyword is taken as soon as its letters match, whatever follows: "signal" is SIGN, a, l.
  // Longer names still win over their beginnings, so "sign" is not read as a shorter word. An
  // incomplete keyword such as "lo" or "arc" falls back to single letters.
  const std::vector<ParseCase> cases = {
      {"cost", "FUNC:COS VARIABLE:t END"},
      {"arcsinx", "FUNC:ARCSIN VARIABLE:x END"},
      {"LOG Ln", "FUNC:LOG FUNC:LN END"},
      {"sqrt", "FUNC:ROOT END"},
      {"signal", "FUNC:SIGN VARIABLE:a VARIABLE:l END"},
      {"sine", "FUNC:SIN VARIABLE:e END"},
      {"magentamaxmin", "FUNC:MAGENTA FUNC:MAX FUNC:MIN END"},
      {"BackCyanWhiteAbs", "FUNC:BACK FUNC:CYAN FUNC:WHITE FUNC:ABS END"},
      {"lo", "VARIABLE:l VARIABLE:o END"},
      {"arc", "VARIABLE:a VARIABLE:r VARIABLE:c END"},
      {"tancsccotsec", "FUNC:TAN FUNC:CSC FUNC:COT FUNC:SEC END"},
      {"ARCCOSarctanArcSecarccscARCCOT", "FUNC:ARCCOS FUNC:ARCTAN FUNC:ARCSEC FUNC:ARCCSC FUNC:ARCCOT END"},
  };
  for (const ParseCase& c : cases) EXPECT_EQ(tokens_of(c.text), c.form) << "text: " << c.text;
}

TEST_F(LexerTokens, OperatorsAndOtherCharacters) {
  // A relation of two characters is one token, but "!=" is not such a pair and gives FTORIAL and
  // EQC. Characters without a meaning of their own come through as their codes, and the byte 0xff
  // must give 255, not a negative number.
  const std::vector<ParseCase> cases = {
      {"+-*/^&!=", "SUM DIF PROD QUOT PWR ROOT FTORIAL EQC END"},
      {"< <= <> > >= _ { }", "LTC LEC NEC GTC GEC NEC LEC GEC END"},
      {"(|),[", "char40 char124 char41 char44 char91 END"},
      {"x.y", "VARIABLE:x char46 VARIABLE:y END"},
      {"#", "VARIABLE:# END"},
      {"\xff\x7f", "char255 char127 END"},
      {"  2  ", "INTEGER:2 END"},
  };
  for (const ParseCase& c : cases) EXPECT_EQ(tokens_of(c.text), c.form) << "text: " << c.text;
  // Each blank now counts separately, so the two between x and 1 give two BLANK tokens, where the
  // default mode skips them.
  ParamMode = true;
  EXPECT_EQ(tokens_of(" x  1"), "BLANK VARIABLE:x BLANK BLANK INTEGER:1 END");
}

// The end of the text is a token the position never moves past.
TEST_F(LexerTokens, EndOfTextStaysPut) {
  push_text("x");
  lexer_start(StackTop);
  next_token();
  next_token();
  EXPECT_EQ(current_token, EndToken);
  // The one-letter text has been used up, so the position equals its length, and repeated calls
  // must leave it there.
  EXPECT_EQ(Lexer.position, 1);
  next_token();
  EXPECT_EQ(current_token, EndToken);
  EXPECT_EQ(Lexer.position, 1);
  // Both arguments lie outside the text, one past its end and one before its start. The lexer
  // gives 0 for them instead of a neighbouring byte of the text area.
  EXPECT_EQ(lexer_char(5), 0);
  EXPECT_EQ(lexer_char(-5), 0);
  LPOP();
}

// The lexer reads through the slot, so a compaction that moves the text
// between two tokens changes nothing.
TEST_F(LexerTokens, TextCompactionBetweenTokens) {
  // Made first and not pushed, this text leaves a gap below the next one, which gives the
  // compaction something to close. Without it "sin(x)+yz" might stay in place and the test would
  // show nothing.
  make_text("garbage that nothing refers to, and so is dropped by compaction");
  push_text("sin(x)+yz");
  const int slot = StackTop;
  const LispValue before = slot_value(slot);
  lexer_start(slot);
  next_token();
  EXPECT_EQ(current_token, id::FUNC);
  // The result that compact_texts leaves on the stack is popped at once, which makes the parsed
  // text the top element again for the final pop.
  compact_texts();
  LPOP();
  // A fatal assertion is needed because the old bytes are overwritten next: had the text not
  // moved, that would destroy the very text being read.
  ASSERT_NE(slot_value(slot), before) << "the text should have moved";
  // Clobber the old place, as later texts would.
  for (unsigned i = payload_of(before); i < payload_of(before) + 9; ++i) TextArea.bytes[i] = '?';
  std::string rest;
  // The loop reads a token before its first test because current_token still holds the FUNC from
  // before the compaction. The expected codes are those of (, x, ), +, y and z.
  for (next_token(); current_token != EndToken; next_token()) rest += std::to_string(current_token) + " ";
  EXPECT_EQ(rest, "40 " + std::to_string(id::VARIABLE) + " 41 " + std::to_string(id::SUM) + " " +
                      std::to_string(id::VARIABLE) + " " + std::to_string(id::VARIABLE) + " ");
  // Reaching the end leaves the last value in place, so it can still be checked that the final
  // letter was z and not a clobbered byte.
  EXPECT_EQ(lexeme_value(), id::ch('z'));
  LPOP();
}

// ---- parses while the collectors run --------------------------------------------------

class ParserUnderCollection : public ParserTest {};

// With the free pair chain nearly used up, the pair collector runs in the
// middle of the parse; the partly built form survives it.
TEST_F(ParserUnderCollection, PairCollectionMidParse) {
  const char* text = "(x+1)(x-1)(x+2)(x-2)+sin^2(x)+log2(8)+|y|/3";
  // The reference form is taken while pairs are plentiful, before the free chain is used up.
  const std::string expected = parsed(text);
  int free_pairs = 0;
  // The free pairs are linked through their cdr fields, and the walk stops at the pair whose cdr
  // is NIL without counting it.
  for (unsigned p = PairSpace.first_free; PairSpace.cdr[p] != NIL; p = payload_of(PairSpace.cdr[p])) ++free_pairs;
  // Each round takes one pair from the chain and drops it again as garbage. About 30 free pairs
  // remain, fewer than the long form needs, so the collector has to run before the parse is done.
  for (int i = 0; i < free_pairs - 30; ++i) {
    LPUSH(NIL);
    LPUSH(NIL);
    CONS();
    LPOP();
  }
  // The count is taken after the chain has been used up, so an increase can only come from the
  // parse below.
  int runs = CollectorRunCount.reclaim;
  EXPECT_EQ(parsed(text), expected);
  EXPECT_GT(CollectorRunCount.reclaim, runs);
}

// With the digit pool nearly full of dead big integers, the big-integer
// collector moves digits while long numbers are being accumulated.
TEST_F(ParserUnderCollection, BigIntegerCollectionMidParse) {
  const char* text = "123456789012345678901234567890*987654321098765432109876543210+1.000000000000000000001";
  const std::string expected = parsed(text);
  // Each number takes digits from the pool and is dead once popped. Filling stops with at most 16
  // digits of room, too little for the long numbers in the text.
  while (BigNums.fill < BigDigitPoolSize - 16) {
    LPUSH(make_integer(1000000000L));
    LPOP();
  }
  int runs = CollectorRunCount.intgc;
  EXPECT_EQ(parsed(text), expected);
  EXPECT_GT(CollectorRunCount.intgc, runs);
  // The reference came from the same parser, so agreement alone would not reveal an error common
  // to both runs. The literal form fixes what both must be.
  EXPECT_EQ(expected,
            "(SUM (PROD 123456789012345678901234567890 987654321098765432109876543210) "
            "(FIXED_POINT (QUOT 1000000000000000000001 1000000000000000000000)))");
}

// ---- through the LISP console ------------------------------------------------------

// The parser natives are bound in the running program: velmar --lisp
// prints the forms of typed texts.
TEST(ParserConsole, PrintsTheForms) {
  // A separate process is started, so this test uses no fixture and depends on the program's own
  // binding of the natives. QUIT as the last input line ends the session.
  ProgramRun run = run_velmar({"--lisp"},
                              "(PARSE_EXPRESSION \"2x^2-3x+1\")\n"
                              "(PARSE_EXPRESSION \"sin^2(x)\")\n"
                              "(PARSE_EXPRESSION \"log10(x)\")\n"
                              "(PARSE_EXPRESSION \"1.5E-2\")\n"
                              "(EPARSE \"sin x\")\n"
                              "(PARSE_EXPRESSION_LIST \"1, x+2\")\n"
                              "QUIT\n");
  EXPECT_EQ(run.exit_code, 0);
  std::vector<std::string> lines;
  // The output is cut at each CR LF pair, and the start moves two characters on to skip it. A last
  // piece without a line end is not kept.
  for (std::size_t start = 0, end; (end = run.out.find("\r\n", start)) != std::string::npos; start = end + 2) {
    lines.push_back(run.out.substr(start, end - start));
  }
  const std::vector<std::string> wanted = {
      "(SUM (DIF (PROD 2 (PWR x 2)) (PROD 3 x)) 1)",
      "(PWR (FUNC (QUOTE (SIN x))) 2)",
      "(FUNC (QUOTE (LOGA 10 x)))",
      "(FIXED_POINT (PROD (QUOT 15 10) (PWR 10 -2)))",
      "NIL",
      "(1 (SUM x 2))",
  };
  // The index is kept from one wanted form to the next, so the forms must appear in this order,
  // while other output between them is skipped.
  std::size_t at = 0;
  for (const std::string& w : wanted) {
    while (at < lines.size() && lines[at] != w) ++at;
    // Once a form is missing the index stands at the end, so the forms after it are reported as
    // missing too; the first message is the one to look at.
    EXPECT_LT(at, lines.size()) << "missing line " << w << " in:\n" << run.out;
  }
}

}  // namespace
