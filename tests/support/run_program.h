// Running the built velmar program from a test: arguments, standard input,
// and what came back.
#pragma once

#include <string>
#include <vector>

struct ProgramRun {
  int exit_code = -1;  // the process's exit status, 0..255
  std::string out;     // standard output
  std::string err;     // standard error
};

// Runs VELMAR_BINARY with `args` (not including the program name), feeding
// `input` on standard input, in the directory `cwd` when not empty.
ProgramRun run_velmar(const std::vector<std::string>& args, const std::string& input = "",
                      const std::string& cwd = "");
