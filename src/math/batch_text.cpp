// The batch mode's ASCII texts of expressions.
#include "math/batch_text.h"

#include "lisp/char_translation.h"
#include "lisp/printer.h"
#include "lisp/stores.h"
#include "lisp/value_stack.h"
#include "math/display.h"
#include "platform/callouts.h"

namespace {

constexpr unsigned char RaisedBit = 0x80;

// Appends the ASCII spelling of one character of the system's set.
void append_ascii(std::string& out, unsigned char c) {
  switch (c) {
    case 0x10: out += '#'; return;   // pi
    case 0x12: out += '&'; return;   // radical sign
    case 0x18: out += '*'; return;   // centred dot
    case 0x1B: out += "<="; return;
    case 0x1D: out += ">="; return;
    case 0x1F: out += "<>"; return;
    default: break;
  }
  // Nothing else outside printable ASCII belongs in a one-line form; a
  // stray code must not reach the output as a control byte.
  out += (c >= 0x20 && c < 0x7F) ? static_cast<char>(c) : '?';
}

// Whether `run` is one parenthesised group: its opening parenthesis is
// closed by its last character.
bool one_parenthesised_group(std::string_view run) {
  if (run.size() < 2 || run.front() != '(' || run.back() != ')') return false;
  int depth = 0;
  for (std::size_t i = 0; i < run.size(); ++i) {
    if (run[i] == '(') ++depth;
    if (run[i] == ')' && --depth == 0) return i + 1 == run.size();
  }
  return false;
}

}  // namespace

std::string batch_ascii_line(std::string_view work_text) {
  std::string out;
  std::size_t i = 0;
  while (i < work_text.size()) {
    const unsigned char c = static_cast<unsigned char>(work_text[i]);
    if (!(c & RaisedBit)) {
      append_ascii(out, c);
      ++i;
      continue;
    }
    std::string run;
    while (i < work_text.size() && (static_cast<unsigned char>(work_text[i]) & RaisedBit)) {
      append_ascii(run, static_cast<unsigned char>(work_text[i]) & ~RaisedBit);
      ++i;
    }
    out += '^';
    const bool wrap = run.size() > 1 && !one_parenthesised_group(run);
    if (wrap) out += '(';
    out += run;
    if (wrap) out += ')';
  }
  return out;
}

std::string batch_ascii_text(std::string_view text) {
  std::string out;
  for (char c : text) append_ascii(out, static_cast<unsigned char>(c));
  return out;
}

std::string batch_printed_form(LispValue x) {
  LPUSH(x);
  EXPLODE();
  // The character list stays on the stack while it is read; reading it
  // allocates nothing.
  std::string out;
  for (LispValue rest = element(0); is_pair(rest); rest = cdr_of(rest)) {
    LispValue character = car_of(rest);
    if (!is_identifier(character)) continue;
    const auto code = static_cast<unsigned char>(identifier_name(character)[0]);
    out += static_cast<char>(to_external_char(code));
  }
  LPOP();
  return out;
}

void report_batch_expression(LispValue x) {
  if (callouts.batch_event == ignore_batch_event) return;
  LPUSH(x);
  std::string line;
  expr_line_whole_text(element(0), line);
  line = batch_ascii_line(line);
  if (!line.empty()) {
    callouts.batch_event('=', line.c_str());
  } else {
    line = batch_printed_form(element(0));
    callouts.batch_event(':', line.c_str());
  }
  LPOP();
}
