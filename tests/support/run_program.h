// Running the built velmar program from a test: arguments, standard input,
// and what came back.
#pragma once

#include <cstddef>
#include <sstream>
#include <string>
#include <vector>

struct ProgramRun {
  int exit_code = -1;  // the process's exit status, 0..255
  std::string out;     // standard output
  std::string err;     // standard error
  // The program was killed (exit code 128 + 9): it wrote more than
  // RunOutputLimit bytes to one stream, or nothing for RunSilenceLimit.
  bool killed = false;
};

// The bounds of one run, so that a program that floods its output or hangs
// fails its test instead of stopping the test program.
inline constexpr std::size_t RunOutputLimit = std::size_t{32} << 20;
inline constexpr int RunSilenceLimitMilliseconds = 60000;

// Runs VELMAR_BINARY with `args` (not including the program name), feeding
// `input` on standard input, in the directory `cwd` when not empty.
ProgramRun run_velmar(const std::vector<std::string>& args, const std::string& input = "",
                      const std::string& cwd = "");
// The same for VELMAR_AUTHOR_BINARY, the authoring tool.
ProgramRun run_velmar_author(const std::vector<std::string>& args, const std::string& input = "",
                             const std::string& cwd = "");
// The same for VELMAR_LOG_BINARY, the class-log reports.
ProgramRun run_velmar_log(const std::vector<std::string>& args, const std::string& input = "",
                          const std::string& cwd = "");

// Runs `command` with /bin/sh -c, with no display in its environment,
// feeding `input`; the same bounds hold.
ProgramRun run_shell(const std::string& command, const std::string& input = "");

// The lines of a program's output, without their line ends.
inline std::vector<std::string> output_lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}
