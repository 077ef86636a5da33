// The screen and keyboard steps of start-up and shut-down: the base window
// at the bottom of the window list, the printer probe, and the Ctrl-Break and
// critical-error handlers.
#pragma once

void register_base_window();
void probe_printer();
void install_interrupt_handlers();
void remove_interrupt_handlers();
