// The calculator's entries in the upward-call record and in the hooks of
// the lesson and driver layers.
#pragma once

// Points the error reports, the calculator's window restore, the line
// reading and the key-guide entries of the callouts record at their
// routines, and fills the hot keys' calculator entry, the defers flag's
// readers, the help viewer's hooks and the settings' defers reset.
void install_calculator_callouts();
