// Errors of the LISP machine itself. lisp_error is a call that returns: it
// reports the message and culprit and runs the interactive DRIVER loop;
// after it the raising function carries on as its own rules say.
#pragma once

#include "lisp/value.h"

void lisp_error(const char* message, LispValue culprit);

// Test-only observer. When set, lisp_error hands it the message and culprit
// and returns at once, as if QUIT had been typed in the break loop, so that
// tests can see which error a function raised and what it left afterwards.
extern void (*lisp_error_observer)(const char* message, LispValue culprit);
