// The expression code of lesson byte code as the authoring tool writes and
// reads it: numbers in their shortest code, the words of lesson source that
// stand for one code (letters, lesson variables, the special characters,
// the operators that take no fixed operands, NIL), LISP forms as the
// interpreter's decoder reads them back, and the texts of lesson source
// with their escapes, both ways.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lisp/value.h"

using CodeBytes = std::vector<std::uint8_t>;

// What cannot be encoded, with the column (0-based, in bytes of the text
// it was read from) where it was met.
struct EncodingError {
  std::size_t column;
  std::string message;
};

// The shortest code of an integer: -10 .. 10 one byte, then 16 bits, then
// 32; beyond, an EncodingError.
void encode_integer(long long value, CodeBytes& out);
// An operator code: a leading byte of its own where it can be one, else
// the escape and the code.
void encode_operator_code(int code, CodeBytes& out);
// The first operator code whose identifier is `identifier`, or -1.
int operator_code_of(LispValue identifier);

// The identifier a word of lesson source names alone, when one code stands
// for it: a letter, a lesson variable by name, π or $CHAR16, $CHAR25,
// $CHAR27, $CHAR19, an operator of no fixed arity.
std::optional<LispValue> word_identifier(std::string_view word);
// The code of an identifier standing alone; false when none stands for it.
bool encode_identifier(LispValue identifier, CodeBytes& out);
// The word lesson source writes for an identifier that encode_identifier
// encodes.
std::string identifier_word(LispValue identifier);

// A LISP form as lesson code: NIL as the empty list, integers, texts,
// identifiers as above, an operator's list with exactly its arity of
// operands by the operator's code, any other proper list as a list.
// `substitutes` maps identifiers to the identifiers to encode in their
// place (the stand-in letters of lesson variables). Throws EncodingError
// (column 0) for what no code stands for, naming it.
struct IdentifierSubstitute {
  LispValue from, to;
};
void encode_form(LispValue form, CodeBytes& out, const std::vector<IdentifierSubstitute>& substitutes = {});

// The bytes of a text of lesson source (what stands between its quotes):
// characters as written, a backslash and the character after it as they
// are (the display's escapes), {box}, {enter}, {down}, {^...} raised
// copies, {xHH}, {{ and }}, and π √ · ≤ ≥ ≠ as their codes. Throws
// EncodingError at the offending column.
std::string text_bytes(std::string_view source);
// Source text (with its quotes) that text_bytes reads back as `bytes`.
std::string text_source(std::string_view bytes);
