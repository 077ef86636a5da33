// The opcodes of lesson variables (assignment, copies, arithmetic updates,
// random draws and choices, clearing), the calculator's stored variables,
// and the modes lesson code switches.
#include "calc/calc_screen.h"
#include "calc/lesson_variables.h"
#include "lessons/lesson_drawing.h"
#include "lessons/opcode_routines.h"
#include "lessons/operands.h"
#include "lisp/builtins.h"
#include "lisp/identifiers.h"
#include "lisp/stores.h"
#include "lisp/value_stack.h"

namespace {

// What a variable operand must be: an identifier other than NIL.
bool is_variable(LispValue v) { return is_identifier(v) && v != NIL; }

// Reads `count` forms, the first the variable; runs `action` on them (its
// arguments, in order) when it is one, and drops its result. Otherwise the
// forms are read and nothing else happens.
void on_variable(int count, void (*action)()) {
  const int first = read_forms(count);
  if (is_variable(slot_value(first))) {
    action();
    LPOP();
  }
  drop_forms(first);
}

// (variable, expression): variable := simplified (variable op expression).
void update_with(LispValue operation) {
  const int first = read_forms(2);
  if (is_variable(slot_value(first))) {
    LPUSH(operation);
    update_lesson_variable();
    LPOP();
  }
  drop_forms(first);
}

}  // namespace

void op_set(Window&) { on_variable(2, assign_lesson_variable); }

// Both operands are variables: the properties go from the first to the
// second.
void op_copy(Window&) {
  const int first = read_forms(2);
  if (is_variable(slot_value(first)) && is_variable(slot_value(first + 1))) {
    copy_lesson_variable();
    LPOP();
  }
  drop_forms(first);
}

void op_freeze(Window&) { on_variable(1, freeze_lesson_variable); }

void op_add(Window&) { update_with(id::SUM); }
void op_subtract(Window&) { update_with(id::DIF); }
void op_multiply(Window&) { update_with(id::PROD); }
void op_divide(Window&) { update_with(id::QUOT); }
void op_power(Window&) { update_with(id::PWR); }

void op_assign_random(Window&) { on_variable(3, assign_random); }

// (variable, n, n forms): the variable takes one of the forms at random.
void op_assign_choice(Window&) {
  const int first = read_forms(1);
  const int count = read_integer_operand();
  read_forms(count < 0 ? 0 : count);
  LPUSH(NIL);
  CONSN(count < 0 ? 0 : count);
  if (is_variable(slot_value(first))) {
    assign_choice();
    LPOP();
  }
  drop_forms(first);
}

void op_clear_subst(Window&) { on_variable(1, CLEAR_SUBST); }
void op_clear_value(Window&) { on_variable(1, CLEAR_VALUE); }

// (variable, expression): the variable goes to the front of DIRECTORY and
// takes the expression's substituted form as its stored calculator value.
void op_calc_store(Window&) {
  const int first = read_forms(2);
  if (is_variable(slot_value(first))) {
    LPUSH(slot_value(first));
    LPUSH(value_cell(id::DIRECTORY));
    CONS();
    value_cell(id::DIRECTORY) = LPOP();
    GET_SUBST();
    set_stored_value();
    LPOP();
  }
  drop_forms(first);
}

// ---- modes -------------------------------------------------------------------------------

void op_complex_on(Window&) { value_cell(id::COMPLEX) = id::YES; }
void op_complex_off(Window&) { value_cell(id::COMPLEX) = NIL; }
void op_negexp_on(Window&) { value_cell(id::NEGEXP) = id::YES; }
void op_negexp_off(Window&) { value_cell(id::NEGEXP) = NIL; }
void op_radout_on(Window&) { value_cell(id::RADOUT) = id::T; }
void op_radout_off(Window&) { value_cell(id::RADOUT) = NIL; }
void op_reduce_on(Window&) { value_cell(id::REDUCE) = id::YES; }
void op_reduce_off(Window&) { value_cell(id::REDUCE) = NIL; }
