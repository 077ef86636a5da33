// The user list and bookmark file: its 1020 bytes on disk, the 1040-byte
// image of 52 slots that every user of the list works on, the verdict on a
// file's bytes, and the form of a name as sign-on normalises it. The driver
// reads and writes the file; the authoring tool makes new lists and shows
// them; both go by this one description.
//
// File: a 16-byte header (teacher name in 11 bytes, NUL-terminated; the four
// options at 11..14; byte 15 kept unread), 50 student records of 20 bytes,
// then 4 trailing bytes kept unread. Image: slot k at byte 20 * k; slot 0 is
// the header and 4 zero bytes, slots 1..50 the records, slot 51 the
// trailing bytes and zeros.
//
// Student record: name in 12 bytes (NUL-terminated, first byte 0 for an
// empty record), bookmark b1 b2 b3, the count of completed activities and
// the seconds spent in them (16-bit little-endian each), the assignment
// flag.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

inline constexpr int UserListFileSize = 1020;
inline constexpr int UserListHeaderSize = 16;
inline constexpr int UserSlotSize = 20;
inline constexpr int UserSlotCount = 52;
inline constexpr int UserListImageSize = UserSlotSize * UserSlotCount;
// Slot 0 is the teacher's; students are in slots 1..50.
inline constexpr int TeacherSlot = 0;
inline constexpr int FirstStudentSlot = 1;
inline constexpr int LastStudentSlot = 50;
inline constexpr int TrailingSlot = 51;
inline constexpr int TrailingByteCount = 4;

// Names hold at most this many characters.
inline constexpr int NameLimit = 10;
// The name fields: the teacher's in the header, a student's in a record.
inline constexpr int TeacherNameSize = 11;
inline constexpr int StudentNameSize = 12;

// Header bytes.
inline constexpr int AddNamesOption = 11;    // students can add new names
inline constexpr int EraseNamesOption = 12;  // students can erase names from a full list
inline constexpr int PrintScoreOption = 13;  // students may print the lesson score
inline constexpr int ErrorBeepOption = 14;   // the error beep sounds

// Student record bytes.
inline constexpr int BookmarkField = 12;  // b1, b2, b3
inline constexpr int CountField = 15;
inline constexpr int TimeField = 17;
inline constexpr int AssignmentField = 19;

using UserListImage = std::array<std::uint8_t, UserListImageSize>;
using UserListFile = std::array<std::uint8_t, UserListFileSize>;

// The image of a file's bytes, and the file's bytes of an image.
void image_from_file(const UserListFile& file, UserListImage& image);
void file_from_image(const UserListImage& image, UserListFile& file);

// What is wrong with a file's bytes, for a list the program refuses.
enum class UserListFault : std::uint8_t {
  None,
  TooShort,        // fewer than 1020 bytes: a cut-off list
  TooLong,         // more than 1020 bytes: not a user list
  NoTeacherName,   // the teacher name is empty
  TeacherNameOpen, // no NUL within the teacher name's 11 bytes
};
UserListFault check_user_list_bytes(std::span<const std::uint8_t> bytes);
// A short description of the fault, for a message naming the file.
const char* user_list_fault_text(UserListFault fault);

// Slot `slot`'s bytes in the image.
inline std::uint8_t* user_slot(UserListImage& image, int slot) { return image.data() + slot * UserSlotSize; }
inline const std::uint8_t* user_slot(const UserListImage& image, int slot) {
  return image.data() + slot * UserSlotSize;
}
// The name of slot 0..50: its bytes up to the first NUL, within its field.
std::string_view slot_name(const UserListImage& image, int slot);
// The little-endian 16-bit numbers of a record.
std::uint16_t slot_number(const UserListImage& image, int slot, int field);
void set_slot_number(UserListImage& image, int slot, int field, std::uint16_t value);

// Whether the sign-on name box can type `c`: a letter, a digit or a blank.
bool name_box_character(char c);

// The name as sign-on keeps it, in place in the NUL-terminated `name`:
// leading and trailing blanks gone, every run of blanks made one, a..z made
// A..Z; an all-blank name becomes empty.
void normalise_name(char* name);
