// Built-ins that build and take apart pairs.
#include "lisp/builtins.h"

#include "lisp/identifiers.h"
#include "lisp/native.h"
#include "lisp/stores.h"

// (a d) -> (a . d). Both arguments stay on the stack while the pair is
// allocated, so a collection keeps them.
void CONS() {
  int base = native_enter(2);
  LispValue pair = allocate_pair(slot_value(base), slot_value(base + 1));
  native_return(base, pair);
}

void bind_builtin_natives() { function_cell(id::CONS) = CONS; }
