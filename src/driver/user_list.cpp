// Reading, writing and updating the user list file.
#include "driver/user_list.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "driver/course_records.h"
#include "driver/file_layer.h"
#include "driver/message_box.h"
#include "driver/program_state.h"
#include "lessons/archive_reader.h"
#include "platform/unwind.h"

namespace {

// Opened for reading and writing, as every use of the list opens it.
constexpr int ReadWriteMode = 2;

// The pointer belongs to the string in Arguments and holds only until that string is changed.
const char* list_name() { return Arguments.user_list_file.c_str(); }

[[noreturn]] void unwind_with_dos_error() { fatal_unwind(dos_failure_number()); }

// Reads the whole file, or one byte more than a list holds, into `bytes`;
// answers how many it gave.
int read_list_bytes(int handle, std::uint8_t (&bytes)[UserListFileSize + 1]) {
  int total = 0;
  // One read may give fewer bytes than asked for, so reading goes on until the end of the file or
  // a full buffer. The spare byte exposes a file that is too long: it gives 1021 bytes, not 1020.
  while (total < static_cast<int>(sizeof bytes)) {
    const int got = file_read(handle, bytes + total, static_cast<int>(sizeof bytes) - total);
    if (got < 0) {
      // The unwind never returns to the caller, whose own file_close would be skipped, so the
      // handle is closed here.
      file_close(handle);
      unwind_with_dos_error();
    }
    if (got == 0) break;
    total += got;
  }
  return total;
}

}  // namespace

void read_user_list(UserListImage& image) {
  const int handle = file_open(list_name(), ReadWriteMode);
  if (handle < 0) unwind_with_dos_error();
  std::uint8_t bytes[UserListFileSize + 1] = {};
  const int size = read_list_bytes(handle, bytes);
  file_close(handle);

  // Only the bytes really read are checked, so the zeros behind a short file cannot pass as
  // content. `image` is filled after the check and keeps its old contents when the list is
  // refused.
  const UserListFault fault = check_user_list_bytes(std::span<const std::uint8_t>(bytes, size));
  if (fault != UserListFault::None) {
    std::fprintf(stderr, "velmar: user list %s refused: %s\n", list_name(), user_list_fault_text(fault));
    fatal_unwind(UserListInvalidNumber);
  }
  UserListFile file;
  std::copy_n(bytes, UserListFileSize, file.begin());
  image_from_file(file, image);
}

void write_user_list(const UserListImage& image) {
  const int handle = file_open(list_name(), ReadWriteMode);
  if (handle < 0) unwind_with_dos_error();
  file_close(handle);
  UserListFile file;
  file_from_image(image, file);
  if (file_replace(list_name(), file.data(), UserListFileSize) < 0) unwind_with_dos_error();
}

int slot_of_name(const UserListImage& image, std::string_view name) {
  for (int slot = TeacherSlot; slot <= LastStudentSlot; ++slot) {
    const std::string_view held = slot_name(image, slot);
    // Empty slots are passed over, so an empty `name` answers -1. If a name stood twice, the
    // lowest slot would win.
    if (!held.empty() && held == name) return slot;
  }
  return -1;
}

bool name_in_list(std::string_view name, const UserListImage& image) {
  for (int slot = TeacherSlot; slot <= LastStudentSlot; ++slot) {
    // Unlike slot_of_name, this lets an empty `name` match an empty slot; the list editor deals
    // with empty names before it asks.
    if (slot_name(image, slot) == name) return true;
  }
  return false;
}

int first_empty_slot(const UserListImage& image) {
  for (int slot = FirstStudentSlot; slot <= LastStudentSlot; ++slot) {
    // A zero first byte alone marks a slot as empty, which is how the editor erases a name; the
    // other bytes may still hold old data.
    if (user_slot(image, slot)[0] == 0) return slot;
  }
  return -1;
}

void save_bookmark(std::uint32_t elapsed) {
  const std::string_view name(CurrentUser.name.data(), strnlen(CurrentUser.name.data(), CurrentUser.name.size()));
  // Nobody signed on (a lesson previewed on its own): there is no slot.
  if (name.empty()) return;
  UserListImage image;
  read_user_list(image);
  const int slot = slot_of_name(image, name);
  if (slot < 0) {
    show_error(MsgStudentNameDiscrepancy);
    return;
  }
  // The teacher doing a lesson keeps no bookmark.
  if (slot == TeacherSlot) return;
  // Points into the local image, so nothing reaches the file until write_user_list below.
  std::uint8_t* record = user_slot(image, slot);
  record[BookmarkField] = CurrentUser.b1;
  record[BookmarkField + 1] = CurrentUser.b2;
  record[BookmarkField + 2] = CurrentUser.b3;
  set_slot_number(image, slot, CountField, static_cast<std::uint16_t>(slot_number(image, slot, CountField) + 1));
  // The sum wraps at 16 bits: 65000 stored seconds and 1000 more leave 464.
  set_slot_number(image, slot, TimeField,
                  static_cast<std::uint16_t>(slot_number(image, slot, TimeField) + (elapsed & 0xFFFF)));
  // Takes away the mark the list editor sets with a new bookmark and shows as "*".
  record[AssignmentField] = 0;
  write_user_list(image);
}
