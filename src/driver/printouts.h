// The printed reports: the student's score sheet and the teacher's user
// list. Each goes out through the printer layer in parts and stops at the
// first part the printer fails on (the printer layer has then shown message
// 213); each answers whether everything was printed.
#pragma once

#include "lessons/user_list_format.h"

// The score sheet: the title, a date line to fill in, the student's name,
// the heading and the score line.
bool print_score_sheet(const char* title, const char* name, const char* heading, const char* score_line);

// The user list: a heading, the teacher name, then one line for every
// filled student slot 1..50 in order (name, bookmark, count, hours and
// minutes), and "End of List".
bool print_user_list_report(const UserListImage& list);
