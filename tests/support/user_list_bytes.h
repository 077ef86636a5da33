// User lists as the tests write and read them: the 1020 bytes of a list
// made from its teacher, options and students, and the student records of
// a list's bytes read back.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "lessons/user_list_format.h"

namespace user_lists {

// One student record of a user list.
struct Student {
  int slot;  // 1..50
  std::string name;
  std::uint8_t b1 = 0, b2 = 0, b3 = 0;
  std::uint16_t count = 0, time = 0;
  std::uint8_t assigned = 0;
};

// The options of a list's header.
struct ListOptions {
  std::uint8_t add_names = 1, erase_names = 0, print_score = 0, beep = 1;
};

// A 1020-byte user list: the teacher, the options, the students.
inline std::vector<std::uint8_t> user_list_bytes(const std::string& teacher, ListOptions options,
                                                 const std::vector<Student>& students) {
  UserListImage image{};
  std::copy(teacher.begin(), teacher.end(), image.begin());
  image[AddNamesOption] = options.add_names;
  image[EraseNamesOption] = options.erase_names;
  image[PrintScoreOption] = options.print_score;
  image[ErrorBeepOption] = options.beep;
  for (const Student& s : students) {
    std::uint8_t* record = user_slot(image, s.slot);
    std::copy(s.name.begin(), s.name.end(), record);
    record[BookmarkField] = s.b1;
    record[BookmarkField + 1] = s.b2;
    record[BookmarkField + 2] = s.b3;
    set_slot_number(image, s.slot, CountField, s.count);
    set_slot_number(image, s.slot, TimeField, s.time);
    record[AssignmentField] = s.assigned;
  }
  UserListFile file;
  file_from_image(image, file);
  return std::vector<std::uint8_t>(file.begin(), file.end());
}

// The student records with a name of a list's bytes, in slot order, read
// by the file layout itself (name, bookmark, count, seconds, assignment
// flag at 16 + 20 * (slot - 1)); none when the bytes are not 1020.
inline std::vector<Student> students_of(const std::string& list) {
  std::vector<Student> found;
  if (list.size() != UserListFileSize) return found;
  for (int slot = 1; slot <= 50; ++slot) {
    const auto* record = reinterpret_cast<const std::uint8_t*>(list.data()) + 16 + 20 * (slot - 1);
    if (record[0] == 0) continue;
    Student student{slot, std::string(reinterpret_cast<const char*>(record))};
    student.b1 = record[12];
    student.b2 = record[13];
    student.b3 = record[14];
    student.count = static_cast<std::uint16_t>(record[15] | record[16] << 8);
    student.time = static_cast<std::uint16_t>(record[17] | record[18] << 8);
    student.assigned = record[19];
    found.push_back(student);
  }
  return found;
}

}  // namespace user_lists
