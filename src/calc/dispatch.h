// The calculator's command loop: reading a line, matching its command word
// against the command table and running the command (or making the line's
// expression current), the error reports of the calculator, the prompt,
// the control commands IF and PAUSE, and the calculator's entry and exit.
//
// Natives follow the stack convention; comments give (arguments) -> result.
#pragma once

#include <cstdint>
#include <span>

#include "calc/command_table.h"
#include "lisp/value.h"

// ---- the loop ------------------------------------------------------------------------

// The command line's editor buffer: its longest line and the terminator.
inline constexpr int EditedLineSize = 40;
// The longest text SMREAD can return: a full line whose every other
// character is raised, each raised run written as ^( ... ).
inline constexpr int LongestCommandText = (EditedLineSize - 1) + 3 * (EditedLineSize / 2);

// (start) -> NIL: the command loop. A start other than QUIT names a defer,
// which is stepped through first.
void SM();
// (line) -> the command's result, or NIL: runs one line.
void DOSM();
// () -> the typed line as a text, raised characters written as ^( ... ).
void SMREAD();
// () -> NIL: clears the command line and draws the ">" prompt.
void SETPROMPT();
// (x) -> x, or NIL when x was refused: makes x the current expression.
void DISPLAY();

// ---- errors --------------------------------------------------------------------------

// (n) -> NIL: shows message n in the error box while the mode ERROR is on.
void SMERROR();
// SMERROR for native callers: no stack effect.
void report_error(int number);
// The same for a ready-made message text.
void report_error_text(const char* text);
// Reports `number` and abandons the command: a throw to SMERROR with NIL.
[[noreturn]] void abandon_command(int number);

// ---- control commands ------------------------------------------------------------------

// (text) -> the result of the chosen command, or NIL:
// IF [condition] THEN [command] ELSE [command].
void IF();
// (current) -> NIL: waits for Enter.
void PAUSE();

// The native of every command whose work comes later: reports "<NAME> is
// not available yet." and abandons the command.
void command_not_available();
// The command that DOSM is running now, nullptr between commands.
extern const CommandEntry* CommandInProgress;

// ---- entry -----------------------------------------------------------------------------

// (start) -> NIL: runs the calculator with its own modes and windows until
// it is left, and hands the current expression to the lessons in SAM_VAR.
// Left with the menu key, it goes on to the course menu afterwards.
void enter_calculator();

// ---- pieces, for the command loop and its tests ----------------------------------------

// Writes the edited line `line` as command text into `out`: a run of raised
// characters (bit 7 set, the raised blank 0xA0 excepted) becomes ^( ... ),
// every character losing bit 7. Stops short rather than overrun `out`.
void raised_line_to_text(const char* line, std::span<char> out);
// Reads the next command parameter of the line the lexer points at, in
// parameter mode, and pushes its prefix form; false, with nothing pushed,
// when only blanks are left. A syntax error reports and throws to SMERROR.
bool read_next_parameter();
// The message for a wrong number of parameters, "%s needs %d parameter(s).",
// into `out`.
void parameter_message(const CommandEntry& entry, std::span<char> out);
// The quit check: true when the calculator may be left now. It runs the
// defers check (a recording in progress ends, keeping every line; with
// defers changed since their last save it asks whether to save them
// first) and, when the student stays, tells how to save.
bool quit_check_allows_leaving();
