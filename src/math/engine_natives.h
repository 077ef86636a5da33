// Binding the natives of the math engine (math, calc and graph) to their
// identifiers' FunctionCells, and the start values of the arity bytes.
#pragma once

// Binds every native of the engine and gives every identifier its start
// arity. Runs after lisp_initialise, which empties both.
void bind_engine_natives();

// Sets the arity byte of every identifier to its start value: the arity of
// the lesson decoder's operator table for the identifiers it names, 255 for
// those it names without one, 0 for every other identifier.
void set_start_arities();
