// Runs the built velmar binary for the platform's end-to-end tests.
#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform_fixture.h"

struct ProgramRun {
  int exit_code = -1;
  std::string standard_error;
};

// Quotes `text` for the shell.
inline std::string shell_quoted(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// Runs velmar with `arguments` (standard input empty), with the display
// variables removed from the environment unless `keep_display`.
inline ProgramRun run_velmar(const std::vector<std::string>& arguments, const ScratchDirectory& scratch,
                             bool keep_display = false) {
  std::string command = keep_display ? "" : "env -u DISPLAY -u WAYLAND_DISPLAY ";
  command += shell_quoted(VELMAR_BINARY);
  for (const std::string& argument : arguments) command += " " + shell_quoted(argument);
  const std::string error_file = scratch.file("stderr.txt");
  command += " </dev/null >" + shell_quoted(scratch.file("stdout.txt")) + " 2>" + shell_quoted(error_file);
  ProgramRun run;
  int status = std::system(command.c_str());
  run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.standard_error = read_whole_file(error_file);
  return run;
}
