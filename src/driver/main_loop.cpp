// run_main_loop and the calculator-only run.
#include "driver/main_loop.h"

#include <cstdio>

#include "calc/dispatch.h"
#include "calc/lesson_variables.h"
#include "driver/course_navigation.h"
#include "driver/exit_screen.h"
#include "driver/file_layer.h"
#include "driver/member_start.h"
#include "driver/program_state.h"
#include "driver/settings.h"
#include "graph/graph_state.h"
#include "lessons/interpreter_state.h"
#include "lessons/key_guide_mask.h"
#include "lessons/lessons_natives.h"
#include "lisp/catch.h"
#include "lisp/identifiers.h"
#include "lisp/machine_stack.h"
#include "lisp/stores.h"
#include "lisp/value_stack.h"
#include "math/engine_natives.h"
#include "platform/options.h"
#include "platform/unwind.h"
#include "screen/frame_buffer.h"
#include "screen/video_mode.h"
#include "screen/windows.h"

namespace {

// Whether the lesson data file can be opened for reading; the first open
// also records the program disk.
bool lesson_file_opens(const std::string& name) {
  int handle = file_open(name.c_str(), 0);
  if (handle < 0) return false;
  file_close(handle);
  return true;
}

// The lesson member of --member, from a cleared screen; the run ends with
// it.
int run_one_member() {
  clear_window(MainWindow.context);
  load_and_run_member(platform_options.member.c_str());
  return 0;
}

// What the main loop runs on its first arrival.
int run_first_arrival(FirstArrival entry) {
  switch (entry) {
    case FirstArrival::OneMember:
      return run_one_member();
    case FirstArrival::CalculatorAlone:
      return run_calculator_only();
    case FirstArrival::CourseOrCalculator:
      break;
  }
  return lesson_file_opens(Arguments.lesson_file) ? run_course() : run_calculator_only();
}

}  // namespace

void initialise_lisp_machine() {
  lisp_initialise();
  bind_engine_natives();
  settings_hooks.assign_lesson_variable = assign_lesson_variable_value;
  settings_hooks.set_graph_colour = set_graph_drawing_colour;
  bind_lessons_natives();
}

int run_calculator_only() {
  enter_graphics_mode();
  clear_window(MainWindow.context);
  LPUSH(id::QUIT);
  MenuActive = true;
  enter_calculator();
  LPOP();
  MenuActive = false;
  return 0;
}

int run_main_loop(FirstArrival entry) {
  set_key_guide_mask(0x0100, 0);
  initialise_lisp_machine();
  reset_interpreter();
  reset_calculator_settings();
  value_cell(id::LAST_TEXT) = NIL;
  set_key_guide_mask(0x0500, 0);

  int result;
  try {
    result = run_first_arrival(entry);
  } catch (const FatalUnwind& unwind) {
    result = unwind.value;
  } catch (const MachineStackExhausted&) {
    // A runaway recursion outside every catch frame: the restart routine
    // runs here, where the machine stack is free again, and its throw finds
    // no frame, which ends the run with 104.
    try {
      machine_stack_restart();
    } catch (const FatalUnwind& unwind) {
      result = unwind.value;
    }
  }

  if (!GraphicsActive) enter_graphics_mode();
  KeyGuideMask = {0, 0};
  DrawnKeyGuideMask = {0, 0};
  if (SignedOnOnce) show_exit_screen(result);
  return result;
}
