// The print names of the named initial identifiers (numbers 256 to 741).
#pragma once

#include <array>

extern const std::array<const char*, 486> InitialNames;
