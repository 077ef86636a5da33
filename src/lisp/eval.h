// The evaluator: EVAL with its three special forms, APPLY through the
// FunctionCells, and the list-walking control functions. Every variable is an
// identifier's value cell; there is no binding and no user-defined function.
#pragma once

// (form) -> its value. Identifiers give their value cell, other atoms
// themselves; (QUOTE x), (SETQ v e) and (LIST e1 .. en) are the only special
// forms; any other pair applies its CAR to the values of the rest.
void EVAL();
// (function arguments) -> the native's result. The argument list's elements
// are pushed in order and the identifier's FunctionCell is called; an
// identifier without one is the "undefined function for APPLY" error (NIL).
void APPLY();
// (forms) -> the list of their values; a non-pair is simply evaluated.
void EVLIS();
// (clauses) -> the value of the first clause whose test holds, else NIL.
void COND();
// (forms) -> NIL at the first NIL value, otherwise T.
void EVAND();
// (forms) -> T at the first non-NIL value, otherwise NIL.
void EVOR();
// () -> YES, switching the trace flag on; nothing else reads it.
void TRACE();
// () -> NIL, switching the trace flag off.
void UNTRACE();

// Binds the evaluator's and the control natives (CATCH, THROW, RETRY,
// DRIVER) to their identifiers.
void bind_evaluator_natives();
