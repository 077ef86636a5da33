// The LISP printer: the printed form of every kind of datum, written one
// character at a time either to the screen (the BIOS teletype in colour 3)
// or, while one is open, to the LISP output file that the calculator's SAVE
// writes defers into. Every character goes out through the translation of
// the six special codes back to ASCII.
#pragma once

#include "lisp/value.h"

// ---- LISP natives (stack convention) ---------------------------------------
// (x) -> the list of character identifiers of x's printed form.
void EXPLODE();
// (x) -> x, after writing its printed form.
void PRIN1();
// (x) -> x, after writing its printed form and a new line.
void PRINT();
// (l) -> the non-pair that ends l, after PRINT of each element of l.
void PRIND();
// () -> NIL, after writing a new line (carriage return, line feed).
void TERPRI();
// () -> NIL on top of the untouched stack, after listing every element from
// the top down with its byte offset from the base.
void DUMP();

// Binds the printer's natives to their identifiers.
void bind_printer_natives();

// ---- native operations for other subsystems ---------------------------------
// Writes one character (a code inside LISP data) on the LISP output.
void lisp_output_char(unsigned char c);
// Writes the bytes of a NUL-terminated string on the LISP output.
void print_chars(const char* text);
// print_chars followed by a new line.
void print_line(const char* text);
// Writes carriage return and line feed.
void print_new_line();
// Writes an integer in decimal, as PRIN1 shows an integer of that value.
void print_number(long value);

// ---- the LISP output file ---------------------------------------------------------
// Creates the named file and makes it the LISP output file: from now on all
// LISP output goes there instead of the screen. Answers the file layer's
// handle, or 0 when the file cannot be created (the output stays on the
// screen). A file still open from before is closed first.
int open_lisp_output(const char* name);
// Closes the LISP output file (if any) and sends output to the screen again.
// Answers whether every byte written since it was opened reached the file.
bool close_lisp_output();
// Whether a LISP output file is open.
bool lisp_output_open();
// Whether a write to the open LISP output file has failed since it was
// opened; after a failure nothing more is written to it.
bool lisp_output_failed();
