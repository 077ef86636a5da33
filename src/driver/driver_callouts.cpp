// Fills the callouts record with the message layer, the file layer and the
// key waits, so that the LISP machine and the platform reach them.
#include "driver/driver_callouts.h"

#include "driver/calculator_callouts.h"
#include "driver/editing_instructions.h"
#include "driver/enter_wait.h"
#include "driver/file_layer.h"
#include "driver/program_state.h"
#include "driver/course_navigation.h"
#include "driver/menu_restart.h"
#include "driver/message_box.h"
#include "driver/score_report.h"
#include "driver/sign_on.h"
#include "lessons/hot_keys.h"
#include "lessons/lesson_hooks.h"
#include "lessons/lessons_natives.h"
#include "platform/callouts.h"

namespace {

// DeferPath for the defers' files.
const char* defer_path() { return Arguments.defer_path.c_str(); }

// The DOS stand-in retries the failed call itself once the handler returns.
void run_critical_error_handler(int code) { critical_error_retry(code); }

// LastDosError for the layers below the driver.
std::uint16_t last_dos_error() { return LastDosError; }

}  // namespace

void install_driver_callouts() {
  callouts.show_message = show_error;
  callouts.wait_for_key = wait_for_any_key;
  callouts.file_open = file_open;
  callouts.file_create = file_create;
  callouts.file_read = file_read;
  callouts.file_write = file_write;
  callouts.file_close = file_close;
  callouts.file_seek = file_seek;
  callouts.last_dos_error = last_dos_error;
  callouts.critical_error = run_critical_error_handler;
  callouts.defer_path = defer_path;
  callouts.file_open_unwatched = file_open_unwatched;
  callouts.file_replace = file_replace;
  callouts.find_first = file_find_first;
  callouts.find_next = file_find_next;
  callouts.show_please_wait = show_please_wait;
  callouts.close_please_wait = close_please_wait;
  install_lessons_callouts();
  install_calculator_callouts();
  hot_key_hooks.menu_restart = menu_key_restart;
  hot_key_hooks.menu_restart_ready = menu_restart_ready;
  hot_key_hooks.show_user_list_instructions = show_editing_instructions;
  lesson_hooks.score_report = score_report;
  reset_teacher_hooks();
  install_course_hooks();
}
