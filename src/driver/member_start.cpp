// load_and_run_member, in the order of its steps.
#include "driver/member_start.h"

#include <cstring>

#include "calc/calc_screen.h"
#include "calc/lesson_variables.h"
#include "driver/line_editor.h"
#include "driver/message_box.h"
#include "driver/program_state.h"
#include "driver/settings.h"
#include "lessons/interpreter.h"
#include "lessons/interpreter_state.h"
#include "lessons/key_guide_mask.h"
#include "lessons/member_directory.h"
#include "lessons/member_loader.h"
#include "lessons/menus.h"
#include "lisp/identifiers.h"
#include "lisp/machine_flags.h"
#include "lisp/stores.h"
#include "platform/unwind.h"
#include "screen/windows.h"

std::array<char, 9> CurrentMemberName{};
MemberStartHooks member_start_hooks{};

namespace {

// "Please wait . . . loading data."
constexpr int MsgLoadingData = 204;

// The key guides every member starts with: EXIT and CALC, MENU.
constexpr std::uint16_t StartKeysHigh = 0x0500;
constexpr std::uint16_t StartKeysLow = 0x0800;

constexpr LispValue BookmarkFlags[3] = {id::FLAG1, id::FLAG2, id::FLAG3};

// Whether `name` finds the member in LessonSegment, as a lookup in the
// directory would find it.
bool is_current_member(const char* name) {
  return CurrentMemberName[0] != '\0' &&
         member_names_match(name, reinterpret_cast<const std::uint8_t*>(CurrentMemberName.data()));
}

// Loads `name` under the loading notice; a failure unwinds with its number.
void load_member(const char* name) {
  show_please_wait(MsgLoadingData);
  CurrentMemberName.fill('\0');
  const int failure = load_lesson_member(name);
  close_please_wait();
  if (failure != 0) fatal_unwind(failure);
  std::strncpy(CurrentMemberName.data(), name, MemberNameLength);
}

}  // namespace

void load_and_run_member(const char* name) {
  lisp_reset();
  reset_calculator_settings();
  int levels[3] = {0, 0, 0};
  if (member_start_hooks.bookmark_levels) member_start_hooks.bookmark_levels(levels);
  for (int i = 0; i < 3; ++i) set_variable(BookmarkFlags[i], levels[i]);
  set_variable(id::SYSTYPE, MachineType);
  close_all_windows();
  reset_interpreter_for_member();
  reset_calc_screen_state();
  clear_recall_line();
  clear_menu_items();
  set_key_guide_mask(StartKeysHigh, StartKeysLow);
  DeferRunning = false;
  if (!is_current_member(name)) load_member(name);
  interpret_under_skip(0);
}
