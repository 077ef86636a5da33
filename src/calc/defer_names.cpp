// Defer names, defer lines and the list of defers: reading a name from a
// command's text, the checks that every defined defer passes, looking a
// defer up, defining and deleting one, and the natives DEF_DEFER and
// CLRDFR_AUX that lesson code calls too.
#include <cctype>
#include <cstring>

#include "calc/defers.h"
#include "calc/dispatch.h"
#include "lisp/builtins.h"
#include "lisp/identifiers.h"
#include "lisp/native.h"
#include "lisp/stores.h"
#include "lisp/value_stack.h"
#include "math/lexer.h"

namespace {

constexpr int LongestDeferName = 8;
constexpr unsigned char PrivateMark = '$';

// The six glyph codes that typed characters become in a line.
constexpr unsigned char LineGlyphs[] = {PiGlyph, RootGlyph, DotGlyph, AtMostGlyph, AtLeastGlyph, NotEqualGlyph};

bool is_ascii_letter(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool is_ascii_digit(unsigned char c) { return c >= '0' && c <= '9'; }

// What ends a name: the end of the text, a blank or a comma.
bool ends_name(unsigned char c) { return c == '\0' || c == ' ' || c == ','; }

// Whether the characters begin with a, l, l in any case.
bool begins_with_all(const char* chars) {
  return std::tolower(static_cast<unsigned char>(chars[0])) == 'a' &&
         std::tolower(static_cast<unsigned char>(chars[1])) == 'l' &&
         std::tolower(static_cast<unsigned char>(chars[2])) == 'l';
}

// Whether a character can stand in a typed line: a printable character
// that the key reader delivers as itself (the double quote it refuses, and
// # & * _ { } it turns into glyph codes), or one of those glyph codes.
bool is_line_char(unsigned char c) {
  for (unsigned char glyph : LineGlyphs) {
    if (c == glyph) return true;
  }
  return c >= ' ' && c <= '~' && std::strchr("\"#&*_{}", c) == nullptr;
}

// The characters of a defer's name: a text, or an identifier's print name.
const char* name_chars(LispValue name) {
  if (is_text(name)) return text_chars(name);
  if (is_identifier(name) && name != NIL) return identifier_name(name);
  return "";
}

// The lines of the defer whose name is `chars`, with the private mark in
// front when `private_version`; NIL when there is none.
LispValue lines_named(const char* chars, bool private_version) {
  for (LispValue rest = value_cell(id::DEFERCMDS); is_pair(rest); rest = cdr_of(rest)) {
    const LispValue defer = car_of(rest);
    const char* name = name_chars(car_or_self(defer));
    if (private_version) {
      if (name[0] != PrivateMark) continue;
      ++name;
    }
    if (same_defer_name(name, chars)) return cdr_or_nil(defer);
  }
  return NIL;
}

}  // namespace

// A pair of characters at a time, both raised to upper case.
bool same_defer_name(const char* a, const char* b) {
  for (; *a && *b; ++a, ++b) {
    if (std::toupper(static_cast<unsigned char>(*a)) != std::toupper(static_cast<unsigned char>(*b))) return false;
  }
  return *a == *b;
}

// Blanks are skipped; a word that is no name is passed over whole.
LispValue read_defer_name(int text_slot, int& position, bool private_allowed) {
  const char* chars = is_text(slot_value(text_slot)) ? text_chars(slot_value(text_slot)) : "";
  const int length = static_cast<int>(std::strlen(chars));
  if (position < 0 || position > length) position = length;
  while (chars[position] == ' ') ++position;
  auto pass_word = [&] {
    while (!ends_name(static_cast<unsigned char>(chars[position]))) ++position;
  };
  const unsigned char first = static_cast<unsigned char>(chars[position]);
  if (first == '\0' || (!private_allowed && first == PrivateMark)) {
    pass_word();
    return NIL;
  }
  if (begins_with_all(chars + position)) {
    pass_word();
    return id::ALL;
  }
  char name[LongestDeferName + 1];
  int taken = 0;
  for (;;) {
    const unsigned char c = static_cast<unsigned char>(chars[position]);
    if (taken > 0 && ends_name(c)) break;
    const bool fits = is_ascii_letter(c) || (is_ascii_digit(c) && taken > 0) || (c == PrivateMark && taken == 0);
    if (!fits || taken == LongestDeferName) {
      pass_word();
      return NIL;
    }
    name[taken++] = static_cast<char>(std::toupper(c));
    ++position;
  }
  name[taken] = '\0';
  return make_text(name);
}

bool is_defer_name(const char* chars, bool private_allowed) {
  const std::size_t length = std::strlen(chars);
  if (length == 0 || length > LongestDeferName || begins_with_all(chars)) return false;
  const unsigned char first = static_cast<unsigned char>(chars[0]);
  if (!is_ascii_letter(first) && !(private_allowed && first == PrivateMark)) return false;
  for (std::size_t i = 1; i < length; ++i) {
    const unsigned char c = static_cast<unsigned char>(chars[i]);
    if (!is_ascii_letter(c) && !is_ascii_digit(c)) return false;
  }
  return true;
}

bool is_defer_line(LispValue line) {
  if (!is_text(line)) return false;
  const char* chars = text_chars(line);
  int length = 0;
  for (; chars[length] != '\0'; ++length) {
    if (length == LongestCommandText || !is_line_char(static_cast<unsigned char>(chars[length]))) return false;
  }
  return true;
}

bool are_defer_lines(LispValue lines) {
  if (!is_pair(lines)) return false;
  for (; is_pair(lines); lines = cdr_of(lines)) {
    if (!is_defer_line(car_of(lines))) return false;
  }
  return lines == NIL;
}

// The private version wins over the public one.
LispValue find_defer(LispValue name) {
  const char* chars = name_chars(name);
  if (chars[0] == '\0') return NIL;
  if (chars[0] != PrivateMark) {
    const LispValue private_lines = lines_named(chars, true);
    if (private_lines != NIL) return private_lines;
  }
  return lines_named(chars, false);
}

// The pair and its place in the list are made with both parts on the stack.
void define_defer(LispValue name, LispValue lines) {
  if (lines == NIL) return;
  LPUSH(name);
  LPUSH(lines);
  CONS();
  LPUSH(value_cell(id::DEFERCMDS));
  CONS();
  value_cell(id::DEFERCMDS) = LPOP();
}

// The list is rebuilt with the kept defers in their order; the defers
// themselves are shared, never changed, so a run that holds one goes on.
void CLRDFR_AUX() {
  const int base = native_enter(1, 2);
  const int kept = base + 1, rest = base + 2;
  const LispValue name = slot_value(base);
  bool found = false;
  for (LispValue walk = value_cell(id::DEFERCMDS); is_pair(walk); walk = cdr_of(walk)) {
    found = found || same_defer_name(name_chars(car_or_self(car_of(walk))), name_chars(name));
  }
  if (!found) {
    native_return(base, NIL);
    return;
  }
  slot_ref(rest) = value_cell(id::DEFERCMDS);
  for (; is_pair(slot_value(rest)); slot_ref(rest) = cdr_of(slot_value(rest))) {
    const LispValue defer = car_of(slot_value(rest));
    if (same_defer_name(name_chars(car_or_self(defer)), name_chars(slot_value(base)))) continue;
    LPUSH(defer);
    LPUSH(slot_value(kept));
    CONS();
    slot_ref(kept) = LPOP();
  }
  LPUSH(slot_value(kept));
  REVERSE();
  value_cell(id::DEFERCMDS) = LPOP();
  native_return(base, NIL);
}

// Only what a file written by SAVE can hold and LOAD read back is
// defined; the name is stored upper case.
void DEF_DEFER() {
  const int base = native_enter(2);
  const LispValue name = slot_value(base);
  if (!is_text(name) || !is_defer_name(text_chars(name), true) || !are_defer_lines(slot_value(base + 1))) {
    native_return(base, NIL);
    return;
  }
  char upper[LongestDeferName + 1];
  std::size_t length = 0;
  for (const char* c = text_chars(name); *c != '\0'; ++c) upper[length++] = static_cast<char>(std::toupper(static_cast<unsigned char>(*c)));
  upper[length] = '\0';
  frame_slot(base, 0) = make_text(upper);
  LPUSH(slot_value(base));
  CLRDFR_AUX();
  LPOP();
  define_defer(slot_value(base), slot_value(base + 1));
  native_return(base, slot_value(base));
}
