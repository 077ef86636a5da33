// reset_calculator_settings and its table of start values.
#include "driver/settings.h"

#include "lisp/identifiers.h"
#include "lisp/native.h"
#include "lisp/stores.h"

// All empty until the owning subsystems fill them, so a reset before then sets only the value
// cells and property lists.
SettingsHooks settings_hooks = {nullptr, nullptr, nullptr};

namespace {

// These are set to NIL straight in their value cells, without a hook.
constexpr LispValue SettingsOff[] = {
    id::GRAF_HISTORY, id::DEGREES,  id::CALC_DEGREES, id::COMPLEX,   id::NEGEXP,    id::CALC_NEGEXP,
    id::FSTEPS,       id::FACTORED, id::SSTEPS,       id::SOLUTIONS, id::DEFER_NAME, id::DEFERCMDS,
    id::DIRECTORY,    id::EDSEQ,    id::EDAUX,        id::HELP_SEQUENCE, id::DEFER_SEQ, id::STEPPING,
};

// These get the identifier YES, not T, as their on value.
constexpr LispValue SettingsOn[] = {
    id::SHOW, id::CALC_SHOW, id::ERROR, id::CALC_ERROR, id::REDUCE, id::CALC_REDUCE, id::EXPAND, id::CALC_EXPAND,
};

// Lesson variables, not plain value cells, so they are set through the hook. The score report
// later reads HELP_CNT, SKIP_CNT and BACK_CNT for the class log.
constexpr LispValue CountersAtZero[] = {
    id::SAM_VAR, id::BACK_CNT, id::SKIP_CNT, id::PGUP_CNT, id::PGDN_CNT, id::HELP_CNT,
};

constexpr LispValue PlotFunctionsAtT[] = {
    id::FNX0, id::FNX1, id::FNX2, id::FNY0, id::FNY1, id::FNY2,
};

// Makes a new text the identifier's value.
void set_text_value(LispValue identifier, const char* text) { value_cell(identifier) = make_text(text); }

// Without the hook the assignment is dropped and the variable keeps what it had.
void assign_lesson_variable(LispValue variable, LispValue value) {
  if (settings_hooks.assign_lesson_variable) settings_hooks.assign_lesson_variable(variable, value);
}

}  // namespace

void reset_calculator_settings() {
  // Two loops, because other characters lie between 'Z' and 'a'. Only the letters' property lists
  // are emptied; their value cells stay as they are.
  for (unsigned char c = 'A'; c <= 'Z'; ++c) plist_of(id::ch(c)) = NIL;
  for (unsigned char c = 'a'; c <= 'z'; ++c) plist_of(id::ch(c)) = NIL;

  // The axes hold letter identifiers, while their labels below are separate texts, so either can
  // change without the other.
  value_cell(id::HORIZONTAL_AXIS) = id::ch('x');
  value_cell(id::VERTICAL_AXIS) = id::ch('y');
  set_text_value(id::HORIZONTAL_LABEL, "x");
  set_text_value(id::VERTICAL_LABEL, "y");
  for (LispValue v : SettingsOff) value_cell(v) = NIL;
  for (LispValue v : SettingsOn) value_cell(v) = id::YES;
  value_cell(id::DISPLAY) = small_int(0);
  value_cell(id::INTCONST) = id::ch('C');
  value_cell(id::IMAGINARY) = id::ch('i');
  // A new text is made at every reset, as for the labels.
  set_text_value(id::END, "END");

  for (LispValue v : CountersAtZero) assign_lesson_variable(v, small_int(0));
  for (LispValue v : PlotFunctionsAtT) assign_lesson_variable(v, id::T);

  // Each hook is tested by itself, so one left empty does not stop the others.
  if (settings_hooks.clear_defers_changed) settings_hooks.clear_defers_changed();
  if (settings_hooks.set_graph_colour) settings_hooks.set_graph_colour(3);
}
