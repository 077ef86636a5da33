// The user list and bookmark file named on the command line (the byte
// layout: lessons/user_list_format.h): read whole into an image, written
// back whole and crash-safe, and the one update lessons make to it, the
// bookmark stored when an activity is completed.
//
// The program never creates the list. A file error unwinds to FatalRestart
// with LastDosError (2 "File Not Found." for a missing list). A file that is
// not a whole user list (not exactly 1020 bytes, or without a teacher name
// of 1 to 10 characters ended within its 11 bytes) is refused, never
// written: one line on standard error names the file and the fault, and the
// unwind carries 11 "Invalid Data.".
#pragma once

#include <cstdint>
#include <string_view>

#include "lessons/user_list_format.h"

// DOS's number for an invalid format, which a refused list unwinds with.
inline constexpr int UserListInvalidNumber = 11;
// "Discrepancy in student name.": the signed-on name is in no slot.
inline constexpr int MsgStudentNameDiscrepancy = 99;

// Fills `image` from the file.
void read_user_list(UserListImage& image);
// Writes `image` back: the list is first opened for reading and writing
// and closed (so a missing or read-only list and the disk watch behave as
// for any use of it), then replaced whole through the file layer's
// crash-safe replace, which leaves the old list as it was on any failure.
void write_user_list(const UserListImage& image);

// The slot 0..50 whose name is `name`, byte for byte; -1 when none.
int slot_of_name(const UserListImage& image, std::string_view name);
// Whether `name` is the name of any of slots 0..50.
bool name_in_list(std::string_view name, const UserListImage& image);
// The first empty student slot (1..50), -1 when the list is full.
int first_empty_slot(const UserListImage& image);

// Stores the signed-on student's bookmark after a completed activity,
// `elapsed` seconds after the lesson's timer start: read afresh from the
// file, the student's slot gets the bookmark, one more activity, the
// seconds (both counts modulo 65536) and no assignment, and the list is
// written. The teacher's lesson writes nothing; a name in no slot shows
// message 99 and writes nothing; with nobody signed on nothing is read.
void save_bookmark(std::uint32_t elapsed);
