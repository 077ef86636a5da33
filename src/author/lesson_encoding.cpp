// Encoding numbers, identifiers, forms and texts of lesson code.
#include "author/lesson_encoding.h"

#include <array>
#include <cstdio>

#include "author/picture_source.h"
#include "calc/lesson_variables.h"
#include "lessons/expression_code.h"
#include "lisp/initial_names.h"
#include "lisp/stores.h"
#include "math/lesson_operators.h"

namespace {

namespace code = expression_code;

// Bounds of the two wider integer codes, both ends included. encode_form also compares a double
// with the Long pair before it casts, so they must stay exact as doubles.
constexpr long long SmallestWord = -32768, LargestWord = 32767;
constexpr long long SmallestLong = -2147483648LL, LargestLong = 2147483647LL;
// Identifiers numbered below this are single characters. From here on, the number less 256 is the
// index into InitialNames.
constexpr int FirstNamedIdentifier = 256;

// The longest list the code can say.
constexpr int LongestList = 255;

// Words of the special characters besides their glyphs.
constexpr std::array<const char*, 4> SpecialWords = {"$CHAR16", "$CHAR25", "$CHAR27", "$CHAR19"};
// Two bytes in UTF-8, so word_identifier's one-byte letter test cannot take it. It is a second
// spelling of the first special character, and identifier_word writes the $CHAR16 form.
constexpr char PiWord[] = "\u03C0";

// Text escapes of single bytes.
struct ByteEscape {
  const char* word;
  std::uint8_t byte;
};
constexpr ByteEscape ByteEscapes[] = {{"box", 0x8D}, {"down", 0x02}};
constexpr char EnterEscape[] = "enter";
constexpr std::uint8_t EnterFirst = 0x8A, EnterSecond = 0x8B;
constexpr std::uint8_t RaisedBit = 0x80;

// Leaves by throwing, so callers need no return after it. Code that works on a LISP form rather
// than on source text has no position to give and passes column 0.
[[noreturn]] void refuse(std::size_t column, std::string message) { throw EncodingError{column, std::move(message)}; }

// The name of a named initial identifier, without the LISP machine.
const char* initial_name(LispValue identifier) {
  const unsigned number = identifier_number(identifier);
  // The lower bound is tested first because the subtraction is unsigned: number 65 less 256 would
  // wrap to a huge value instead of going negative.
  if (number < FirstNamedIdentifier || number - FirstNamedIdentifier >= InitialNames.size()) return nullptr;
  return InitialNames[number - FirstNamedIdentifier];
}

// A printable ASCII character, which a text writes as itself.
bool printable(unsigned char c) { return c >= 0x20 && c < 0x7F; }

// The value of a hexadecimal digit, or -1.
int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The font symbol of a byte, or nullptr.
const FontSymbol* font_symbol_of(std::uint8_t byte) {
  for (const FontSymbol& symbol : FontSymbols) {
    if (symbol.code == byte) return &symbol;
  }
  return nullptr;
}

// The escape that starts at `at` of `source` (after its "{"): its bytes
// appended, and the position after its "}" answered.
std::size_t read_escape(std::string_view source, std::size_t at, std::string& bytes) {
  // `at` is just past the opening brace, so `at - 1` in the refusals is the column of the brace
  // itself.
  const std::size_t close = source.find('}', at);
  if (close == std::string_view::npos) refuse(at - 1, "a text escape without its }");
  const std::string_view word = source.substr(at, close - at);
  for (const ByteEscape& escape : ByteEscapes) {
    if (word == escape.word) {
      bytes += static_cast<char>(escape.byte);
      return close + 1;
    }
  }
  if (word == EnterEscape) {
    bytes += static_cast<char>(EnterFirst);
    bytes += static_cast<char>(EnterSecond);
    return close + 1;
  }
  if (!word.empty() && word[0] == '^') {
    for (const char c : word.substr(1)) {
      if (!printable(static_cast<unsigned char>(c))) refuse(at, "a raised copy is of a printable character");
      // Sets the top bit of each character after the ^, so {^AB} gives the bytes C1 C2.
      bytes += static_cast<char>(static_cast<unsigned char>(c) | RaisedBit);
    }
    return close + 1;
  }
  // Exactly two digits are taken, in either case: {x8D} is 8 * 16 + 13 = 141. {x8} or {x08D} falls
  // through to the unknown escape.
  if (word.size() == 3 && word[0] == 'x' && hex_digit(word[1]) >= 0 && hex_digit(word[2]) >= 0) {
    const int value = hex_digit(word[1]) * 16 + hex_digit(word[2]);
    // encode_form ends a text with a 0 byte and stores no length, so a 0 inside would cut the text
    // short.
    if (value == 0) refuse(at, "a text cannot hold the byte 00");
    bytes += static_cast<char>(value);
    return close + 1;
  }
  refuse(at - 1, "unknown text escape {" + std::string(word) + "}");
}

// How a byte of a text is written between its quotes.
std::string byte_source(std::string_view bytes, std::size_t& i) {
  const auto c = static_cast<unsigned char>(bytes[i]);
  // 0 stands for "nothing follows". It is not printable, so a backslash that ends the text is
  // written in hex and not as half of a pair.
  const auto next = i + 1 < bytes.size() ? static_cast<unsigned char>(bytes[i + 1]) : 0;
  char hex[8];
  std::snprintf(hex, sizeof hex, "{x%02X}", c);
  if (c == '\\') {
    if (!printable(next)) return hex;
    // `i` is the caller's index. Each branch leaves it on the last byte it used up, because the
    // loop in text_source adds one more.
    ++i;
    return std::string{'\\', static_cast<char>(next)};
  }
  // A bare quote would end the text in the source, so it is written as {x22}.
  if (c == '"') return hex;
  if (c == '{') return "{{";
  if (c == '}') return "}}";
  if (printable(c)) return std::string(1, static_cast<char>(c));
  // Only the two bytes together are {enter}. Either of them alone goes on to the tests below.
  if (c == EnterFirst && next == EnterSecond) {
    ++i;
    return "{enter}";
  }
  for (const ByteEscape& escape : ByteEscapes) {
    if (c == escape.byte) return std::string("{") + escape.word + "}";
  }
  // Tested before the raised copies, so a byte that has a glyph and also looks raised is written
  // as the glyph when it starts here.
  if (const FontSymbol* symbol = font_symbol_of(c)) return symbol->utf8;
  const auto lowered = static_cast<unsigned char>(c & ~RaisedBit);
  // Braces are left out because read_escape ends at the first }, so a raised } inside {^...} would
  // close it early. Such bytes are written in hex.
  if ((c & RaisedBit) && printable(lowered) && lowered != '{' && lowered != '}') {
    std::string raised = "{^";
    // Gathers a whole run into one escape, starting with the byte just tested, so at least one is
    // taken: C1 C2 becomes {^AB}. Glyphs are not looked up here, but setting the top bit again
    // still restores the same byte.
    while (i < bytes.size()) {
      const auto r = static_cast<unsigned char>(bytes[i]);
      const auto plain = static_cast<unsigned char>(r & ~RaisedBit);
      if (!(r & RaisedBit) || !printable(plain) || plain == '{' || plain == '}') break;
      raised += static_cast<char>(plain);
      ++i;
    }
    // The loop stopped one past the run, and the caller's loop is about to step forward.
    --i;
    return raised + "}";
  }
  return hex;
}

}  // namespace

void encode_integer(long long value, CodeBytes& out) {
  // The ranges are tried from narrow to wide, which is what makes the code the shortest. A
  // one-byte number is its distance from SmallZero.
  if (value >= code::SmallFirst - code::SmallZero && value <= code::SmallLast - code::SmallZero) {
    out.push_back(static_cast<std::uint8_t>(code::SmallZero + value));
  } else if (value >= SmallestWord && value <= LargestWord) {
    out.push_back(code::Word);
    // Low byte first: 300 is 012C and gives 2C 01 after the Word code, and -300 is FED4 and gives
    // D4 FE.
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
  } else if (value >= SmallestLong && value <= LargestLong) {
    out.push_back(code::Long);
    // The cast to 32 unsigned bits comes before the shifts, so a negative number gives its two's
    // complement bytes: -40000 is FFFF63C0 and is written C0 63 FF FF.
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) >> (8 * i)));
  } else {
    refuse(0, "the number " + std::to_string(value) + " needs more than 32 bits");
  }
}

void encode_operator_code(int op, CodeBytes& out) {
  if (!code::direct_operator_code(op)) out.push_back(code::Escape);
  out.push_back(static_cast<std::uint8_t>(op));
}

int operator_code_of(LispValue identifier) {
  for (int op = 0; op < LessonOperatorCount; ++op) {
    // Where several codes share an identifier the lowest wins, and encode_form compares a list's
    // length with the arity of that one alone.
    if (LessonOperators[static_cast<std::size_t>(op)].identifier == identifier) return op;
  }
  return -1;
}

std::optional<LispValue> word_identifier(std::string_view word) {
  if (word.size() == 1 && ((word[0] >= 'A' && word[0] <= 'Z') || (word[0] >= 'a' && word[0] <= 'z'))) {
    return character(static_cast<unsigned char>(word[0]));
  }
  if (word == PiWord) return character(code::SpecialCharacters[0]);
  // SpecialWords and code::SpecialCharacters are parallel: entry i of one names entry i of the
  // other, so a change to either must keep the order and the length of both.
  for (std::size_t i = 0; i < SpecialWords.size(); ++i) {
    if (word == SpecialWords[i]) return character(code::SpecialCharacters[i]);
  }
  for (unsigned v = FirstLessonVariable; v <= LastLessonVariable; ++v) {
    // The comparison needs a real name, so the lesson variables must stay inside the range
    // initial_name covers, where it does not answer nullptr.
    if (word == initial_name(identifier_value(v))) return identifier_value(v);
  }
  for (const LessonOperator& op : LessonOperators) {
    // An operator with a fixed arity is no word by itself, since its code is followed by its
    // operands.
    if (op.arity == NoArity && word == initial_name(op.identifier)) return op.identifier;
  }
  return std::nullopt;
}

bool encode_identifier(LispValue identifier, CodeBytes& out) {
  const unsigned number = identifier_number(identifier);
  if (number >= 'A' && number <= 'Z') {
    // Codes run in the order of the letters, so C is UpperFirst + 2.
    out.push_back(static_cast<std::uint8_t>(code::UpperFirst + (number - 'A')));
    return true;
  }
  if (number >= 'a' && number <= 'z') {
    out.push_back(static_cast<std::uint8_t>(code::LowerFirst + (number - 'a')));
    return true;
  }
  for (std::size_t i = 0; i < code::SpecialCharacters.size(); ++i) {
    if (number == code::SpecialCharacters[i]) {
      out.push_back(static_cast<std::uint8_t>(code::SpecialFirst + i));
      return true;
    }
  }
  if (number >= FirstLessonVariable && number <= LastLessonVariable) {
    out.push_back(static_cast<std::uint8_t>(code::VariableFirst + (number - FirstLessonVariable)));
    return true;
  }
  const int op = operator_code_of(identifier);
  if (op >= 0 && LessonOperators[static_cast<std::size_t>(op)].arity == NoArity) {
    encode_operator_code(op, out);
    return true;
  }
  // Also reached by an operator of fixed arity, which has no code standing alone.
  return false;
}

std::string identifier_word(LispValue identifier) {
  const unsigned number = identifier_number(identifier);
  // The special characters are looked up before the plain cast, which would put their raw byte
  // into the source.
  if (number < 256) {
    for (std::size_t i = 0; i < code::SpecialCharacters.size(); ++i) {
      if (number == code::SpecialCharacters[i]) return SpecialWords[i];
    }
    return std::string(1, static_cast<char>(number));
  }
  const char* name = initial_name(identifier);
  return name ? name : "?";
}

void encode_form(LispValue form, CodeBytes& out, const std::vector<IdentifierSubstitute>& substitutes) {
  // Tested before everything else, so NIL gets the empty list's code whatever other kind of value
  // it also counts as. `out` is appended to as the form is walked, so after a refusal it may hold
  // part of the code.
  if (form == NIL) {
    out.push_back(code::List);
    out.push_back(0);
    return;
  }
  if (is_small_int(form)) {
    encode_integer(small_int_value(form), out);
    return;
  }
  if (is_big_int(form)) {
    const double value = integer_to_double(form);
    // The range is checked on the double, because casting one too large for long long is
    // undefined. Values that pass are whole 32-bit numbers, which a double holds exactly.
    if (value < SmallestLong || value > LargestLong) refuse(0, std::string("the number ") + big_to_decimal(form) + " needs more than 32 bits");
    encode_integer(static_cast<long long>(value), out);
    return;
  }
  if (is_text(form)) {
    const std::string_view chars = text_chars(form);
    if (chars.size() > code::TextLimit) refuse(0, "a text above 81 characters");
    out.push_back(code::Text);
    out.insert(out.end(), chars.begin(), chars.end());
    out.push_back(0);
    return;
  }
  if (is_identifier(form)) {
    for (const IdentifierSubstitute& s : substitutes) {
      // The scan goes on after a match, so a later entry can map the result again: with A to B and
      // then B to C, A becomes C.
      if (s.from == form) form = s.to;
    }
    if (!encode_identifier(form, out)) refuse(0, "no code stands for " + std::string(identifier_name(form)));
    return;
  }
  if (!is_pair(form)) refuse(0, "a decimal number is written in {...}");
  int length = 0;
  LispValue rest = form;
  for (; is_pair(rest); rest = cdr_of(rest)) ++length;
  if (rest != NIL) refuse(0, "a dotted list has no code");
  const LispValue head = car_of(form);
  const int op = is_identifier(head) ? operator_code_of(head) : -1;
  // With an operator of arity 2, (op a b) has length 3 and becomes the operator's code, a and b,
  // without a count. With another number of operands it becomes a list, whose head must then have
  // a code of its own; a fixed-arity operator has none and is normally refused there.
  if (op >= 0 && LessonOperators[static_cast<std::size_t>(op)].arity == length - 1) {
    encode_operator_code(op, out);
    form = cdr_of(form);
  } else {
    // The count is stored in one byte.
    if (length > LongestList) refuse(0, "a list of more than 255 forms");
    out.push_back(code::List);
    out.push_back(static_cast<std::uint8_t>(length));
  }
  for (; is_pair(form); form = cdr_of(form)) encode_form(car_of(form), out, substitutes);
}

std::string text_bytes(std::string_view source) {
  std::string bytes;
  for (std::size_t i = 0; i < source.size();) {
    const auto c = static_cast<unsigned char>(source[i]);
    if (c == '\\') {
      // Tested before the braces, so the character after a backslash is never read as the start of
      // an escape. Both bytes go into the text and both count towards its limit.
      if (i + 1 >= source.size() || !printable(static_cast<unsigned char>(source[i + 1]))) {
        refuse(i, "a backslash needs a printable character after it");
      }
      bytes += source.substr(i, 2);
      i += 2;
    } else if (c == '{' && i + 1 < source.size() && source[i + 1] == '{') {
      bytes += '{';
      i += 2;
    } else if (c == '}' && i + 1 < source.size() && source[i + 1] == '}') {
      bytes += '}';
      i += 2;
    } else if (c == '{') {
      // Doubled braces were taken above, so this one opens an escape. read_escape answers the
      // position after the closing brace.
      i = read_escape(source, i + 1, bytes);
    } else if (c == '}') {
      refuse(i, "a } in a text is written }}");
    } else if (printable(c)) {
      bytes += static_cast<char>(c);
      ++i;
    } else {
      const FontSymbol* found = nullptr;
      for (const FontSymbol& symbol : FontSymbols) {
        // Compares whole UTF-8 sequences, since a glyph takes several source bytes but gives one
        // text byte. `i` then moves on by the length of the glyph's sequence.
        if (source.substr(i).starts_with(symbol.utf8)) found = &symbol;
      }
      if (!found) refuse(i, "a character texts cannot hold (write it as {xHH})");
      bytes += static_cast<char>(found->code);
      i += std::string_view(found->utf8).size();
    }
  }
  // The limit is on the bytes produced, not on the source: {enter} counts as 2 and π as 1.
  if (bytes.size() > code::TextLimit) {
    refuse(0, "a text of " + std::to_string(bytes.size()) + " bytes, above the 81 a text holds");
  }
  return bytes;
}

std::string text_source(std::string_view bytes) {
  std::string source = "\"";
  // byte_source may move `i` past further bytes that it wrote as part of the same escape.
  for (std::size_t i = 0; i < bytes.size(); ++i) source += byte_source(bytes, i);
  return source + "\"";
}
