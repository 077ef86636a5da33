// What the stand-in machine reports about itself: the BIOS model byte, the
// numeric coprocessor, and whether the resident key-guide service is loaded.
#pragma once

#include <cstdint>

// The BIOS model byte (0xFF, a PC).
std::uint8_t bios_model_byte();
// Floating-point hardware is always there.
bool coprocessor_present();
// The key-guide service is present unless --no-keyguides was given.
bool key_guide_service_present();
