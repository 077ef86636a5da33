// The one place where the lesson layer's natives and callouts are bound.
#include "lessons/lessons_natives.h"

#include "lessons/help_members.h"
#include "lessons/key_reader.h"
#include "lessons/menus.h"
#include "lisp/identifiers.h"
#include "lisp/stores.h"
#include "platform/callouts.h"

// KEY_TEST, DO_MENU and MENU_TEST are the lesson layer's LISP functions.
void bind_lessons_natives() {
  function_cell(id::KEY_TEST) = KEY_TEST;
  function_cell(id::DO_MENU) = DO_MENU;
  function_cell(id::MENU_TEST) = MENU_TEST;
}

// The menu marker of the string writer, the break poll of the engine and
// the loading of help members for the calculator's help.
void install_lessons_callouts() {
  callouts.record_menu_item = record_menu_item;
  callouts.poll_break = poll_break;
  callouts.load_help_member = load_help_member;
  callouts.run_help_member = run_help_member;
}
