// The plain-ASCII text of an expression for the headless batch mode: the
// whole one-line form of the display, however long, exponents
// written with "^" and the system's own glyphs spelt in ASCII, or, for an
// expression that has no one-line form, its printed prefix form.
#pragma once

#include <string>
#include <string_view>

#include "lisp/value.h"

// Turns a one-line work text (raised characters carry bit 7) into ASCII: a
// raised run becomes "^" and the run, parenthesised when it is longer than
// one character and not already one parenthesised group; pi, the radical,
// the centred dot, less-or-equal, greater-or-equal and not-equal become
// "#", "&", "*", "<=", ">=" and "<>".
std::string batch_ascii_line(std::string_view work_text);

// A message text in ASCII: the system's glyphs spelt as batch_ascii_line
// spells them (the at-most sign of "Use a positive integer \x1b 100." as
// "<="), any other byte outside printable ASCII as "?".
std::string batch_ascii_text(std::string_view text);

// The printed form of x as PRIN1 writes it, in ASCII.
std::string batch_printed_form(LispValue x);

// Reports x, just made the current expression, as a batch event: '=' and
// its ASCII one-line form, or ':' and its printed form when it has none.
// Does nothing (and computes nothing) outside batch mode.
void report_batch_expression(LispValue x);
