// The one record of upward calls. A lower subsystem that must reach code
// above it (the LISP machine reporting through the calculator's SMERROR, the
// stores clearing the calculator's history, the printer showing a message)
// calls through this record, which the driver fills at start-up. Until an
// owner fills its entry, the default reports on standard error. Tests may
// install recording entries of their own.
#pragma once

struct Callouts {
  // The calculator's error reporter SMERROR: shows message `number` of the
  // message table while the ERROR mode is on.
  void (*report_error)(int number);
  // The message display of the message layer: shows message `number` in the
  // message box and waits for Enter.
  void (*show_message)(int number);
  // Resets the calculator's history count after the history identifiers were
  // cleared by the pair-space exhaustion.
  void (*clear_history_count)();
};

extern Callouts callouts;

// Puts every entry back to its standard-error default.
void reset_callouts();
