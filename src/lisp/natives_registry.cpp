// The one place where the LISP machine's groups of natives are bound.
#include "lisp/builtins.h"
#include "lisp/collectors.h"
#include "lisp/eval.h"
#include "lisp/identifiers.h"
#include "lisp/natives.h"
#include "lisp/printer.h"
#include "lisp/reader.h"
#include "lisp/stores.h"
#include "lisp/value_stack.h"

void bind_lisp_natives() {
  bind_builtin_natives();
  bind_collector_natives();
  bind_evaluator_natives();
  bind_reader_natives();
  bind_printer_natives();
  function_cell(id::RESET) = RESET;
}
