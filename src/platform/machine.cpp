// The stand-in machine's identity.
#include "platform/machine.h"

#include "platform/keyguide_service.h"

// Answers start-up questions with two constants and one query made afresh each call.
std::uint8_t bios_model_byte() { return 0xFF; }

bool coprocessor_present() { return true; }

// A null result means the service is absent.
bool key_guide_service_present() { return query_key_guide_service() != nullptr; }
