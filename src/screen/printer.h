// The line printer on the first parallel port.
#pragma once

// Set by the printer probe: the printer answered ready.
extern bool PrinterReady;

// Reads the printer's status and sets and answers PrinterReady: true when
// the status bits 0xB8 read exactly 0x90 (selected, not busy, no error,
// paper present). The carriage return a real printer was sent at this
// point is left out, so that a printer file holds exactly what was printed.
bool probe_printer();

// Prints NUL-terminated bytes when the printer is ready, a line feed as
// carriage return and line feed. A time-out, I/O error, paper end or lost
// selection stops the printing and shows message 213. Answers whether every
// byte was printed (false when the printer is not ready), so that a caller
// printing a report in parts stops at the first failure.
bool print_string(const char* text);
