// Binding the lesson layer's natives, and its entries in the callouts
// record.
#pragma once

// Binds KEY_TEST, DO_MENU, MENU_TEST, INTERPRET, MEMB_COL and MEMB_ROW to
// their identifiers.
void bind_lessons_natives();

// Points the callouts record's menu-marker, break-poll and help-member
// entries at the menus, the key reader and the help viewer, and the HELP
// key's help entry at the interpreter.
void install_lessons_callouts();
