// Helpers of the platform's end-to-end tests, which run the built velmar
// binary (through run_velmar of the shared test support).
#pragma once

#include <string>

#include "platform_fixture.h"
#include "support/run_program.h"

// Quotes `text` for the shell.
inline std::string shell_quoted(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}
