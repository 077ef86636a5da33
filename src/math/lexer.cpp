// The expression lexer: blanks, relations, operators, keywords, variables
// and numbers, read one token at a time from a text on the ValueStack.
#include "math/lexer.h"

#include <array>
#include <cstdio>
#include <string_view>

#include "lisp/builtins.h"
#include "lisp/catch.h"
#include "lisp/machine_flags.h"
#include "lisp/value_stack.h"
#include "platform/callouts.h"

LexerState Lexer{0, 0};
LispValue current_token = EndToken;
bool ParamMode = false;

namespace {

constexpr int MsgCannotUnderstand = 127;

// A keyword and the value of its FUNC token.
struct Keyword {
  std::string_view spelling;
  LispValue function;
};

// Tried in this order; the first that matches the next characters wins,
// whatever follows it, so "cost" is cos followed by t.
constexpr std::array<Keyword, 23> Keywords = {{
    {"log", id::LOG},       {"ln", id::LN},         {"sin", id::SIN},       {"cos", id::COS},
    {"tan", id::TAN},       {"sec", id::SEC},       {"csc", id::CSC},       {"cot", id::COT},
    {"arcsin", id::ARCSIN}, {"arccos", id::ARCCOS}, {"arctan", id::ARCTAN}, {"arcsec", id::ARCSEC},
    {"arccsc", id::ARCCSC}, {"arccot", id::ARCCOT}, {"back", id::BACK},     {"cyan", id::CYAN},
    {"magenta", id::MAGENTA}, {"white", id::WHITE}, {"sign", id::SIGN},     {"min", id::MIN},
    {"max", id::MAX},       {"abs", id::ABS},       {"sqrt", RootToken},
}};

// A one-character token and its kind.
struct SingleCharacter {
  unsigned char c;
  LispValue token;
};

// The operators and relations of one character, with the font's glyphs
// for the dot, the root sign and the three relations.
constexpr std::array<SingleCharacter, 16> SingleCharacters = {{
    {'+', id::SUM},          {'-', id::DIF},           {'*', id::PROD},        {DotGlyph, id::PROD},
    {'/', id::QUOT},         {'^', id::PWR},           {'&', RootToken},       {RootGlyph, RootToken},
    {'!', id::FTORIAL},      {'=', id::EQC},           {'_', id::NEC},         {NotEqualGlyph, id::NEC},
    {AtMostGlyph, id::LEC},  {AtLeastGlyph, id::GEC},  {'{', id::LEC},         {'}', id::GEC},
}};

// Digits and letters are tested on the raw character: only ASCII counts.
constexpr bool is_digit(unsigned char c) { return c >= '0' && c <= '9'; }
constexpr bool is_letter(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
// The one case both sides of a keyword comparison are mapped to.
constexpr unsigned char upper_case(unsigned char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<unsigned char>(c - 'a' + 'A') : c;
}

// Ends the token: its kind, and its value in LEXEME_VALUE.
void set_token(LispValue kind, LispValue value) {
  current_token = kind;
  value_cell(id::LEXEME_VALUE) = value;
}

// Whether the keyword's letters, in any case, come next.
bool keyword_follows(std::string_view spelling) {
  for (std::size_t i = 0; i < spelling.size(); ++i) {
    if (upper_case(lexer_char(static_cast<int>(i))) != upper_case(static_cast<unsigned char>(spelling[i]))) {
      return false;
    }
  }
  return true;
}

// Digits gathered in a machine word before they are folded into the LISP
// integer: nine always fit in 32 bits.
constexpr int DigitsPerChunk = 9;

// Consumes the run of digits at the read position, continuing the integer
// on top as value * 10 + digit for each, exactly and to any size; answers
// how many digits there were. The digits are folded in chunks, which gives
// the same integer with far fewer big-integer allocations.
int accumulate_digit_run() {
  int count = 0;
  while (is_digit(lexer_char())) {
    long chunk = 0;
    long scale = 1;
    for (int n = 0; n < DigitsPerChunk && is_digit(lexer_char()); ++n) {
      chunk = chunk * 10 + (lexer_char() - '0');
      scale *= 10;
      ++Lexer.position;
      ++count;
    }
    if (element(0) == small_int(0)) {
      LPOP();
      LPUSH(make_integer(chunk));
    } else {
      LPUSH(make_integer(scale));
      TIMES();
      LPUSH(make_integer(chunk));
      PLUS();
    }
  }
  return count;
}

// x -> (PROD x (PWR 10 e)) for the exponent at the read position: an
// optional "+", or a "-" that makes e negative, then at least one digit.
void apply_exponent_part() {
  bool negative = false;
  if (lexer_char() == '+') {
    ++Lexer.position;
  } else if (lexer_char() == '-') {
    negative = true;
    ++Lexer.position;
  }
  if (!is_digit(lexer_char())) expression_syntax_error();
  LPUSH(small_int(0));
  accumulate_digit_run();
  if (negative) MINUS();
  // x e -> x 10 e -> x (PWR 10 e)
  LPUSH(small_int(10));
  SWAP();
  build_form(id::PWR, 2);
  build_form(id::PROD, 2);
}

// The number at the read position (which holds a digit, or a "." before a
// digit), as the value of an INTEGER token: an integer, or the exact
// FIXED_POINT form of a decimal or of a number with an upper-case exponent.
void read_number() {
  LPUSH(small_int(0));
  accumulate_digit_run();
  if (lexer_char() == '.') {
    ++Lexer.position;
    // n.f is (QUOT n*10^k+f 10^k): the fraction digits continue the integer.
    int fraction_digits = accumulate_digit_run();
    LPUSH(small_int(10));
    LPUSH(make_integer(fraction_digits));
    IPWR();
    build_form(id::QUOT, 2);
    if (lexer_char() == 'E') {
      ++Lexer.position;
      apply_exponent_part();
    }
    build_form(id::FIXED_POINT, 1);
  } else if (lexer_char() == 'E') {
    ++Lexer.position;
    if (lexer_char() == '-') {
      apply_exponent_part();
    } else {
      if (lexer_char() == '+') ++Lexer.position;
      if (!is_digit(lexer_char())) expression_syntax_error();
      // n e -> n 10^e -> n*10^e, exact
      LPUSH(small_int(10));
      LPUSH(small_int(0));
      accumulate_digit_run();
      IPWR();
      TIMES();
    }
    build_form(id::FIXED_POINT, 1);
  }
  set_token(id::INTEGER, LPOP());
}

// The token of the operator or relation character at the read position, or
// NIL when it is none; consumes its characters.
LispValue read_operator() {
  unsigned char c = lexer_char();
  if (c == '<') {
    ++Lexer.position;
    if (lexer_char() == '=') {
      ++Lexer.position;
      return id::LEC;
    }
    if (lexer_char() == '>') {
      ++Lexer.position;
      return id::NEC;
    }
    return id::LTC;
  }
  if (c == '>') {
    ++Lexer.position;
    if (lexer_char() == '=') {
      ++Lexer.position;
      return id::GEC;
    }
    return id::GTC;
  }
  for (const SingleCharacter& single : SingleCharacters) {
    if (single.c == c) {
      ++Lexer.position;
      return single.token;
    }
  }
  return NIL;
}

}  // namespace

// Points the lexer at a text without reading a token.
void lexer_start(int text_slot, int position) {
  Lexer.text_slot = text_slot;
  Lexer.position = position;
}

// One character of the text, fetched through its slot at every call.
unsigned char lexer_char(int offset) {
  LispValue text = slot_value(Lexer.text_slot);
  if (!is_text(text)) return 0;
  long index = static_cast<long>(payload_of(text)) + Lexer.position + offset;
  if (Lexer.position + offset < 0 || index >= TextAreaSize) return 0;
  return static_cast<unsigned char>(TextArea.bytes[index]);
}

// The command readers step over the blanks between parameters themselves,
// whatever the parameter mode.
void lexer_skip_blanks() {
  while (lexer_char() == ' ') ++Lexer.position;
}

// Reads one token; the first rule that matches the next characters wins.
void next_token() {
  for (;;) {
    unsigned char c = lexer_char();
    if (c == ' ') {
      ++Lexer.position;
      if (ParamMode) {
        current_token = BlankToken;
        return;
      }
      continue;
    }
    if (c == '#' || c == PiGlyph) {
      ++Lexer.position;
      set_token(id::VARIABLE, id::ch(PiGlyph));
      return;
    }
    if (is_digit(c) || (c == '.' && is_digit(lexer_char(1)))) {
      read_number();
      return;
    }
    LispValue operator_token = read_operator();
    if (operator_token != NIL) {
      current_token = operator_token;
      return;
    }
    // Every keyword begins with a letter; a letter that begins none is a
    // variable.
    if (is_letter(c)) {
      for (const Keyword& keyword : Keywords) {
        if (keyword_follows(keyword.spelling)) {
          Lexer.position += static_cast<int>(keyword.spelling.size());
          set_token(id::FUNC, keyword.function);
          return;
        }
      }
      ++Lexer.position;
      set_token(id::VARIABLE, id::ch(c));
      return;
    }
    // Any other character is its own token; the end of the text stays put.
    if (c != 0) ++Lexer.position;
    current_token = c;
    return;
  }
}

// value1 ... valueN on top -> (head value1 ... valueN).
void build_form(LispValue head, int count) {
  LPUSH(NIL);
  CONSN(count);
  LPUSH(head);
  SWAP();
  CONS();
}

// Error 127 through SMERROR while the calculator runs; then the throw.
void expression_syntax_error() {
  if (InCalculator) callouts.report_error(MsgCannotUnderstand);
  lisp_throw(id::SMERROR, NIL);
}

// The missing character's message while the calculator runs; then the
// throw.
void expecting_character_error(char missing) {
  if (InCalculator) {
    const char spelled[2] = {missing, 0};
    char message[48];
    std::snprintf(message, sizeof message, "Expecting a %s in expression.", spelled);
    callouts.report_error_text(message);
  }
  lisp_throw(id::SMERROR, NIL);
}
