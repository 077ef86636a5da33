// The built-in native functions of the LISP machine, each bound to the
// FunctionCell of the identifier of the same name.
#pragma once

// (a d) -> (a . d)
void CONS();

// Binds the LISP machine's built-in natives to their identifiers.
void bind_builtin_natives();
