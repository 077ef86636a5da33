// The stand-in machine's identity.
#include "platform/machine.h"

#include "platform/options.h"

std::uint8_t bios_model_byte() { return 0xFF; }

bool coprocessor_present() { return true; }

bool key_guide_service_present() { return !platform_options.no_keyguides; }
