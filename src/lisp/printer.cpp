// The LISP printer and the LISP output file.
//
// One walk over a datum produces its printed form, character by character,
// into a sink: either the LISP output (PRIN1, PRINT, DUMP) or a list of
// character identifiers under construction (EXPLODE). Printing therefore
// allocates nothing, so printing a large datum can never exhaust the pair
// space; EXPLODE builds its list front to back with its head and last cell
// kept on the ValueStack. The walk recurses only into the CARs of a list and
// runs along its CDRs, each level holding its position in ValueStack slots.
#include "lisp/printer.h"

#include <cstdio>

#include "lisp/builtins.h"
#include "lisp/char_translation.h"
#include "lisp/identifiers.h"
#include "lisp/lisp_error.h"
#include "lisp/native.h"
#include "lisp/stores.h"
#include "platform/bios.h"
#include "platform/callouts.h"

namespace {

// The colour of LISP output on the graphics screen.
constexpr int TeletypeColour = 3;

// Decimal digits of the largest big integer the digit pool can hold (fewer
// than 2.5 digits a byte), with sign and NUL.
constexpr int MaxDecimalLength = BigDigitPoolSize * 5 / 2 + 3;
// "%f" of the largest double: 309 digits, six decimals, sign, point, NUL.
constexpr int MaxFloatLength = 330;

struct LispOutputFile {
  bool open;
  int handle;
  bool failed;
};

LispOutputFile OutputFile = {false, 0, false};

// Where the characters of a printed form go. For a list, the slots hold the
// head of the list built so far and its last cell.
struct CharSink {
  bool builds_list;
  int head_slot;
  int last_slot;
};

constexpr CharSink OutputSink = {false, 0, 0};

// Sends one character of a printed form to its sink.
void emit(const CharSink& sink, unsigned char c) {
  if (!sink.builds_list) {
    lisp_output_char(c);
    return;
  }
  LPUSH(character(c));
  LPUSH(NIL);
  CONS();
  LispValue cell = element(0);
  if (slot_value(sink.head_slot) == NIL) {
    slot_ref(sink.head_slot) = cell;
  } else {
    cdr_of(slot_value(sink.last_slot)) = cell;
  }
  slot_ref(sink.last_slot) = cell;
  LPOP();
}

// Sends the bytes of a NUL-terminated string to a sink.
void emit_string(const CharSink& sink, const char* text) {
  for (const char* p = text; *p != 0; ++p) emit(sink, static_cast<unsigned char>(*p));
}

// The print name of an identifier; the walk stops at the pool's end even if
// a damaged name lacked its NUL.
void emit_identifier(const CharSink& sink, LispValue identifier) {
  unsigned offset = Identifiers.print_name[identifier_number(identifier)];
  for (; offset < static_cast<unsigned>(NamePoolSize) && NamePool.bytes[offset] != 0; ++offset) {
    emit(sink, static_cast<unsigned char>(NamePool.bytes[offset]));
  }
}

// A text between double quotes. The text is read through its slot at every
// character, since building a list may run a collector.
void emit_text(const CharSink& sink, int slot) {
  emit(sink, '"');
  for (unsigned k = 0;; ++k) {
    unsigned at = payload_of(slot_value(slot)) + k;
    if (at >= static_cast<unsigned>(TextAreaSize) || TextArea.bytes[at] == 0) break;
    emit(sink, static_cast<unsigned char>(TextArea.bytes[at]));
  }
  emit(sink, '"');
}

// The decimal digits of a big integer, copied out of the ScratchArea first.
void emit_big_integer(const CharSink& sink, LispValue big) {
  char digits[MaxDecimalLength];
  std::snprintf(digits, sizeof digits, "%s", big_to_decimal(big));
  emit_string(sink, digits);
}

void emit_slot(const CharSink& sink, int slot);

// A list: its elements separated by blanks, a dotted end as " . x".
void emit_pair(const CharSink& sink, int slot) {
  emit(sink, '(');
  LPUSH(slot_value(slot));  // the rest of the list still to print
  int rest = StackTop;
  LPUSH(NIL);  // the element being printed
  int item = StackTop;
  for (;;) {
    slot_ref(item) = car_of(slot_value(rest));
    emit_slot(sink, item);
    LispValue next = cdr_of(slot_value(rest));
    if (is_pair(next)) {
      emit(sink, ' ');
      slot_ref(rest) = next;
      continue;
    }
    if (next != NIL) {
      emit_string(sink, " . ");
      slot_ref(item) = next;
      emit_slot(sink, item);
    }
    break;
  }
  LPOP();
  LPOP();
  emit(sink, ')');
}

// The printed form of the value held in ValueStack slot `slot`.
void emit_slot(const CharSink& sink, int slot) {
  check_machine_stack();
  LispValue v = slot_value(slot);
  switch (tag_of(v)) {
    case tag::Identifier:
      emit_identifier(sink, v);
      break;
    case tag::SmallInt: {
      char digits[8];
      std::snprintf(digits, sizeof digits, "%d", small_int_value(v));
      emit_string(sink, digits);
      break;
    }
    case tag::BigInt:
      emit_big_integer(sink, v);
      break;
    case tag::Pair:
      emit_pair(sink, slot);
      break;
    case tag::Text:
      emit_text(sink, slot);
      break;
    case tag::Float: {
      char digits[MaxFloatLength];
      std::snprintf(digits, sizeof digits, "%f", float_value(v));
      emit_string(sink, digits);
      break;
    }
    default:
      lisp_error("unknown type for EXPLODE", NIL);
      break;
  }
}

}  // namespace

// ---- the LISP output ---------------------------------------------------------------

// One character out, translated back to ASCII: to the output file while one
// is open, otherwise to the screen.
void lisp_output_char(unsigned char c) {
  unsigned char out = to_external_char(c);
  if (!OutputFile.open) {
    bios_teletype(out, TeletypeColour);
    return;
  }
  if (OutputFile.failed) return;
  if (callouts.file_write(OutputFile.handle, &out, 1) != 1) OutputFile.failed = true;
}

// Writes a C string on the LISP output.
void print_chars(const char* text) {
  for (const char* p = text; *p != 0; ++p) lisp_output_char(static_cast<unsigned char>(*p));
}

// Writes the line end of LISP output.
void print_new_line() {
  lisp_output_char('\r');
  lisp_output_char('\n');
}

// Writes a C string and ends the line.
void print_line(const char* text) {
  print_chars(text);
  print_new_line();
}

// Writes an integer as PRIN1 writes integers: decimal, '-' when negative.
void print_number(long value) {
  char digits[24];
  std::snprintf(digits, sizeof digits, "%ld", value);
  print_chars(digits);
}

// Opens the LISP output file; a file left open is closed first so that no
// handle is lost.
int open_lisp_output(const char* name) {
  close_lisp_output();
  int handle = callouts.file_create(name);
  if (handle < 0) return 0;
  OutputFile = LispOutputFile{true, handle, false};
  return handle;
}

// Closes the LISP output file and answers whether all its writes succeeded.
bool close_lisp_output() {
  if (!OutputFile.open) return true;
  bool complete = !OutputFile.failed;
  if (callouts.file_close(OutputFile.handle) < 0) complete = false;
  OutputFile = LispOutputFile{false, 0, false};
  return complete;
}

// Whether output currently goes to a file.
bool lisp_output_open() { return OutputFile.open; }

// Whether a write to the open output file failed.
bool lisp_output_failed() { return OutputFile.open && OutputFile.failed; }

// ---- natives ---------------------------------------------------------------------------

// (x) -> the characters of x's printed form, as a list built front to back.
void EXPLODE() {
  int base = native_enter(1, 2);
  const CharSink sink = {true, base + 1, base + 2};
  emit_slot(sink, base);
  native_return(base, frame_slot(base, 1));
}

// (x) -> x, printed.
void PRIN1() {
  int base = native_enter(1);
  emit_slot(OutputSink, base);
  native_return(base, frame_slot(base, 0));
}

// (x) -> x, printed and followed by a new line.
void PRINT() {
  int base = native_enter(1);
  emit_slot(OutputSink, base);
  print_new_line();
  native_return(base, frame_slot(base, 0));
}

// (l) -> the end of l, after printing each element on its own line.
void PRIND() {
  int base = native_enter(1, 1);
  while (is_pair(frame_slot(base, 0))) {
    frame_slot(base, 1) = car_of(frame_slot(base, 0));
    emit_slot(OutputSink, base + 1);
    print_new_line();
    frame_slot(base, 0) = cdr_of(frame_slot(base, 0));
  }
  native_return(base, frame_slot(base, 0));
}

// () -> NIL, after a new line.
void TERPRI() {
  int base = native_enter(0);
  print_new_line();
  native_return(base, NIL);
}

// () -> NIL on top of the stack it listed: each element from the top down,
// with its byte offset from the base (twice its slot number) in hexadecimal.
void DUMP() {
  int base = native_enter(0);
  print_new_line();
  print_line("stack dump (top first):");
  for (int slot = base - 1; slot >= 1; --slot) {
    char offset[16];
    std::snprintf(offset, sizeof offset, "%4x  ", static_cast<unsigned>(2 * slot));
    print_chars(offset);
    emit_slot(OutputSink, slot);
    print_new_line();
  }
  native_return(base, NIL);
}

// Binds EXPLODE, PRIN1, PRINT, PRIND, TERPRI and DUMP.
void bind_printer_natives() {
  function_cell(id::EXPLODE) = EXPLODE;
  function_cell(id::PRIN1) = PRIN1;
  function_cell(id::PRINT) = PRINT;
  function_cell(id::PRIND) = PRIND;
  function_cell(id::TERPRI) = TERPRI;
  function_cell(id::DUMP) = DUMP;
}
