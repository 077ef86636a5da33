// The expression lexer: turns the characters of a LISP text into the tokens
// of typed mathematics. It is shared by the expression parser and by the
// calculator's command reader, which reads command parameters through the
// same next_token and the same token variables.
//
// The text is never held as a C++ pointer: it lies in a ValueStack slot and
// every character is fetched through that slot, so a text compaction between
// two reads (any allocation may run one) cannot leave the lexer reading
// moved bytes.
#pragma once

#include "lisp/identifiers.h"
#include "lisp/stores.h"
#include "lisp/value.h"

// Token kinds that are plain character codes rather than named identifiers.
inline constexpr LispValue EndToken = 0;       // the end of the text
inline constexpr LispValue RootToken = 18;     // square root: "&", its glyph, "sqrt"
inline constexpr LispValue BlankToken = 32;    // a blank, only in parameter mode

// Glyph codes of the system font that arrive as typed characters.
inline constexpr unsigned char PiGlyph = 16;
inline constexpr unsigned char RootGlyph = 18;
inline constexpr unsigned char DotGlyph = 24;
inline constexpr unsigned char AtMostGlyph = 27;
inline constexpr unsigned char AtLeastGlyph = 29;
inline constexpr unsigned char NotEqualGlyph = 31;

// Where the lexer reads: the ValueStack slot holding the text and the index
// of the next unread character.
struct LexerState {
  int text_slot;
  int position;
};
extern LexerState Lexer;

// Kind of the token just read: one of the identifiers INTEGER, VARIABLE,
// FUNC, SUM, DIF, PROD, QUOT, PWR, FTORIAL, EQC, NEC, LTC, LEC, GTC, GEC,
// RootToken, BlankToken, EndToken, or the code of any other character. Its
// value (the number, the variable, the function name) is the value of the
// identifier LEXEME_VALUE, where the collectors see it.
extern LispValue current_token;

// When on, a blank is a token that separates command parameters; when off,
// blanks are skipped. The command reader sets it.
extern bool ParamMode;

// Points the lexer at the text in ValueStack slot `text_slot`, from
// character `position` on. Reads no token.
void lexer_start(int text_slot, int position = 0);

// The character `offset` places after the read position, or 0 at and beyond
// the end of the text (and for a slot that does not hold a text).
unsigned char lexer_char(int offset = 0);

// Moves the read position past the blanks at it.
void lexer_skip_blanks();

// Reads the next token into current_token and LEXEME_VALUE.
void next_token();

// The value of the token just read.
inline LispValue lexeme_value() { return value_cell(id::LEXEME_VALUE); }

// Replaces the `count` values on top of the ValueStack (first deepest) by
// the list (head value1 ... valueN). Allocates.
void build_form(LispValue head, int count);

// ---- syntax errors ------------------------------------------------------------
// Both report (only while the calculator runs) and then throw to SMERROR
// with NIL; neither returns.

// An unexpected token, a missing exponent digit or a failed end check:
// error 127 "Cannot understand expression.".
[[noreturn]] void expression_syntax_error();
// A required character that is missing: "Expecting a <c> in expression.".
[[noreturn]] void expecting_character_error(char missing);
