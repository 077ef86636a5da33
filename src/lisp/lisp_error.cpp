// The LISP error routine.
//
// The interactive DRIVER loop and the printer arrive with the evaluator;
// until then an error is reported on standard error (with the culprit's raw
// word) and returns at once, as the loop's QUIT would.
#include "lisp/lisp_error.h"

#include <cstdio>

void lisp_error(const char* message, LispValue culprit) {
  std::fprintf(stderr, "velmar: LISP error: 0x%04X %s\n", static_cast<unsigned>(culprit), message);
}
