// The course and the user in it: the course table read at sign-on, the
// signed-on user with the bookmark, the activity now reached, and the walks
// over the table (the search for a bookmark's record and the step to the
// next activity). The walks never leave the table's 125 records.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "lessons/course_table.h"

// How the course starts for the signed-on user.
enum class CourseMode : std::uint8_t {
  ReturningStudent = 0,   // from the activity after the bookmark
  FirstActivity = 1,      // a new student, or one without a bookmark
  AssignedActivity = 2,   // the teacher set the bookmark as an assignment
  TeacherLesson = 3,      // the teacher chose "Do a Lesson"
};

// The signed-on user, 22 bytes in this order.
struct UserRecord {
  // A copy of the course identifier (a teacher's lesson only).
  std::array<char, CourseIdentifierSize> course_identifier;
  std::uint8_t kind;  // the kind byte of the bookmark's record
  std::uint8_t b1, b2, b3;  // the bookmark: the three level numbers
  std::uint8_t mode;        // a CourseMode
  std::uint8_t print_score; // the user list's print-score option
  std::uint8_t error_beep;  // the user list's error-beep option
  std::uint8_t reserved;
  // At most 10 characters, NUL-terminated; empty before sign-on.
  std::array<char, 11> name;
};
static_assert(sizeof(UserRecord) == 22);

extern UserRecord CurrentUser;
// Makes `name` (at most its first 10 characters) CurrentUser's name.
void set_current_user_name(std::string_view name);

// The member "contents" as read at sign-on: the 3-byte course identifier
// and 125 activity records. A member shorter than the table leaves zero
// bytes (end records) behind.
extern std::array<std::uint8_t, ContentsSize> ContentsTable;
// The record now reached, by index into the table's records.
extern int CurrentActivity;

// Record `index` (0..124) of ContentsTable.
const std::uint8_t* activity_record_at(int index);
// Where every walk of the table ends: the first end record (bytes 0..3 all
// zero), or the 125th record when no end record comes before it.
int table_end_index();
// The member name of record `index`: its bytes up to the first NUL, at most
// 9 of them.
std::string activity_member_name(int index);

// Searches the records before the end for the first whose levels are the
// user's b1, b2, b3 (the kind is not compared). CurrentActivity is left
// where the search stopped: at that record, or at the end.
bool find_activity(const UserRecord& user);

// Moves CurrentActivity on by its record's step. A step past the end lands
// on the end; a step of 0 counts as 1, since the walk would otherwise
// start the same activity for ever. Answers false when the record reached ends the course (kind
// 0, or the end of the table).
bool step_to_next_activity();

// Copies the kind and levels of record `index` into CurrentUser.
void take_activity_as_bookmark(int index);

// Publishes the bookmark levels to lesson code as FLAG1, FLAG2, FLAG3.
void publish_bookmark_flags();

// Reads "contents" from the lesson data file into ContentsTable, once, at
// sign-on. A file error unwinds to FatalRestart with LastDosError, a
// missing member with 110.
void read_course_table();

// Empties CurrentUser and the course records (a new run; tests).
void reset_course_records();
