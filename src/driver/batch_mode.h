// The calculator's batch mode (--batch): the calculator alone, headless,
// with standard input typed as keys line by line and its events written
// to standard output, one line each.
#pragma once

#include <string>
#include <vector>

// Runs the batch mode for the system's words (word 0 is the program name;
// the three names are optional: given, they are checked and used as in a
// normal run). Answers the exit code: 0 when the input has been worked
// through, 1 for a wrong word count.
int run_batch(const std::vector<std::string>& words);

// Writes one batch event as a line on standard output: the kind, a blank
// and the text ("= 5x", "! No history to undo.").
void write_batch_event(char kind, const char* text);
