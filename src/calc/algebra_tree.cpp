// TREE: the current expression drawn as a tree of its operations in the
// pop-up window, and draw_tree, the drawing itself, which lesson code also
// uses in windows of its own.
#include <cctype>
#include <string>

#include "calc/algebra.h"
#include "calc/algebra_support.h"
#include "lisp/identifiers.h"
#include "lisp/machine_stack.h"
#include "lisp/native.h"
#include "lisp/stores.h"
#include "lisp/value_stack.h"
#include "math/display.h"
#include "math/form_building.h"
#include "math/forms.h"
#include "screen/lines.h"
#include "screen/text_writer.h"
#include "screen/windows.h"

using namespace algebra;

namespace {

// The heads whose forms a tree cannot show.
constexpr LispValue UntreeableHeads[] = {
    id::MAT,     id::WRITE_FORM, id::FTORIAL, id::PAREN,   id::SUBSCRIPT, id::DOT,     id::HSPACE,
    id::DEGREE,  id::DEFINT,     id::DEFINT2, id::INT_FRM, id::INDEFINT,  id::DERIV1,  id::MDERIV2,
    id::MDERIV3, id::LIMIT,      id::SIGMA,   id::IPOINT,  id::UNDEFINED,
};

// Where the root of the command's tree stands below the top of the inner
// area, and how far apart its children start.
constexpr int RootDrop = 10;
constexpr int StartingSpread = 60;
// A child's label stands this far below its parent's; its line starts
// LabelHeight below the parent's label, and the right line LabelHeight to
// the right of the left one.
constexpr int LabelHeight = 10;
constexpr int LevelDrop = 25;

// The symbol an operator head is drawn as, or nullptr for a head that is
// not an operator.
const char* operator_symbol(LispValue head) {
  switch (head) {
    case id::NEG:
    case id::DIF:
      return "-";
    case id::SUM:
      return "+";
    case id::PROD:
      return "\x18";
    case id::PWR:
      return "^";
    case id::QUOT:
    case id::RATNUM:
      return "/";
    case id::EQC:
      return "=";
    case id::LTC:
      return "<";
    case id::GTC:
      return ">";
    case id::LEC:
      return "\x1B";
    case id::GEC:
      return "\x1D";
    case id::NEC:
      return "\x1F";
    default:
      return nullptr;
  }
}

// A function's name as the display writes it: built-in names in lower
// case, LOGA as log, a user's one-letter function as it is.
std::string function_label(LispValue name) {
  if (name == id::LOGA) return "log";
  if (!is_identifier(name) || identifier_number(name) < 256) return std::string(1, static_cast<char>(identifier_number(name)));
  std::string label = identifier_name(name);
  for (char& c : label) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return label;
}

// The parts of one node: its label (a text, or an expression drawn as it
// stands) and up to two children.
struct TreeNode {
  std::string label;
  LispValue drawn;  // drawn with draw_expr when label is empty
  int children;
  LispValue left, right;
};

// How `form` is drawn as a node.
TreeNode node_of(LispValue form) {
  if (!is_pair(form) || has_head(form, id::FIXED_POINT)) return {"", form, 0, NIL, NIL};
  LispValue head = car_of(form);
  switch (head) {
    case id::SUM:
    case id::DIF:
    case id::PROD:
    case id::QUOT:
    case id::RATNUM:
    case id::PWR:
      return {operator_symbol(head), NIL, 2, forms::second(form), forms::third(form)};
    case id::NEG:
      return {operator_symbol(head), NIL, 1, forms::second(form), NIL};
    case id::SIMP:
    case id::BACK:
    case id::CYAN:
    case id::MAGENTA:
    case id::WHITE:
      return {identifier_name(head), NIL, 1, forms::second(form), NIL};
    case id::SENTENCE: {
      const char* symbol = operator_symbol(forms::second(form));
      if (symbol == nullptr) break;
      return {symbol, NIL, 2, forms::third(form), forms::fourth(form)};
    }
    case id::FUNC: {
      LispValue application = forms::quoted_datum(form);
      LispValue name = car_or_self(application);
      bool two = name == id::LOGA || name == id::MIN || name == id::MAX;
      return {function_label(name), NIL, two ? 2 : 1, forms::second(application), forms::third(application)};
    }
    default:
      if (operator_symbol(head) != nullptr && head != id::NEG) {
        // A relation written with its operator at the head.
        return {operator_symbol(head), NIL, 2, forms::second(form), forms::third(form)};
      }
      break;
  }
  return {"", form, 0, NIL, NIL};
}

// Draws the subtree of `form` with its label at (x, y), the node's top-left.
void draw_node(GraphicsContext& context, int spread, LispValue form, int x, int y) {
  check_machine_stack();
  TreeNode node = node_of(form);
  move_cursor(context, x, y);
  if (node.label.empty()) {
    draw_expr(context, node.drawn);
  } else {
    write_string(context, node.label.c_str());
  }
  if (node.children == 0) return;
  draw_line(context, x, y - LabelHeight, x - spread, y - LevelDrop);
  draw_node(context, spread / 2, node.left, x - spread, y - LevelDrop);
  if (node.children == 1) return;
  const int right_x = x + LabelHeight;
  draw_line(context, right_x, y - LabelHeight, right_x + spread, y - LevelDrop);
  draw_node(context, spread / 2, node.right, right_x + spread, y - LevelDrop);
}

}  // namespace

// Any form with one of those heads inside makes the whole untreeable.
bool has_untreeable_form(LispValue x) {
  if (!is_pair(x)) return false;
  for (LispValue bad : UntreeableHeads) {
    if (car_of(x) == bad) return true;
  }
  for (; is_pair(x); x = cdr_of(x)) {
    if (has_untreeable_form(car_of(x))) return true;
  }
  return false;
}


// Draws the tree of `form` from the context's cursor.
void draw_tree(GraphicsContext& context, int spread, LispValue form) {
  LPUSH(form);
  int slot = StackTop;
  draw_node(context, spread, slot_value(slot), context.cursor_x, context.cursor_y);
  StackTop = slot - 1;
}

// (x) -> x, drawn as a tree
void TREE() {
  int base = native_enter(1);
  if (has_untreeable_form(slot_value(base))) {
    return_error(base, MsgBadTree);
    return;
  }
  if (PopupWindow.open) close_window(PopupWindow);
  set_window_rectangle(PopupWindow, 0, 199, 319, 24);
  open_window(PopupWindow);
  GraphicsContext& context = PopupWindow.context;
  move_cursor(context, (context.clip_left + context.clip_right) / 2, context.clip_top - RootDrop);
  draw_tree(context, StartingSpread, slot_value(base));
  native_return(base, slot_value(base));
}
