// Start-up and shut-down steps of the screen layer.
#include "screen/setup.h"

#include "platform/callouts.h"
#include "platform/machine.h"
#include "screen/font.h"
#include "screen/keyboard.h"
#include "screen/save_service.h"
#include "screen/windows.h"

// Each step hands its work to the window, keyboard, font or platform code; registering the base
// window ignores whether the service was found, since saving an area then answers handle 0.
void register_base_window() {
  reset_window_list();
  find_key_guide_service();
}

void install_interrupt_handlers() { install_break_handler(); }

void remove_interrupt_handlers() { remove_break_handler(); }

void install_screen_callouts() { callouts.font_glyph = font_glyph; }

std::uint8_t machine_model() { return bios_model_byte(); }
