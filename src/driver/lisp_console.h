// The LISP developer's console (velmar --lisp): the DRIVER loop on standard
// input and output, with the LISP machine started as the main loop starts
// it and no graphics.
#pragma once

// Runs the console; answers the exit code: 0 after QUIT or at the end of the
// input, 255 after (QUIT), 104 after a throw that no frame caught.
int run_lisp_console();
