// The LISP reader: characters from a source turned into one datum, and the
// LISP input file that READF, DSKIN and the calculator's LOAD read from.
//
// A character source is a routine answering the next character code, or -1
// at the end of its input. The reader keeps one character of lookahead,
// reset to a blank at the start of every top-level read; the character
// after a datum is consumed as lookahead and lost by the next read.
#pragma once

// The next character of a source, or -1 at its end.
using CharSource = int (*)();

// Reads one datum from `source` and pushes it. At the end of the input the
// datum is EOFL. Used by READF, IMPLODE and the lesson interpreter (whose
// code stream is a source of its own).
void read_datum(CharSource source);

// What a careful read met besides the datum itself.
struct CarefulRead {
  // The end of the input was met (the datum is EOFL, unless the end closed
  // something, which cut_short tells).
  bool ended;
  // A word that is not an identifier yet, or a number: the datum holds NIL
  // in its place, and no identifier and no number was made for it.
  bool foreign;
  // The end of the input closed a list or a text that was still open.
  bool cut_short;
};
// Reads one datum like read_datum, for input the system must not be
// changed by: no identifier is created (a word that is not one already is
// read as NIL and noted), no number is made, and whatever the end of the
// input had to close is noted. The flags of `report` are only ever set.
void read_datum_carefully(CharSource source, CarefulRead& report);

// ---- LISP natives (stack convention) ---------------------------------------
// () -> one datum from a line typed at the keyboard.
void READ();
// () -> the line typed at the keyboard, as a text.
void READ_LINE();
// () -> the next datum of the LISP input file, or EOFL at its end.
void READF();
// (l) -> the datum the character identifiers of l spell; NIL for NIL.
void IMPLODE();
// () -> NIL, after closing the LISP input file.
void RDS();
// (name extension) -> name, after reading and evaluating every datum of the
// file NAME.EXTENSION.
void DSKIN();

// Binds the reader's natives to their identifiers.
void bind_reader_natives();

// ---- the LISP input file ---------------------------------------------------------
// Opens the named file for reading as the LISP input file. Answers the file
// layer's handle, or 0 when it cannot be opened. A file still open from
// before is closed first. Unless `disk_watched`, the open is outside the
// file layer's disk watch (the student's own files).
int open_lisp_input(const char* name, bool disk_watched = true);
// Closes the LISP input file, if one is open.
void close_lisp_input();
// Whether a LISP input file is open.
bool lisp_input_open();
// The file source: the next byte of the LISP input file with carriage
// returns skipped; -1 at its end, after a read failure, or when none is open.
int lisp_file_source();

// The longest line READ_LINE keeps, and the longest text the reader builds.
inline constexpr int MaxLineLength = 639;
