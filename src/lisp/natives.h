// Binding the LISP machine's natives to their identifiers' FunctionCells.
#pragma once

// Binds every native of the LISP machine (built-ins, evaluator, reader and
// printer, collectors). Natives of the higher subsystems are bound by them.
void bind_lisp_natives();
