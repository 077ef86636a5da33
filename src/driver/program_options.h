// The teacher's four program options, kept in the user list's header.
#pragma once

#include "lessons/user_list_format.h"

// The CHANGE PROGRAM OPTIONS screen: each choice toggles its option in
// `list` at once (the print-score and error-beep options also in
// CurrentUser, the beep at once); Finished writes the list when something
// changed. An unwind (MENU) leaves the changes in `list` unwritten.
void change_options(UserListImage& list);
