// Batch input: standard input read line by line, each line typed as keys
// in the key-script syntax followed by Enter, at the pace the program asks
// for keys (one key enters the keyboard buffer per key read, so that a
// flush of the keyboard never drops a typed key). The batch mode runs on
// the console front end, whose text screen is standard output.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The longest input line typed (64 KiB, far more than any command line can
// take); a longer line is reported on standard error with its number and
// skipped, like a line that does not parse.
inline constexpr std::size_t BatchLineLimit = 64 * 1024;

// Makes the console's key reads type the lines read from `descriptor`.
// When the input has ended, the first key read gets `end_key_word` (the
// batch mode's way out); any read after that ends the run with exit code 0.
void start_batch_input(int descriptor, std::uint16_t end_key_word);
// Gives the console its own reading of standard input back (tests).
void stop_batch_input();

// A yes/no question is being asked, or another wait that one input line
// answers (the "for more" prompt of a list, a wait for any key): the next
// key read takes the first character of the next input line as its
// answer, and the rest of that line is thrown away. An empty line and the
// end of the input answer No. Outside the batch mode it has no effect.
void batch_question_asked();

// While on, every key read takes one whole input line: the first key of the
// next line, the rest of that line dropped; an empty line is the Enter key.
// The end of the input ends the run as at any other key read. For waits
// that read single keys (the defer editor). Outside the batch mode it has
// no effect.
void batch_keys_one_per_line(bool on);

// The number of the input line read last (1-based; 0 before the first).
int batch_line_number();

// ---- the line typing, open for tests --------------------------------------------------
// Types the next key (one request of a key read): delivers it to the
// keyboard buffer, or at the end of input does what start_batch_input
// says. Only a blocking read takes keys; a test for a key waiting takes
// none, so a key that a flush could drop is never typed early.
void batch_feed(bool blocking);
