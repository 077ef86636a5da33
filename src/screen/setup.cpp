// Start-up steps of the screen layer. The window list, the printer and the
// keyboard handlers arrive with the screen layer itself; until then there is
// nothing to register, probe or install.
#include "screen/setup.h"

void register_base_window() {}
void probe_printer() {}
void install_interrupt_handlers() {}
void remove_interrupt_handlers() {}
