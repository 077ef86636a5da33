// Sign-on: the course table and the user list read, the title picture, the
// name asked for and the decision who is there. The teacher (the list's
// teacher name) goes to the teacher's screens; a known student gets the
// stored bookmark; a new name is added to the list or sent to the teacher,
// as the teacher's options say. Sign-on leaves CurrentUser filled (name,
// options, mode, bookmark) and CurrentActivity at the bookmark's record.
//
// The name is edited in sign-on's own buffer; CurrentUser's name is set only
// once sign-on accepts a name (a student found or added, the teacher).
#pragma once

#include "lessons/key_guide_mask.h"
#include "lessons/user_list_format.h"
#include "screen/windows.h"

// The teacher's screens, which sign-on reaches through this one record
// (tests put their own entries in it).
struct TeacherHooks {
  // The teacher menu over the user-list image that sign-on read. Answers
  // true when the teacher chose "Do a Lesson" (the menu has then set
  // CurrentUser's name to the teacher name and its mode to 3): sign-on is
  // finished. False sends sign-on back to an empty name prompt. "Finished"
  // unwinds to FatalRestart and does not return.
  bool (*teacher_menu)(UserListImage& list);
  // A student's way to make room in a full list when the teacher allows it
  // (header byte 12): the user-list editing instructions, then the user-list
  // editor over `list`. Sign-on then asks for the name again.
  void (*make_room_in_list)(UserListImage& list);
};
extern TeacherHooks teacher_hooks;
// Puts the teacher's screens back in the record.
void reset_teacher_hooks();

// The name box's character keys: the letters, the blank and the digits;
// with the teacher-recovery option also Ctrl+T, the teacher key.
inline constexpr KeyMask NameTypingBits = {0x3000, 0x0060};
inline constexpr KeyMask NameTypingBitsWithTeacherKey = {0x3000, 0x0070};

// The name box: x 110..198, y 120..109, written in colour 0 on 3.
inline constexpr int NameBoxLeft = 110;
inline constexpr int NameBoxTop = 120;
inline constexpr int NameBoxRight = 198;
inline constexpr int NameBoxBottom = 109;
extern Window NameBox;

// A name buffer: 10 characters and the NUL.
inline constexpr int NameBufferSize = NameLimit + 1;

// Returns once someone is signed on: a student, or the teacher who chose
// "Do a Lesson".
void sign_on();

// Decides about `name`, a normalised name that is not the teacher's: true
// when the student is signed on, false to ask for the name again.
bool check_student(UserListImage& list, const char* name);
// Asks whether `name` is spelled right; true for Yes.
bool confirm_name(const char* name);
// The "CALL YOUR TEACHER" screen with the stop-sign picture.
void show_stop_sign();
// Draws `window` (colour 0 on 3), edits `line` in it from its top-left
// with the given character keys and insert state, and writes the finished
// line into it once more.
void input_box(Window& window, KeyMask typing_bits, bool insert, std::span<char> line);

// The name a U= argument gives sign-on: its first 10 characters, used only
// when every one of them is one the name box can type; otherwise empty.
void name_from_argument(const char* argument, char (&name)[NameBufferSize]);
