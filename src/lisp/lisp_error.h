// Errors of the LISP machine itself. lisp_error is a call that returns: it
// reports the message and culprit and runs the interactive DRIVER loop;
// after it the raising function carries on as its own rules say.
#pragma once

#include "lisp/value.h"

void lisp_error(const char* message, LispValue culprit);
