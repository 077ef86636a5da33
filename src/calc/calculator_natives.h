// Binding the calculator's commands to the FunctionCells of the
// identifiers that the command table names.
#pragma once

// Binds the command loop's own natives and the calculator screen's
// commands; every command identifier still without a native then gets the
// interim native that says the command is not available yet. Runs after
// the other groups of the engine are bound, whose natives it leaves alone.
void bind_calculator_natives();
