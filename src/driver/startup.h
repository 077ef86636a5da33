// Start-up: the command line, the start-up checks, the restart point
// FatalRestart, and the way back out to an exit code.
#pragma once

#include <string>
#include <vector>

// The usage text shown on a wrong word count (written without a line end).
inline constexpr const char* UsageText =
    "Usage: VELMAR <dat_file> <bkm_file> <defer_path> [U=<user_name>]";

// Runs the whole program for the process arguments; answers the exit code.
int velmar_main(int argc, char** argv);

// The main function of the system for its words (word 0 is the program
// name): checks and stores the arguments, starts up and runs the main loop.
int run_system(const std::vector<std::string>& words);

// Appends '\' to a defer directory unless it ends in ':' or '\'.
std::string defer_directory(const std::string& word);
