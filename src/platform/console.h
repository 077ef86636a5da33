// Console mode of the stand-in PC, for the LISP developer's console and a
// batch mode: the text screen is standard output (every teletype byte goes
// there as it is written, CR LF kept as they are) and key reads type
// standard input byte by byte (a line feed is Enter 0x1C0D, other bytes
// their own character with the scan code of their key). No window is shown
// and the clock is virtual.
#pragma once

#include <cstdint>
#include <cstdio>

// Switches the platform to console mode (instead of start_front_end). Opens
// the printer file and seeds the clock from the options like any run.
// Answers 0, or PlatformUsageExit after saying what was refused.
int start_console_mode();

// Called when a key is read and standard input has ended. It may store a
// key word (bios_store_key) for the read to return; if it returns without
// one, the program ends with 0. Default: platform_exit(0).
extern void (*console_end_of_input)();

// A key source that replaces the byte-by-byte reading of standard input
// (the batch mode's line typing); console_feed hands every request to it
// when it is set. nullptr: standard input bytes.
extern void (*console_key_source)(bool blocking);

// Where the console reads and writes: standard input and output unless a
// test points them elsewhere (ConsoleOutput nullptr means stdout).
extern int ConsoleInputDescriptor;
extern std::FILE* ConsoleOutput;

// ---- used inside the platform ----
// Moves the next byte of input into the keyboard buffer; `blocking` waits
// for it and runs console_end_of_input at the end of input.
void console_feed(bool blocking);
// Writes one teletype byte to the console's output.
void console_write(std::uint8_t byte);
// Pushes what was written so far out to the reader.
void console_flush_output();
// Forgets buffered input and the end of input (tests).
void reset_console();
