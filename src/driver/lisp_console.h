// The LISP developer's console (velmar --lisp): the DRIVER loop on standard
// input and output, with the system set up as a run sets it up (the file
// layer, the key reader, the line editor) and the LISP machine started as
// the main loop starts it, but no graphics: messages are lines of the
// console, and SM, whose calculator screen nobody would see, answers with a
// LISP error.
#pragma once

// Runs the console; answers the exit code: 0 after QUIT or at the end of the
// input, 255 after (QUIT), 104 after a throw that no frame caught.
int run_lisp_console();
