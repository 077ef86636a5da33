// Decoding builds each form on the ValueStack: every inner form is pushed as
// it is made and stays there, a root for the collectors, until the form
// around it takes it in.
#include "lessons/expression_decoder.h"

#include "lessons/code_stream.h"
#include "lessons/expression_code.h"
#include "lisp/stores.h"
#include "lisp/value_stack.h"
#include "math/forms.h"
#include "math/numeric.h"

namespace {

// The code stream inside an expression.
struct CodeSource {
  std::uint8_t take() { return take_expression_byte(); }
  [[noreturn]] void fail() { bad_code(BadExpressionNumber); }
};

// Builds the LISP form of each encoded form on the ValueStack.
struct FormBuilder {
  // The arity an operator's identifier has now: lesson code decoded after
  // a DEF or UNDEF sees the new one.
  int arity(int code) { return arity_of(LessonOperators[static_cast<std::size_t>(code)].identifier); }

  void enter(const CodeNode& node) {
    if (node.kind == CodeKind::Operator) LPUSH(node.identifier);
  }

  void leave(const CodeNode& node) {
    switch (node.kind) {
      case CodeKind::List:
        LPUSH(NIL);
        CONSN(node.count);
        return;
      case CodeKind::Operator:
        LPUSH(NIL);
        CONSN(node.count + 1);
        return;
      case CodeKind::Negate:
        NEGATE();
        return;
      case CodeKind::Text:
        LPUSH(make_text(node.text.data()));
        return;
      case CodeKind::Integer:
        // A 32-bit integer becomes a number as a real does, through its
        // printed form.
        LPUSH(node.lead == expression_code::Long ? double_to_expr(static_cast<double>(node.value))
                                                  : make_integer(node.value));
        return;
      case CodeKind::Identifier:
      case CodeKind::BareOperator:
        LPUSH(node.identifier);
        return;
    }
  }
};

}  // namespace

void decode_expression() {
  CodeSource source;
  FormBuilder builder;
  walk_expression(source, builder);
}
