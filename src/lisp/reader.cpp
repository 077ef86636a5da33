// The LISP reader, its character sources and the LISP input file.
//
// Tokens are read from the current source with one character of lookahead.
// Every token the reader makes is pushed on the ValueStack at once, so that
// numbers and texts stay alive while the rest of a datum is read; lists are
// built front to back with their head and last cell kept in stack slots,
// which lets a list of any length be read in constant stack space. The
// routines that collect a name, a text or the digits of a number keep their
// buffers in frames of their own, outside the recursion over nested lists.
#include "lisp/reader.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "lisp/builtins.h"
#include "lisp/char_translation.h"
#include "lisp/eval.h"
#include "lisp/exhaustion.h"
#include "lisp/identifiers.h"
#include "lisp/lisp_error.h"
#include "lisp/native.h"
#include "lisp/printer.h"
#include "lisp/stores.h"
#include "platform/callouts.h"
#include "screen/keyboard.h"

namespace {

constexpr int EndOfInput = -1;
// The string buffer: the longest text plus its NUL.
constexpr int TextBufferSize = MaxLineLength + 1;
constexpr unsigned char AsciiBackspace = 0x08;
// DOS open mode for reading.
constexpr int OpenForReading = 0;
// Message 121 "Cannot find that file."
constexpr int MsgCannotFindFile = 121;

struct ReaderState {
  CharSource source;
  int lookahead;
  // The ValueStack slot holding the part of IMPLODE's list not yet read.
  int list_slot;
  // The list source has run out and answers ")" from now on.
  bool list_used_up;
  // Set for a careful read: what it met goes here.
  CarefulRead* careful;
};

ReaderState Reader = {nullptr, ' ', 0, false, nullptr};

// Notes on a careful read that the end of the input closed something.
void note_cut_short() {
  if (Reader.careful) Reader.careful->cut_short = true;
}

// The file is read a block at a time: a read of the file layer for every
// byte would cost a DOS call each.
constexpr int InputBlockSize = 512;

struct LispInputFile {
  bool open;
  int handle;
  // End of file or a read failure was met: the file reads as ended.
  bool ended;
  std::array<unsigned char, InputBlockSize> block;
  int block_length;
  int next;  // the next unread byte of the block
};

LispInputFile InputFile = {false, 0, false, {}, 0, 0};

enum class Token { Datum, OpenParen, CloseParen, Dot, Quote, End };

// The next character of the current source, as a byte code or -1.
int next_char() {
  int c = Reader.source();
  return c < 0 ? EndOfInput : (c & 0xFF);
}

// Moves the lookahead on by one character.
void advance() { Reader.lookahead = next_char(); }

// Whether a character just read means the source has nothing more to give:
// the end of a file or the end of IMPLODE's list.
bool input_ended(int c) { return c == EndOfInput || Reader.list_used_up; }

// What separates tokens: blank, tab and line feed (a carriage return does not).
bool is_blank(int c) { return c == ' ' || c == '\t' || c == '\n'; }
// A decimal digit, which starts and continues numbers.
bool is_digit(int c) { return c >= '0' && c <= '9'; }
// An ASCII letter, which starts and continues identifiers.
bool is_letter(int c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// ---- numbers ------------------------------------------------------------------

// An unsigned integer in base 256, least significant byte first, no longer
// than the digit pool could ever hold.
struct Magnitude {
  std::array<std::uint8_t, BigDigitPoolSize> bytes;
  int length;
};

// magnitude = magnitude * 10 + digit; a number too long for the digit pool
// is the large-number failure, as it would be when the pool must hold it.
void accumulate_digit(Magnitude& m, int digit) {
  unsigned carry = static_cast<unsigned>(digit);
  for (int i = 0; i < m.length; ++i) {
    unsigned v = m.bytes[i] * 10u + carry;
    m.bytes[i] = static_cast<std::uint8_t>(v & 0xFF);
    carry = v >> 8;
  }
  if (carry == 0) return;
  if (m.length == BigDigitPoolSize) big_digit_pool_exhausted();
  m.bytes[m.length++] = static_cast<std::uint8_t>(carry);
}

// Reads the digits at the lookahead into m; answers how many there were.
int read_digits(Magnitude& m) {
  int count = 0;
  while (is_digit(Reader.lookahead)) {
    accumulate_digit(m, Reader.lookahead - '0');
    ++count;
    advance();
  }
  return count;
}

// The value of a magnitude as a double, as integer_to_double gives it.
double magnitude_to_double(const Magnitude& m) {
  double value = 0.0;
  for (int i = m.length - 1; i >= 0; --i) value = value * 256.0 + m.bytes[i];
  return value;
}

// Pushes whole + fraction / 10^k as a floating number, dividing k times by
// 10.0 as the accumulated fraction digits are scaled down.
void push_float(const Magnitude& whole, const Magnitude& fraction, int k) {
  double scaled = magnitude_to_double(fraction);
  for (int i = 0; i < k; ++i) scaled /= 10.0;
  LPUSH(make_float(magnitude_to_double(whole) + scaled));
}

// A number starting at the lookahead (a digit, or the "." before fraction
// digits when `integer_digits` is false and the point is already consumed).
[[gnu::noinline]] void read_number(bool integer_digits) {
  Magnitude whole{};
  Magnitude fraction{};
  if (integer_digits) {
    read_digits(whole);
    if (Reader.lookahead != '.') {
      LPUSH(make_integer_from_magnitude(whole.bytes.data(), whole.length, false));
      return;
    }
    advance();
    if (!is_digit(Reader.lookahead)) {
      LPUSH(make_integer_from_magnitude(whole.bytes.data(), whole.length, false));
      return;
    }
  }
  int k = read_digits(fraction);
  push_float(whole, fraction, k);
}

// ---- identifiers, texts, comments -------------------------------------------------------

// An identifier: letters, digits and underscores after a first letter, "_"
// or "$". The name is collected apart from the NamePool, so an existing
// identifier is found however full the pool is; a new one is written into
// the pool only if it fits.
[[gnu::noinline]] void read_identifier() {
  char name[NamePoolSize];
  int length = 0;
  bool too_long = false;
  name[length++] = static_cast<char>(Reader.lookahead);
  advance();
  while (is_letter(Reader.lookahead) || is_digit(Reader.lookahead) || Reader.lookahead == '_') {
    if (length == NamePoolSize - 1) {
      if (!Reader.careful) name_pool_exhausted();
      too_long = true;
    } else {
      name[length++] = static_cast<char>(Reader.lookahead);
    }
    advance();
  }
  name[length] = 0;
  if (!Reader.careful) {
    LPUSH(intern_name(name));
    return;
  }
  // A careful read only finds identifiers that are there already.
  const int number = too_long ? -1 : lookup_identifier(name);
  if (number < 0) Reader.careful->foreign = true;
  LPUSH(number < 0 ? NIL : identifier_value(static_cast<unsigned>(number)));
}

// A number met by a careful read: its digits and point are passed over and
// it reads as NIL, so that no digit string can fill the number stores.
void skip_number() {
  while (is_digit(Reader.lookahead) || Reader.lookahead == '.') advance();
  Reader.careful->foreign = true;
  LPUSH(NIL);
}

// A text: the characters up to the next double quote, translated. A text
// longer than the buffer keeps its first MaxLineLength characters; one not
// closed before the end of the input ends there. Bytes 0 are dropped, since
// a text cannot hold them.
[[gnu::noinline]] void read_text() {
  char text[TextBufferSize];
  int length = 0;
  for (;;) {
    int c = next_char();
    if (c == '"') {
      advance();
      break;
    }
    if (input_ended(c)) {
      Reader.lookahead = c;
      note_cut_short();
      break;
    }
    if (c != 0 && length < MaxLineLength) text[length++] = static_cast<char>(to_internal_char(static_cast<unsigned char>(c)));
  }
  text[length] = 0;
  LPUSH(make_text(text));
}

// A comment: everything up to and including the next line feed. It reads
// as NIL.
void skip_comment() {
  for (;;) {
    int c = next_char();
    if (c == '\n') {
      advance();
      break;
    }
    if (input_ended(c)) {
      Reader.lookahead = c;
      break;
    }
  }
  LPUSH(NIL);
}

// Reads one token and pushes it; answers its kind. Punctuation is pushed as
// its one-character identifier, the end of the input as EOFL.
Token read_token() {
  while (is_blank(Reader.lookahead)) advance();
  int c = Reader.lookahead;
  if (c == EndOfInput) {
    Reader.lookahead = ' ';
    if (Reader.careful) Reader.careful->ended = true;
    LPUSH(id::EOFL);
    return Token::End;
  }
  if (c == ';') {
    skip_comment();
    return Token::Datum;
  }
  if (is_digit(c)) {
    if (Reader.careful) {
      skip_number();
    } else {
      read_number(true);
    }
    return Token::Datum;
  }
  if (c == '.') {
    advance();
    if (is_digit(Reader.lookahead)) {
      if (Reader.careful) {
        skip_number();
      } else {
        read_number(false);
      }
      return Token::Datum;
    }
    LPUSH(id::ch('.'));
    return Token::Dot;
  }
  if (is_letter(c) || c == '_' || c == '$') {
    read_identifier();
    return Token::Datum;
  }
  if (c == '"') {
    read_text();
    return Token::Datum;
  }
  LPUSH(character(to_internal_char(static_cast<unsigned char>(c))));
  advance();
  switch (c) {
    case '(':
      return Token::OpenParen;
    case ')':
      return Token::CloseParen;
    case '\'':
      return Token::Quote;
    default:
      return Token::Datum;
  }
}

// ---- data -----------------------------------------------------------------------------

Token read_item();

// The elements of a list up to its ")" or ".", then for a dotted list its
// final CDR and the closing datum, which is dropped. The end of the input
// closes a list that is still open.
void read_list() {
  LPUSH(NIL);
  int head = StackTop;
  LPUSH(NIL);
  int last = StackTop;
  for (;;) {
    Token kind = read_item();
    if (kind == Token::CloseParen || kind == Token::End) {
      if (kind == Token::End) note_cut_short();
      LPOP();
      break;
    }
    if (kind == Token::Dot) {
      LPOP();
      if (read_item() == Token::End) {
        note_cut_short();
        LPOP();
        break;
      }
      if (slot_value(head) == NIL) {
        slot_ref(head) = element(0);
      } else {
        cdr_of(slot_value(last)) = element(0);
      }
      LPOP();
      if (read_item() == Token::End) note_cut_short();
      LPOP();
      break;
    }
    LPUSH(NIL);
    CONS();
    if (slot_value(head) == NIL) {
      slot_ref(head) = element(0);
    } else {
      cdr_of(slot_value(last)) = element(0);
    }
    slot_ref(last) = element(0);
    LPOP();
  }
  LPOP();
}

// Reads one datum and pushes it; answers the kind of token it began with,
// so that a list can see its ")" and "." and the end of the input.
Token read_item() {
  check_machine_stack();
  Token kind = read_token();
  if (kind == Token::OpenParen) {
    LPOP();
    read_list();
    return Token::Datum;
  }
  if (kind == Token::Quote) {
    LPOP();
    LPUSH(id::QUOTE);
    if (read_item() == Token::End) note_cut_short();
    LIST2();
    return Token::Datum;
  }
  return kind;
}

// A top-level read from `source`; `list_slot` is the slot the list source
// reads from. The state of a read in progress is kept and given back, since
// an error raised in the middle of a read runs the break loop, which reads
// lines of its own.
void read_top_level(CharSource source, int list_slot, CarefulRead* careful = nullptr) {
  ReaderState outer = Reader;
  Reader = ReaderState{source, ' ', list_slot, false, careful};
  try {
    read_item();
  } catch (...) {
    Reader = outer;
    throw;
  }
  Reader = outer;
}

// ---- character sources ---------------------------------------------------------

// IMPLODE's source: the codes of the list's elements, then ")" for ever.
// An element that is not a character is an error, and its payload still
// serves as the code.
int list_source() {
  LispValue rest = slot_value(Reader.list_slot);
  if (!is_pair(rest)) {
    Reader.list_used_up = true;
    return ')';
  }
  LispValue c = car_of(rest);
  slot_ref(Reader.list_slot) = cdr_of(rest);
  if (!is_identifier(c) || c == NIL || payload_of(c) > 255) lisp_error("not character for IMPLODE", c);
  return static_cast<int>(payload_of(c) & 0xFF);
}

// The name part of a file name taken from a datum: an identifier's print name.
const char* file_name_part(LispValue v) { return is_identifier(v) ? identifier_name(v) : ""; }

}  // namespace

// ---- the reader's entry points -------------------------------------------------------

// One datum from a caller's source, pushed.
void read_datum(CharSource source) { read_top_level(source, 0); }

// One datum read with the careful rules.
void read_datum_carefully(CharSource source, CarefulRead& report) { read_top_level(source, 0, &report); }

// ---- the LISP input file ---------------------------------------------------------------

// Opens the LISP input file, closing one left open so that no handle is lost.
int open_lisp_input(const char* name, bool disk_watched) {
  close_lisp_input();
  int handle = disk_watched ? callouts.file_open(name, OpenForReading) : callouts.file_open_unwatched(name, OpenForReading);
  if (handle < 0) return 0;
  InputFile = LispInputFile{true, handle, false, {}, 0, 0};
  return handle;
}

// Closes the LISP input file, if one is open.
void close_lisp_input() {
  if (!InputFile.open) return;
  callouts.file_close(InputFile.handle);
  InputFile = LispInputFile{false, 0, false, {}, 0, 0};
}

// Whether READF has a file to read.
bool lisp_input_open() { return InputFile.open; }

// The file source: one byte at a time, carriage returns skipped.
int lisp_file_source() {
  if (!InputFile.open || InputFile.ended) return EndOfInput;
  for (;;) {
    if (InputFile.next == InputFile.block_length) {
      const int got = callouts.file_read(InputFile.handle, InputFile.block.data(), InputBlockSize);
      if (got <= 0) {
        InputFile.ended = true;
        return EndOfInput;
      }
      InputFile.block_length = got;
      InputFile.next = 0;
    }
    const unsigned char byte = InputFile.block[InputFile.next++];
    if (byte != '\r') return byte;
  }
}

// ---- natives ---------------------------------------------------------------------------

// () -> the typed line as a text. The line is echoed as it is typed; keys
// beyond its longest length, and the key that gives code 0 (which a text
// cannot hold), are ignored.
void READ_LINE() {
  int base = native_enter(0);
  char line[TextBufferSize];
  int length = 0;
  lisp_output_char(' ');
  lisp_output_char(AsciiBackspace);
  for (;;) {
    int key = read_key();
    if (key == EnterKey) {
      lisp_output_char(' ');
      print_new_line();
      break;
    }
    if (key == BackspaceKey) {
      if (length > 0) {
        --length;
        lisp_output_char(' ');
        lisp_output_char(AsciiBackspace);
        lisp_output_char(AsciiBackspace);
        lisp_output_char(' ');
        lisp_output_char(AsciiBackspace);
      }
      continue;
    }
    if (key == 0 || length >= MaxLineLength) continue;
    lisp_output_char(static_cast<unsigned char>(key));
    line[length++] = static_cast<char>(key);
  }
  line[length] = 0;
  native_return(base, make_text(line));
}

// () -> the datum typed on one line: READ_LINE, its characters as a list of
// character identifiers, IMPLODE. A list left open is closed at the line's
// end, since the list source then answers ")".
void READ() {
  int base = native_enter(0);
  READ_LINE();
  char line[TextBufferSize];
  std::snprintf(line, sizeof line, "%s", text_chars(frame_slot(base, 0)));
  LPUSH(NIL);
  for (int i = static_cast<int>(std::strlen(line)) - 1; i >= 0; --i) {
    LPUSH(character(static_cast<unsigned char>(line[i])));
    SWAP();
    CONS();
  }
  IMPLODE();
  native_return(base, LPOP());
}

// () -> the next datum of the LISP input file, EOFL at its end.
void READF() {
  int base = native_enter(0);
  read_datum(lisp_file_source);
  native_return(base, LPOP());
}

// (l) -> the datum l spells; NIL for the empty list.
void IMPLODE() {
  int base = native_enter(1, 1);
  if (frame_slot(base, 0) == NIL) {
    native_return(base, NIL);
    return;
  }
  frame_slot(base, 1) = frame_slot(base, 0);
  read_top_level(list_source, base + 1);
  native_return(base, LPOP());
}

// () -> NIL, the LISP input file closed.
void RDS() {
  int base = native_enter(0);
  close_lisp_input();
  native_return(base, NIL);
}

// (name extension) -> name. Evaluates every datum of NAME.EXTENSION until
// EOFL; a file that cannot be opened is reported as message 121.
void DSKIN() {
  int base = native_enter(2);
  char file_name[2 * NamePoolSize + 2];
  std::snprintf(file_name, sizeof file_name, "%s.%s", file_name_part(frame_slot(base, 0)),
                file_name_part(frame_slot(base, 1)));
  if (open_lisp_input(file_name) == 0) {
    callouts.report_error(MsgCannotFindFile);
  } else {
    for (;;) {
      READF();
      if (element(0) == id::EOFL) {
        LPOP();
        break;
      }
      EVAL();
      LPOP();
    }
  }
  close_lisp_input();
  native_return(base, frame_slot(base, 0));
}

// Binds READ, READ_LINE, READF, IMPLODE, RDS and DSKIN.
void bind_reader_natives() {
  function_cell(id::READ) = READ;
  function_cell(id::READ_LINE) = READ_LINE;
  function_cell(id::READF) = READF;
  function_cell(id::IMPLODE) = IMPLODE;
  function_cell(id::RDS) = RDS;
  function_cell(id::DSKIN) = DSKIN;
}
