// The course table, the signed-on user and the walks over the table.
#include "driver/course_records.h"

#include <algorithm>
#include <cstring>
#include <span>

#include "calc/lesson_variables.h"
#include "lessons/archive_reader.h"
#include "lessons/member_directory.h"
#include "lessons/member_loader.h"
#include "lisp/identifiers.h"
#include "platform/unwind.h"

UserRecord CurrentUser{};
std::array<std::uint8_t, ContentsSize> ContentsTable{};
int CurrentActivity = 0;

void set_current_user_name(std::string_view name) {
  CurrentUser.name.fill(0);
  // The copy stops at 10 of the 11 bytes, so the last zero from the fill stays as the terminator.
  std::memcpy(CurrentUser.name.data(), name.data(), std::min(name.size(), CurrentUser.name.size() - 1));
}

namespace {

// Record bytes: the kind, the three levels, the step.
constexpr int KindByte = 0;
constexpr int StepByte = 13;

// Reads the member into the zeroed table; a member shorter than the table
// leaves the rest zero, a longer one gives only the table's bytes.
LoadOutcome read_contents(const ArchiveReader& reader, void*) {
  // Clearing first means that a failed lookup leaves only end records, not an earlier course.
  ContentsTable.fill(0);
  const MemberLookup lookup = find_member(reader, ContentsMemberName);
  if (lookup.result == Lookup::Failed) return {LoadFault::DosFailure, false, dos_failure_number(), 0};
  if (lookup.result == Lookup::NotFound) return {LoadFault::NotFound, false, 0, 0};
  const std::size_t wanted = std::min<std::size_t>(lookup.size, ContentsTable.size());
  if (read_at(reader, lookup.offset, std::span<std::uint8_t>(ContentsTable).first(wanted)) < 0) {
    return {LoadFault::DosFailure, false, dos_failure_number(), 0};
  }
  return {};
}

}  // namespace

const std::uint8_t* activity_record_at(int index) { return activity_record(ContentsTable, index); }

// The last index, 124, is returned without being tested, so a walk that stops before the end
// visits at most records 0 to 123.
int table_end_index() {
  for (int index = 0; index < ActivityRecordCount - 1; ++index) {
    if (is_end_record(activity_record_at(index))) return index;
  }
  return ActivityRecordCount - 1;
}

std::string activity_member_name(int index) {
  const char* name = reinterpret_cast<const char*>(activity_record_at(index) + ActivityNameOffset);
  // A name may fill its whole field with no NUL, hence the bounded length.
  return std::string(name, strnlen(name, ActivityNameSize));
}

bool find_activity(const UserRecord& user) {
  const int end = table_end_index();
  // The global itself is the loop counter, so the position outlives the call; a failed search
  // overwrites the previous activity with the end index.
  for (CurrentActivity = 0; CurrentActivity < end; ++CurrentActivity) {
    const std::uint8_t* record = activity_record_at(CurrentActivity);
    if (record[1] == user.b1 && record[2] == user.b2 && record[3] == user.b3) return true;
  }
  return false;
}

bool step_to_next_activity() {
  const int end = table_end_index();
  // A step of 0 would start the same activity again and again, for ever.
  const int step = std::max<int>(activity_record_at(CurrentActivity)[StepByte], 1);
  // With the end at 124, a step of 10 from record 120 lands on 124, and the answer is false.
  CurrentActivity = std::min(CurrentActivity + step, end);
  // A record of kind 0 with nonzero levels is no end record for table_end_index, yet reaching it
  // still ends the course.
  return CurrentActivity < end && activity_record_at(CurrentActivity)[KindByte] != 0;
}

// Mode, name and options stay as they are, and FLAG1 to FLAG3 are not updated here; that takes
// publish_bookmark_flags.
void take_activity_as_bookmark(int index) {
  const std::uint8_t* record = activity_record_at(index);
  CurrentUser.kind = record[KindByte];
  CurrentUser.b1 = record[1];
  CurrentUser.b2 = record[2];
  CurrentUser.b3 = record[3];
}

void publish_bookmark_flags() {
  set_variable(id::FLAG1, CurrentUser.b1);
  set_variable(id::FLAG2, CurrentUser.b2);
  set_variable(id::FLAG3, CurrentUser.b3);
}

void read_course_table() {
  // The outcome of read_contents is turned into one number, where 0 means the table was read.
  const int failure = lesson_failure_number(with_lesson_file(read_contents, nullptr));
  if (failure != 0) fatal_unwind(failure);
}

void reset_course_records() {
  // Zeroing also sets the mode to ReturningStudent, and with the table cleared find_activity fails
  // at index 0 until a course is read.
  CurrentUser = UserRecord{};
  ContentsTable.fill(0);
  CurrentActivity = 0;
}
