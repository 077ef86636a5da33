// The teacher's side of sign-on: the TEACHER MENU and its screens (the
// user-list editor, printing the list, the program options), which sign-on
// reaches through its teacher hooks.
#pragma once

#include "lessons/user_list_format.h"

// The TEACHER MENU over the user-list image sign-on read. Answers true
// after "Do a Lesson" (CurrentUser is then the teacher in mode 3); its
// "Finished" unwinds to FatalRestart with -1. MENU in any of its screens
// comes back to it.
bool teacher_menu(UserListImage& list);

// The PRINT USER LIST screen: the instructions, then the list printed.
void print_user_list(const UserListImage& list);

// A student facing a full list that students may erase from: the editing
// instructions, then the editor, for erasing only.
void make_room_in_list(UserListImage& list);
