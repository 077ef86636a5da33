// The user-list editor: the teacher's pages of names and bookmarks, and the
// one a student gets to make room in a full list.
//
// The editor works on a working copy of the image, compacted and sorted,
// and only its Finished writes the list and copies the working copy back;
// an unwind (MENU, EXIT) drops the copy and writes nothing.
#pragma once

#include "lessons/user_list_format.h"

// What the editor lets its user do.
enum class EditorRights : std::uint8_t {
  // The teacher: rename, erase and add students, rename the teacher, set
  // bookmarks and assignments.
  Teacher,
  // A student facing a full list that the teacher lets students erase
  // from: erase a student's name, nothing else.
  EraseOnly,
};

// The editor over `list`. With a changed teacher name, CurrentUser's name
// becomes the new one, so that the exit screen reminds of the name that
// now works.
void edit_user_list(UserListImage& list, EditorRights rights);

// Moves the filled student slots (1..50) down to 1..n in their order, the
// freed slots zeroed, then sorts 1..n by name in byte order. Slot 0 and
// slot 51 are untouched.
void compact_and_sort(UserListImage& image);

// The slot on the first row of a page, from the page start that Next Page
// (+12) or Previous Page (-12) gave: -12 becomes 40; below 0 or above 51
// becomes 0; a page that would pass slot 51 starts at 40. The pages are
// 0, 12, 24, 36 and 40.
int normalised_page_start(int start);
