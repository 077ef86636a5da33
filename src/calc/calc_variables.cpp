// The student's stored variables (SMVAL properties listed in DIRECTORY)
// and one-letter functions (arity 1 with a DEF property): STO, CLRVAR,
// VDIR with the list layout, DEF, UNDEF, REPLACE and the lookups the
// dispatcher and the lessons use.
#include <cctype>
#include <cstring>

#include "calc/calc_screen.h"
#include "calc/calc_screen_internal.h"
#include "lisp/builtins.h"
#include "lisp/identifiers.h"
#include "lisp/machine_stack.h"
#include "lisp/native.h"
#include "lisp/stores.h"
#include "math/form_building.h"
#include "math/forms.h"
#include "platform/batch_input.h"
#include "platform/callouts.h"
#include "screen/keyboard.h"
#include "screen/text_writer.h"

namespace {

constexpr int NotEnoughVariablesError = 158;  // "Not enough variables."
constexpr int NotALetterError = 191;          // "Parameter must be a letter."
constexpr int LetterEError = 200;             // "'e' represents a number."
constexpr int LetterIError = 201;             // "'i' represents a number."
constexpr int NoneFoundError = 156;           // "None found."
constexpr int SentenceFunctionError = 173;    // "Cannot define sentence as function."
constexpr int ContainsFunctionError = 207;    // "Parameter contains a function."
constexpr int OneVariableError = 131;         // "Expression must contain one variable."

// The list layout: four names to a line in fields of ten characters, lines
// ten pixels apart, a pause after every 60 names.
constexpr int NamesPerLine = 4;
constexpr int NameFieldCharacters = 10;
constexpr int CharacterWidth = 8;
constexpr int ListLineGap = 10;
constexpr int NamesPerPage = 60;
constexpr std::uint32_t ListKeyMask = 0x010A0822;
constexpr std::uint8_t PageDownKey = 0xD1;

// v's property `indicator`, NIL when it has none.
LispValue property_of(LispValue v, LispValue indicator) {
  LPUSH(v);
  LPUSH(indicator);
  GET();
  return LPOP();
}

// Sets (or, with NIL, removes) v's property `indicator`.
void put_property(LispValue v, LispValue indicator, LispValue value) {
  LPUSH(v);
  LPUSH(indicator);
  LPUSH(value);
  PUT();
  LPOP();
}

// The identifiers 0 to 255 are the one-character ones.
bool is_one_character_identifier(LispValue x) { return is_identifier(x) && x != NIL && identifier_number(x) < 256; }

// An application of a one-letter function: (FUNC (QUOTE (f a ...))).
bool is_one_letter_application(LispValue x) {
  if (!is_pair(x) || car_of(x) != id::FUNC) return false;
  return is_one_character_identifier(car_or_self(forms::quoted_datum(x)));
}

// Whether an application of a one-letter function stands anywhere in x.
bool contains_one_letter_application(LispValue x) {
  check_machine_stack();
  if (is_one_letter_application(x)) return true;
  for (; is_pair(x); x = cdr_of(x)) {
    if (contains_one_letter_application(car_of(x))) return true;
  }
  return false;
}

// A variable with a stored value that is not also a one-letter function.
bool is_stored_variable(LispValue x) {
  return is_identifier(x) && x != NIL && arity_of(x) == 0 && property_of(x, id::SMVAL) != NIL;
}

// Takes v out of DIRECTORY and forgets its stored value.
void forget_variable(LispValue v) {
  LPUSH(v);
  LPUSH(value_cell(id::DIRECTORY));
  DELETE();
  value_cell(id::DIRECTORY) = LPOP();
  put_property(v, id::SMVAL, NIL);
}

// (x) -> x with stored values put in once; the walk of REPLACE.
void replace_walk() {
  const int base = native_enter(1, 1);
  const int rebuilt_car = base + 1;
  const LispValue x = slot_value(base);
  if (is_one_letter_application(x) && property_of(car_or_self(forms::quoted_datum(x)), id::DEF) == NIL) {
    LPUSH(x);
    UNDEFINED();
    native_return(base, LPOP());
    return;
  }
  if (is_pair(x)) {
    LPUSH(car_of(x));
    replace_walk();
    slot_ref(rebuilt_car) = LPOP();
    LPUSH(slot_value(rebuilt_car));
    LPUSH(cdr_of(slot_value(base)));
    replace_walk();
    CONS();
    native_return(base, LPOP());
    return;
  }
  native_return(base, is_stored_variable(x) ? property_of(x, id::SMVAL) : x);
}

// The variable letter at the start of the command's text.
LispValue letter_of_text(int slot) {
  int position = 0;
  return read_variable_letter(slot_value(slot), position);
}

// Whether the text, blanks skipped, begins with a, l, l in any case.
bool names_all(LispValue text) {
  const char* chars = is_text(text) ? text_chars(text) : "";
  while (*chars == ' ') ++chars;
  return std::tolower(static_cast<unsigned char>(chars[0])) == 'a' &&
         std::tolower(static_cast<unsigned char>(chars[1])) == 'l' &&
         std::tolower(static_cast<unsigned char>(chars[2])) == 'l';
}

// A name of the list, cut or padded to its field.
void name_field(LispValue name, char (&field)[NameFieldCharacters + 1]) {
  const char* chars = is_text(name) ? text_chars(name) : is_identifier(name) ? identifier_name(name) : "";
  int length = 0;
  while (length < NameFieldCharacters && chars[length] != '\0') {
    field[length] = chars[length];
    ++length;
  }
  while (length < NameFieldCharacters) field[length++] = ' ';
  field[NameFieldCharacters] = '\0';
}

}  // namespace

// Blanks and commas are skipped; the letter must stand alone.
LispValue read_variable_letter(LispValue text, int& position) {
  const char* chars = is_text(text) ? text_chars(text) : "";
  const int length = static_cast<int>(std::strlen(chars));
  int at = position < 0 ? 0 : position > length ? length : position;
  while (chars[at] == ' ' || chars[at] == ',') ++at;
  const unsigned char letter = static_cast<unsigned char>(chars[at]);
  if (letter == '\0') calc_screen::abort_command(NotEnoughVariablesError);
  const char next = chars[at + 1];
  const bool ends = next == '\0' || next == ' ' || next == ',';
  if (!ends || !std::isalpha(letter)) calc_screen::abort_command(NotALetterError);
  if (letter == 'e') calc_screen::abort_command(LetterEError);
  if (letter == 'i') calc_screen::abort_command(LetterIError);
  position = at + 1;
  return id::ch(letter);
}

// A variable stored again moves to the front of DIRECTORY.
void STO() {
  const int base = native_enter(1);
  const LispValue v = letter_of_text(base);
  forget_variable(v);
  LPUSH(v);
  LPUSH(value_cell(id::DIRECTORY));
  CONS();
  value_cell(id::DIRECTORY) = LPOP();
  put_property(v, id::SMVAL, value_cell(id::DISPLAY));
  native_return(base, NIL);
}

// ALL (any word starting with those letters) forgets every variable.
void CLRVAR() {
  const int base = native_enter(1);
  if (names_all(slot_value(base))) {
    for (LispValue rest = value_cell(id::DIRECTORY); is_pair(rest); rest = cdr_of(rest)) {
      put_property(car_of(rest), id::SMVAL, NIL);
    }
    value_cell(id::DIRECTORY) = NIL;
  } else {
    forget_variable(letter_of_text(base));
  }
  native_return(base, NIL);
}

// DIRECTORY is newest first; the list shows the oldest first.
void VDIR() {
  const int base = native_enter(0);
  if (value_cell(id::DIRECTORY) == NIL) {
    calc_screen::report(NoneFoundError);
    native_return(base, NIL);
    return;
  }
  LPUSH(value_cell(id::DIRECTORY));
  REVERSE();
  show_name_list(StackTop);
  native_return(base, NIL);
}

// The walk keeps its place in a ValueStack slot, since a key read may run
// hot keys that allocate.
void show_name_list(int list_slot) {
  close_window(PopupWindow);
  set_window_rectangle(PopupWindow, 0, 199, 319, 24);
  open_window(PopupWindow);
  const std::uint32_t saved_mask = calc_screen::key_mask();
  calc_screen::set_key_mask(ListKeyMask);
  LPUSH(slot_value(list_slot));
  const int rest = StackTop;
  GraphicsContext& context = PopupWindow.context;
  int shown = 0;
  int line = 0;
  int column = 0;
  for (; is_pair(slot_value(rest)); slot_ref(rest) = cdr_of(slot_value(rest))) {
    if (shown > 0 && shown % NamesPerPage == 0) {
      move_cursor(context, context.clip_left, context.clip_top - (column == 0 ? line : line + 1) * ListLineGap);
      write_string(context, "Press \x88\x89 for more.");
      batch_question_asked();  // in batch mode the next input line answers
      const std::uint8_t key = callouts.read_guided_key(&PopupWindow);
      if (key != DownKey && key != PageDownKey) break;
      clear_window(context);
      line = column = 0;
    }
    char field[NameFieldCharacters + 1];
    name_field(car_of(slot_value(rest)), field);
    move_cursor(context, context.clip_left + column * NameFieldCharacters * CharacterWidth,
                context.clip_top - line * ListLineGap);
    write_string(context, field);
    if (++column == NamesPerLine) {
      column = 0;
      ++line;
    }
    ++shown;
  }
  LPOP();
  calc_screen::set_key_mask(saved_mask);
}

// The expression must be a one-variable non-relation free of other
// one-letter functions; the answer shows the definition as f(v) = body.
void DEF() {
  const int base = native_enter(1);
  const LispValue f = letter_of_text(base);
  if (sentp(value_cell(id::DISPLAY))) calc_screen::abort_command(SentenceFunctionError);
  if (contains_one_letter_application(value_cell(id::DISPLAY))) calc_screen::abort_command(ContainsFunctionError);
  LPUSH(value_cell(id::DISPLAY));
  expr_variables();
  const LispValue variables = LPOP();
  if (!is_pair(variables) || cdr_of(variables) != NIL) calc_screen::abort_command(OneVariableError);
  const LispValue variable = car_of(variables);
  arity_of(f) = 1;
  put_property(f, id::DEF, value_cell(id::DISPLAY));
  LPUSH(id::EQC);
  LPUSH(f);
  LPUSH(variable);
  make_func();
  LPUSH(value_cell(id::DISPLAY));
  SENTENCE();
  native_return(base, LPOP());
}

// The letter reads as a variable again.
void UNDEF() {
  const int base = native_enter(1);
  const LispValue f = letter_of_text(base);
  arity_of(f) = 0;
  put_property(f, id::DEF, NIL);
  native_return(base, NIL);
}

// The command and the walk are one.
void REPLACE() { replace_walk(); }

// The lesson code keeps DIRECTORY itself.
void set_stored_value() {
  const int base = native_enter(2);
  put_property(slot_value(base), id::SMVAL, slot_value(base + 1));
  native_return(base, slot_value(base + 1));
}

// A lone typed variable stands for its stored value.
void stored_value_of() {
  const int base = native_enter(1);
  const LispValue x = slot_value(base);
  native_return(base, is_stored_variable(x) ? property_of(x, id::SMVAL) : x);
}
