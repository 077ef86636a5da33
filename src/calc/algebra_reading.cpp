// MAKE and WRITE: the rest of a typed line read as one expression, or as a
// row of plain texts and bracketed expressions. Both read in expression
// mode, where blanks are skipped, so MAKE lets the student enter an
// expression that begins with a command word.
#include <string>

#include "calc/algebra.h"
#include "calc/algebra_support.h"
#include "lisp/builtins.h"
#include "lisp/identifiers.h"
#include "lisp/native.h"
#include "lisp/stores.h"
#include "lisp/value_stack.h"
#include "math/forms.h"
#include "math/lexer.h"
#include "math/parser.h"

using namespace algebra;

namespace {

// Pushes the full expression that starts at character `position` of the
// text in `text_slot`, read in expression mode; the token that ended it is
// left in current_token. An empty start is error 127 and abandons the
// command.
void push_expression_at(int text_slot, int position) {
  ParamMode = false;
  lexer_start(text_slot, position);
  next_token();
  if (current_token == EndToken) abort_command(MsgCannotUnderstand);
  parse_full_expression();
}

}  // namespace

// (text) -> the expression the text holds
void MAKE() {
  int base = native_enter(1);
  if (!is_text(slot_value(base))) {
    native_return(base, slot_value(base));
    return;
  }
  const bool param_mode = ParamMode;
  push_expression_at(base, 0);
  if (current_token != EndToken) abort_command(MsgCannotUnderstand);
  ParamMode = param_mode;
  native_return(base, LPOP());
}

// (text) -> (WRITE_FORM (QUOTE items))
void WRITE() {
  int base = native_enter(1);
  if (!is_text(slot_value(base))) {
    native_return(base, slot_value(base));
    return;
  }
  const bool param_mode = ParamMode;
  int position = 0;
  int items = 0;
  for (;;) {
    // The plain text up to the next "[" (or the end), copied out before
    // make_text may move the line.
    std::string plain;
    const char* line = text_chars(slot_value(base));
    while (line[position] != 0 && line[position] != '[') plain += line[position++];
    if (!plain.empty()) {
      LPUSH(make_text(plain.c_str()));
      ++items;
    }
    if (text_chars(slot_value(base))[position] == 0) break;
    push_expression_at(base, position + 1);
    if (current_token != id::ch(']')) abort_command(MsgCannotUnderstand);
    ++items;
    position = Lexer.position;
  }
  ParamMode = param_mode;
  LPUSH(NIL);
  CONSN(items);
  WRITE_FORM();
  native_return(base, LPOP());
}
