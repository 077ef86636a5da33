// The user list's bytes, its image, the verdict on a file and the
// normalised name.
#include "lessons/user_list_format.h"

#include <algorithm>
#include <cstring>

// Converts the user list between its packed file bytes and an image of equal slots, judges raw
// bytes before they are taken as a list, and reads or changes names and numbers inside the slots.
// The 16-byte header gets a 20-byte slot, so everything after it lies 4 bytes further on in the
// image than in the file. The slot functions use slot and field as given, so callers keep them in
// range.
void image_from_file(const UserListFile& file, UserListImage& image) {
  image.fill(0);
  std::copy_n(file.begin(), UserListHeaderSize, image.begin());
  // File byte 16 lands at image byte 20; bytes 16..19 and 1024..1039 keep the zeros of the fill.
  std::copy(file.begin() + UserListHeaderSize, file.end(), image.begin() + UserSlotSize);
}

// Image bytes 16..19 and 1024..1039 have no place in the file, so anything stored there is
// dropped.
void file_from_image(const UserListImage& image, UserListFile& file) {
  std::copy_n(image.begin(), UserListHeaderSize, file.begin());
  std::copy_n(image.begin() + UserSlotSize, UserListFileSize - UserListHeaderSize, file.begin() + UserListHeaderSize);
}

UserListFault check_user_list_bytes(std::span<const std::uint8_t> bytes) {
  // The size is settled first because the later tests read bytes 0..10.
  if (bytes.size() < UserListFileSize) return UserListFault::TooShort;
  if (bytes.size() > UserListFileSize) return UserListFault::TooLong;
  if (bytes[0] == 0) return UserListFault::NoTeacherName;
  const auto name_end = bytes.begin() + TeacherNameSize;
  if (std::find(bytes.begin(), name_end, 0) == name_end) return UserListFault::TeacherNameOpen;
  return UserListFault::None;
}

const char* user_list_fault_text(UserListFault fault) {
  switch (fault) {
    case UserListFault::None:
      return "a user list";
    case UserListFault::TooShort:
      return "shorter than a user list's 1020 bytes (cut off?)";
    case UserListFault::TooLong:
      return "longer than a user list's 1020 bytes (not a user list?)";
    case UserListFault::NoTeacherName:
      return "the teacher name is empty";
    case UserListFault::TeacherNameOpen:
      return "the teacher name is not ended within its 11 bytes";
  }
  return "not a user list";
}

std::string_view slot_name(const UserListImage& image, int slot) {
  const char* name = reinterpret_cast<const char*>(user_slot(image, slot));
  const std::size_t field = slot == TeacherSlot ? TeacherNameSize : StudentNameSize;
  // A name without a NUL ends at its field's size; the view points into the image and is valid
  // only as long as it.
  return std::string_view(name, strnlen(name, field));
}

std::uint16_t slot_number(const UserListImage& image, int slot, int field) {
  const std::uint8_t* bytes = user_slot(image, slot) + field;
  // Bytes 0x2C, 0x01 give 0x012C, which is 300.
  return static_cast<std::uint16_t>(bytes[0] | (bytes[1] << 8));
}

void set_slot_number(UserListImage& image, int slot, int field, std::uint16_t value) {
  std::uint8_t* bytes = user_slot(image, slot) + field;
  bytes[0] = static_cast<std::uint8_t>(value);
  bytes[1] = static_cast<std::uint8_t>(value >> 8);
}

bool name_box_character(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ';
}

void normalise_name(char* name) {
  const char* from = name;
  while (*from == ' ') ++from;
  // Writing never overtakes reading, since a pending blank stands for at least one blank already
  // read; "  ann  lee " becomes "ANN LEE".
  char* to = name;
  bool blank_pending = false;
  for (; *from; ++from) {
    if (*from == ' ') {
      blank_pending = true;
      continue;
    }
    // A blank is written only once a character follows it, so trailing
    // blanks never are.
    if (blank_pending) *to++ = ' ';
    blank_pending = false;
    *to++ = (*from >= 'a' && *from <= 'z') ? static_cast<char>(*from - 'a' + 'A') : *from;
  }
  *to = '\0';
}
