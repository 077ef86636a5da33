// Wires the calculator (below the lesson layer and the driver) to the key
// reader, the line editor, the message box, the menus and the hot keys
// that it reaches only through the callouts record, and wires those layers
// to the calculator's entry, help and defers flag.
#include "driver/calculator_callouts.h"

#include <cstdio>
#include <span>

#include "calc/calc_help.h"
#include "calc/calc_screen.h"
#include "calc/defers.h"
#include "calc/defers_flag.h"
#include "calc/dispatch.h"
#include "driver/line_editor.h"
#include "driver/message_box.h"
#include "driver/settings.h"
#include "graph/graph_keys.h"
#include "lessons/hot_keys.h"
#include "lessons/key_guide_mask.h"
#include "lessons/key_guides.h"
#include "lessons/key_reader.h"
#include "lessons/mode_flags.h"
#include "lessons/yes_no.h"
#include "platform/callouts.h"
#include "screen/windows.h"

namespace {

// KeyGuideMask as one word, high half first.
std::uint32_t key_guide_mask_word() {
  return (static_cast<std::uint32_t>(KeyGuideMask.high) << 16) | KeyGuideMask.low;
}

// The guided key reader without a cursor, in a window named by address.
std::uint8_t read_guided_key_in(void* window) { return read_guided_key(*static_cast<Window*>(window), false); }

// Whether a course menu waits for a choice.
bool menu_is_active() { return MenuActive; }

// The course's menu restart, once the course navigation has filled it.
void restart_course_menu(int value) {
  if (hot_key_hooks.menu_restart) {
    hot_key_hooks.menu_restart(value);
  } else {
    std::fprintf(stderr, "velmar: no course menu to return to\n");
  }
}

// The calculator's line: its typing keys, overwrite mode.
void edit_command_line(void* window, char* line, int size) {
  if (size <= 0) return;
  edit_line(*static_cast<Window*>(window), CalculatorTypingBits, false, std::span<char>(line, size));
}

// The message box for a ready-made text.
void show_message_text(const char* text) { show_message_box(text); }

// Records the help page last shown.
void set_help_page(int page) { HelpPageIndex = page; }

}  // namespace

// Fills every entry the calculator owns or needs; called once at start-up.
void install_calculator_callouts() {
  callouts.report_error = report_error;
  callouts.report_error_text = report_error_text;
  callouts.restore_calculator_windows = restore_calculator_windows;
  install_calc_screen_callouts();

  callouts.key_guide_mask = key_guide_mask_word;
  callouts.set_key_guide_mask = set_key_guide_mask;
  callouts.wait_for_enter = wait_for_enter;
  callouts.read_guided_key = read_guided_key_in;
  callouts.clear_key_guides = clear_key_guides;
  callouts.ask_yes_no = ask_yes_no;
  callouts.menu_active = menu_is_active;
  callouts.menu_restart = restart_course_menu;
  callouts.edit_line = edit_command_line;
  callouts.show_message_text = show_message_text;
  callouts.set_help_page = set_help_page;

  hot_key_hooks.enter_calculator = enter_calculator;
  hot_key_hooks.defers_check_says_stay = defers_check_says_stay;
  hot_key_hooks.graph_grid = graph_grid_key;
  hot_key_hooks.graph_tool = graph_tool_key;
  help_viewer_hooks.show_help = show_help;
  help_viewer_hooks.command_help = command_help;
  settings_hooks.clear_defers_changed = clear_defers_changed;
}
