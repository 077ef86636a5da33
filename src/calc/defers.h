// Defers: named sequences of calculator lines that the student records,
// runs (at full speed, a step at a time, a number of times, or chosen by
// NEXT for GO), edits, lists, deletes, saves to and loads from defer files.
//
// A defer is a pair (name . lines): the name a text, upper case, of one to
// eight letters and digits with a letter or '$' first ('$' names are
// private: never saved, and tried first when the name without the '$' is
// looked up); the lines a non-empty list of texts, each one command line as
// SMREAD returned it. DEFERCMDS holds the defers, newest first, each name
// once. The recording is DEFER_NAME and DEFER_SEQ (newest first), the
// running state STEPPING, TOSTEP, NEXT2RUN and DeferRunning, the editing
// state EDSEQ (from the cursor on) and EDAUX (before it, nearest first),
// and DefersChanged tells whether anything was made or edited since the
// last save.
//
// Natives follow the stack convention; comments give (arguments) -> result.
#pragma once

#include <string>

#include "lisp/value.h"

// ---- names and the list of defers ----------------------------------------------

// What read_defer_name read: NIL (not a name), the identifier ALL (the
// text began with a, l, l in any case), or the name as an upper-case text.
// `position` ends after the word that was read (the name, or the whole
// word that was not one), at the blank, comma or end that follows it.
LispValue read_defer_name(int text_slot, int& position, bool private_allowed);
// Whether `chars` is exactly a defer name that read_defer_name gives back as
// itself: one to eight characters, a letter (or, when allowed, '$') first,
// letters and digits after it, and not beginning with ALL in any case.
bool is_defer_name(const char* chars, bool private_allowed);
// Whether a text can be a defer line: only what a typed line can hold (the
// printable characters that reach a line, and the six glyph codes), and no
// longer than the longest line the command line can give.
bool is_defer_line(LispValue line);
// Whether `lines` is a proper list of one or more defer lines.
bool are_defer_lines(LispValue lines);
// Whether two names are the same but for case, as defer names are
// compared.
bool same_defer_name(const char* a, const char* b);

// The lines of the defer `name` (a text), the private "$name" first; NIL
// when there is none.
LispValue find_defer(LispValue name);
// Puts (name . lines) at the front of DEFERCMDS, unless lines is NIL.
void define_defer(LispValue name, LispValue lines);

// (name) -> NIL: DEFERCMDS without the defers of that name (case-blind).
void CLRDFR_AUX();
// (name lines) -> the name stored, or NIL: defines the defer, replacing one
// of the same name, when the name is a defer name (private allowed) and the
// lines are defer lines; anything else defines nothing. DefersChanged is
// left as it is.
void DEF_DEFER();

// ---- recording -------------------------------------------------------------------

// (text) -> NIL: ends a recording in progress, then starts recording the
// defer named by the text (no private names).
void DEFER();
// () -> NIL: ends the recording, without its newest line (the one that
// ended it).
void STOP();
// Ends a recording in progress, defining its lines in typed order; with
// `drop_newest` the line that ended the recording is left out.
void end_defer_recording(bool drop_newest);
// The defers check before the calculator is left: ends a recording in
// progress keeping every line, then, when defers changed since they were
// last saved, asks "Want to save defers?" and stores the answer in
// DefersChanged. True when the student chose to stay and save first.
bool defers_check_says_stay();
// (text) -> NIL: deletes the named defer, or every defer for ALL.
void CLRDFR();

// ---- running ------------------------------------------------------------------------

// (text) -> NIL: runs the defer's lines.
void RUN();
// (text) -> NIL: runs the defer a line at a time.
void STEP();
// (text) -> NIL: runs the defer n times.
void REPEAT();
// (text) -> NIL: NEXT STEP name | NEXT RUN name, what GO runs.
void HALT();
// () -> NIL: runs (or steps through) the defer NEXT chose.
void GO();
// (line) -> NIL: runs one line of a defer.
void DODEFER();

// ---- editing, listing, files -----------------------------------------------------------

// (text) -> NIL: the line editor of a defer.
void EDD();
// (text) -> NIL: lists the defers in memory, or the defer files of a
// directory.
void DDIR();
// (text) -> NIL: writes the public defers to a defer file.
void SAVE();
// (text) -> NIL: reads the defers of a defer file.
void LOAD();

// The path a SAVE or LOAD text names: DeferPath in front when it has no
// '\' or ':', ".SM" appended. Answers 0, or the message of what is wrong
// with it: 217 "File name is incorrect." or 198 "Use a file name.".
int defer_file_path(const char* text, std::string& path);
// The bytes of a defer file holding the public defers of DEFERCMDS,
// newest first.
std::string defer_file_bytes();

// Binds the defers' natives to their identifiers.
void bind_defer_natives();
