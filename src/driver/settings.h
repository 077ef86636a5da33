// The start values of the calculator settings, given at program start and
// again at every lesson member start.
#pragma once

#include "lisp/value.h"

void reset_calculator_settings();

// Hooks into subsystems that own part of the settings. Each is filled at
// start-up by the subsystem that owns it; an empty hook is skipped.
struct SettingsHooks {
  // The lesson-variable assignment (stores v's PEXPR).
  void (*assign_lesson_variable)(LispValue variable, LispValue value);
  // Clears the flag that records defers changed since they were saved.
  void (*clear_defers_changed)();
  // Sets the drawing colour of the calculator's graph window.
  void (*set_graph_colour)(int colour);
};

extern SettingsHooks settings_hooks;
