// The LISP top level: the interactive DRIVER loop that the LISP error
// routine opens and the developer's console runs.
#pragma once

// () -> QUIT. Greets, then reads a datum from a typed line, evaluates it and
// prints its value, until QUIT is typed; (QUIT ...) ends the program with
// the exit of a confirmed EXIT.
void DRIVER();
