// The screen and keyboard steps of start-up and shut-down: the base window
// at the bottom of the window list, the printer probe, the Ctrl-Break and
// critical-error handlers, and the screen's entries in the callouts record.
#pragma once

#include <cstdint>

#include "screen/printer.h"

// Puts the main window alone at the bottom of the window list and records
// the key-guide service's operations for the windows.
void register_base_window();
// Hooks the Ctrl-Break handler (it only sets BreakFlag). The stand-in has
// no DOS critical-error interrupt: the file layer calls its retry routine
// itself.
void install_interrupt_handlers();
void remove_interrupt_handlers();
// Fills the screen layer's entries of the callouts record (the font).
void install_screen_callouts();
// The BIOS model byte.
std::uint8_t machine_model();
