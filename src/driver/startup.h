// Start-up: the command line, the start-up checks, the restart point
// FatalRestart, and the way back out to an exit code.
#pragma once

#include <string>
#include <vector>

#include "driver/main_loop.h"

// The usage text shown on a wrong word count (written without a line end).
inline constexpr const char* UsageText =
    "Usage: VELMAR <dat_file> <bkm_file> <defer_path> [U=<user_name>]";

// Runs the whole program for the process arguments; answers the exit code.
int velmar_main(int argc, char** argv);

// The main function of the system for its words (word 0 is the program
// name): checks and stores the arguments, starts up and runs the main loop.
int run_system(const std::vector<std::string>& words);

struct ProgramArguments;

// Checks the word count (4 to 6, program name included) and stores the
// arguments: the three names, U=/u= and /K in word 4 or, with exactly six
// words, word 5 (word 4 wins). False on a wrong word count.
bool parse_arguments(const std::vector<std::string>& words, ProgramArguments& arguments);

// Start-up from the model byte to the graphics mode, the main loop with
// FatalRestart around it, and the way back to text mode: the path of every
// run that shows the system. `start_front` brings up the front end and
// answers 0 or the platform's refusal.
int start_and_run(int (*start_front)(), FirstArrival entry);

// The start-up steps between the front end and the graphics mode: the
// screen layer's callouts and window memory, the keyboard services, the
// base window, the printer probe, the interrupt handlers and the driver's
// callouts. The LISP console takes them too.
void set_up_screen_and_callouts();

// Appends '\' to a defer directory unless it ends in ':' or '\'.
std::string defer_directory(const std::string& word);
