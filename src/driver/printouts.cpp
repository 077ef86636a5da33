// The score sheet and the user list as the printer gets them.
#include "driver/printouts.h"

#include <cstdio>
#include <initializer_list>

#include "screen/printer.h"

namespace {

// Prints the parts in order; false at the first that fails.
bool print_parts(std::initializer_list<const char*> parts) {
  for (const char* part : parts) {
    if (!print_string(part)) return false;
  }
  return true;
}

}  // namespace

bool print_score_sheet(const char* title, const char* name, const char* heading, const char* score_line) {
  return print_parts({"                      ", title, "\n\n\n", "                                     ",
                      "Date: _____________", "\n\nName: ", name, "\n\n\n", heading, "\n\n\n", score_line,
                      "\n\n\n\n\n\n\n\n\n\n"});
}

bool print_user_list_report(const UserListImage& list) {
  const std::string_view teacher_name = slot_name(list, TeacherSlot);
  char teacher[TeacherNameSize + 1];
  std::snprintf(teacher, sizeof teacher, "%.*s", static_cast<int>(teacher_name.size()), teacher_name.data());
  if (!print_parts({"\n\n NAME        BOOKMARK     COUNT   TIME\n\n ", teacher, "\n"})) return false;
  // Every filled slot: a list may hold gaps, and nobody after one is left
  // out.
  for (int slot = FirstStudentSlot; slot <= LastStudentSlot; ++slot) {
    const std::uint8_t* record = user_slot(list, slot);
    if (record[0] == 0) continue;
    const std::string_view name = slot_name(list, slot);
    const unsigned time = slot_number(list, slot, TimeField);
    char line[80];
    std::snprintf(line, sizeof line, " %-10.*s  %02d-%02d-%02d     %5u %3u:%02u\n", static_cast<int>(name.size()),
                  name.data(), record[BookmarkField], record[BookmarkField + 1], record[BookmarkField + 2],
                  static_cast<unsigned>(slot_number(list, slot, CountField)), time / 3600, time / 60 % 60);
    if (!print_string(line)) return false;
  }
  return print_string("\n End of List\n\n");
}
