// The one place where the lesson layer's natives and callouts are bound.
#include "lessons/lessons_natives.h"

#include "lessons/help_members.h"
#include "lessons/hot_keys.h"
#include "lessons/interpreter.h"
#include "lessons/key_reader.h"
#include "lessons/menus.h"
#include "lessons/table_natives.h"
#include "lisp/identifiers.h"
#include "lisp/stores.h"
#include "platform/callouts.h"

// The lesson layer's LISP functions.
void bind_lessons_natives() {
  function_cell(id::KEY_TEST) = KEY_TEST;
  function_cell(id::DO_MENU) = DO_MENU;
  function_cell(id::MENU_TEST) = MENU_TEST;
  function_cell(id::INTERPRET) = INTERPRET;
  function_cell(id::MEMB_COL) = MEMB_COL;
  function_cell(id::MEMB_ROW) = MEMB_ROW;
}

// The menu marker of the string writer, the break poll of the engine, the
// loading and running of help members for the calculator's help, and the
// lesson's help entry for the HELP key.
void install_lessons_callouts() {
  callouts.record_menu_item = record_menu_item;
  callouts.poll_break = poll_break;
  callouts.load_help_member = load_help_member;
  callouts.run_help_member = run_help_member;
  hot_key_hooks.run_help_entry = interpret_at;
}
