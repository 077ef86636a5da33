// The recursive-descent expression parser over the lexer's tokens. Every
// grammar routine pushes the form it read onto the ValueStack, so the parts
// of a form under construction stay reachable from the roots whatever the
// allocation in between collects.
#include "math/parser.h"

#include "lisp/arithmetic.h"
#include "lisp/builtins.h"
#include "lisp/catch.h"
#include "lisp/identifiers.h"
#include "lisp/machine_stack.h"
#include "lisp/native.h"
#include "lisp/stores.h"
#include "lisp/value_stack.h"
#include "math/forms.h"
#include "math/lexer.h"

bool no_paren_product = false;
bool in_bars = false;

namespace {

void parse_sum();
void parse_signed_factor();
void parse_power_factor();

// The six relation tokens, which join sums into sentences.
constexpr bool is_relation_token(LispValue token) {
  return token == id::EQC || token == id::NEC || token == id::LTC || token == id::LEC || token == id::GTC ||
         token == id::GEC;
}

// SIN to ARCCOT: the functions that take an exponent before their argument.
constexpr bool is_trigonometric(LispValue name) {
  return name == id::SIN || name == id::COS || name == id::TAN || name == id::SEC || name == id::CSC ||
         name == id::COT || name == id::ARCSIN || name == id::ARCCOS || name == id::ARCTAN ||
         name == id::ARCSEC || name == id::ARCCSC || name == id::ARCCOT;
}

// The colour markers, which build plain lists without FUNC.
constexpr bool is_colour(LispValue name) {
  return name == id::BACK || name == id::CYAN || name == id::MAGENTA || name == id::WHITE;
}

// Whether the current token begins a factor written right after another
// one, as in 2x, x(x+1) or 3|x|.
bool starts_implicit_product() {
  LispValue t = current_token;
  if (t == id::VARIABLE || t == id::FUNC || t == id::INTEGER || t == RootToken) return true;
  if (t == '(') return !no_paren_product;
  if (t == '|') return !in_bars;
  return false;
}

// Consumes the required character token `c`, or fails naming it.
void expect(char c) {
  if (current_token != static_cast<unsigned char>(c)) expecting_character_error(c);
  next_token();
}

// Pushes the sum between the required parentheses.
void parse_parenthesised_sum() {
  expect('(');
  parse_sum();
  expect(')');
}

// (args...) on top -> (FUNC (QUOTE (name args...))).
void build_function_form(LispValue name, int args) {
  build_form(name, args);
  build_form(id::QUOTE, 1);
  build_form(id::FUNC, 1);
}

// x on top -> the square root (PWR x (QUOT 1 2)), built with the prefix
// builders.
void build_square_root() {
  LPUSH(small_int(1));
  LPUSH(small_int(2));
  DIV();
  EXPT();
}

// Pushes the application of `name` to the parenthesised sum that follows:
// (FUNC (QUOTE (name x))). The parenthesis is required.
void parse_application(LispValue name) {
  parse_parenthesised_sum();
  build_function_form(name, 1);
}

// Pushes the form that starts with a FUNC token (a keyword).
void parse_function() {
  LispValue name = lexeme_value();
  next_token();
  if (name == id::LOG && current_token != '(') {
    // log2(8): the base is a sum that a parenthesis ends.
    bool outer = no_paren_product;
    no_paren_product = true;
    parse_sum();
    no_paren_product = outer;
    parse_parenthesised_sum();
    build_function_form(id::LOGA, 2);
  } else if (name == id::MIN || name == id::MAX) {
    expect('(');
    parse_sum();
    expect(',');
    parse_sum();
    expect(')');
    build_function_form(name, 2);
  } else if (is_colour(name)) {
    parse_parenthesised_sum();
    build_form(name, 1);
  } else if (is_trigonometric(name) && current_token == id::PWR) {
    // sin^2(x) is the square of sin x: the exponent is a sum that a
    // parenthesis ends, then the application follows.
    bool outer = no_paren_product;
    no_paren_product = true;
    next_token();
    parse_sum();
    no_paren_product = outer;
    parse_application(name);
    SWAP();
    build_form(id::PWR, 2);
  } else if (name == RootToken) {
    parse_parenthesised_sum();
    build_square_root();
  } else {
    parse_application(name);
  }
}

// Pushes a primary: a parenthesised sum, an absolute value between bars, a
// function, a variable (or a one-letter function's application), a number.
void parse_primary() {
  check_machine_stack();
  LispValue token = current_token;
  if (token == '(') {
    next_token();
    parse_sum();
    expect(')');
  } else if (token == '|') {
    next_token();
    bool outer = in_bars;
    in_bars = true;
    parse_sum();
    in_bars = outer;
    expect('|');
    build_function_form(id::ABS, 1);
  } else if (token == id::FUNC) {
    parse_function();
  } else if (token == id::VARIABLE) {
    LispValue variable = lexeme_value();
    next_token();
    if (arity_of(variable) == 1) {
      parse_application(variable);
    } else {
      LPUSH(variable);
    }
  } else if (token == id::INTEGER) {
    LPUSH(lexeme_value());
    next_token();
  } else {
    expression_syntax_error();
  }
}

// Pushes a power-factor: a square root of a signed factor, or a primary
// with an optional exponent. The exponent is a signed factor, so x^2^3 is
// x^(2^3) and x^-1 is allowed.
void parse_power_factor() {
  if (current_token == RootToken) {
    next_token();
    parse_signed_factor();
    build_square_root();
    return;
  }
  parse_primary();
  if (current_token == id::PWR) {
    next_token();
    parse_signed_factor();
    build_form(id::PWR, 2);
  }
}

// Pushes a signed factor. A minus before a positive integer makes the
// negative integer; before anything else (0 included) a NEG form.
void parse_signed_factor() {
  check_machine_stack();
  if (current_token == id::SUM) {
    next_token();
    parse_signed_factor();
    return;
  }
  if (current_token == id::DIF) {
    next_token();
    parse_signed_factor();
    LispValue x = element(0);
    if (is_integer(x) && integer_sign(x) > 0) {
      MINUS();
    } else {
      build_form(id::NEG, 1);
    }
    return;
  }
  parse_power_factor();
}

// Pushes a term: signed factors joined by "*", "/" and by implicit
// products, to the left: x/2y is (PROD (QUOT x 2) y).
void parse_term() {
  parse_signed_factor();
  for (;;) {
    LispValue token = current_token;
    if (token == id::PROD || token == id::QUOT) {
      next_token();
      parse_signed_factor();
      build_form(token, 2);
    } else if (starts_implicit_product()) {
      parse_power_factor();
      build_form(id::PROD, 2);
    } else {
      return;
    }
  }
}

// Pushes a sum: terms joined by "+" and "-", to the left.
void parse_sum() {
  check_machine_stack();
  parse_term();
  while (current_token == id::SUM || current_token == id::DIF) {
    LispValue token = current_token;
    next_token();
    parse_term();
    build_form(token, 2);
  }
}

// (text) in slot `base`: points the lexer at it and reads the first token.
void start_reading(int base) {
  lexer_start(base, 0);
  next_token();
}

// (text) -> `parser`'s result, or NIL when it throws to SMERROR: the form
// (parser text) evaluated inside (CATCH SMERROR ...).
void parse_catching_errors(LispValue parser) {
  int base = native_enter(1);
  LPUSH(id::SMERROR);
  LPUSH(parser);
  LPUSH(slot_value(base));
  LIST2();
  CATCH();
  native_return(base, LPOP());
}

}  // namespace

// A sum, then relations chained to the left: x=y=z is ((x = y) = z).
void parse_full_expression() {
  no_paren_product = false;
  in_bars = false;
  parse_sum();
  while (is_relation_token(current_token)) {
    LispValue relation = current_token;
    next_token();
    parse_sum();
    // e s -> (SENTENCE relation e s)
    LPUSH(relation);
    ROT2();
    build_form(id::SENTENCE, 3);
  }
}

// Only a comma, a parameter blank or the end may follow an expression.
void check_expression_end() {
  if (current_token != ',' && current_token != BlankToken && current_token != EndToken) {
    expression_syntax_error();
  }
}

// (text) -> its one expression.
void PARSE_EXPRESSION() {
  int base = native_enter(1);
  start_reading(base);
  parse_full_expression();
  check_expression_end();
  native_return(base, LPOP());
}

// (text) -> its one expression, or NIL.
void EPARSE() { parse_catching_errors(id::PARSE_EXPRESSION); }

// (text) -> the list of its comma-separated expressions.
void PARSE_EXPRESSION_LIST() {
  // Locals: the list's first pair and its last pair.
  int base = native_enter(1, 2);
  const int first = base + 1;
  const int last = base + 2;
  ParamMode = false;
  start_reading(base);
  while (current_token != EndToken) {
    parse_full_expression();
    check_expression_end();
    LPUSH(NIL);
    CONS();
    if (slot_value(first) == NIL) {
      frame_slot(base, 1) = element(0);
    } else {
      cdr_of(slot_value(last)) = element(0);
    }
    frame_slot(base, 2) = LPOP();
    if (current_token != ',') break;
    next_token();
  }
  native_return(base, slot_value(first));
}

// (text) -> the list of its expressions, or NIL.
void PARSE_EXPR_LIST() { parse_catching_errors(id::PARSE_EXPRESSION_LIST); }

// The four parser natives in their FunctionCells.
void bind_parser_natives() {
  function_cell(id::PARSE_EXPRESSION) = PARSE_EXPRESSION;
  function_cell(id::EPARSE) = EPARSE;
  function_cell(id::PARSE_EXPRESSION_LIST) = PARSE_EXPRESSION_LIST;
  function_cell(id::PARSE_EXPR_LIST) = PARSE_EXPR_LIST;
}
