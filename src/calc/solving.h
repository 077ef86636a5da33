// Solving an equation (or an expression, taken as equal to 0) for one
// variable: the variable is isolated by inverse operations, products equal
// to zero are split into their factors, even powers give both roots, and a
// two-term quadratic goes through the quadratic formula. Every equation on
// the way is recorded for SSTEPS and the solutions are kept for SOLUTION.
//
// Natives follow the stack convention; comments give (arguments) -> result.
// The state lives in identifier values: SLV4ERR holds the outcome (0 solved,
// 1 undefined, 2 not a variable, 3 variable missing, 4 form not solvable,
// 5 no solution, 6 identity, 7 variable not isolated), SOLUTIONS the
// solutions v = value newest first, SSTEPS the steps newest first.
#pragma once

// (x v) -> the equation solved: x itself when it is a relation, x = 0 for
// an expression; NIL when x or v did not pass the checks (SLV4ERR 1 to 4).
// Checks x and v, then runs the solver, leaving SLV4ERR, SOLUTIONS and
// SSTEPS. Displays nothing; the only report is the at-once 189 of an
// isolation that meets a product or power of two free parts.
void solve_for();

// (x v) -> NIL: command SOLVEFOR: solve_for, with x = 0 displayed for an
// expression, then the solutions displayed (the first one found ends
// current) or the outcome reported.
void SOLVEFOR();
// (e v) -> NIL: solves one equation (or expression = 0) for v, adding to
// SOLUTIONS, SSTEPS and SLV4LIST.
void NPSOLVE1();
// (lhs) -> the equation SLV4LS = SLV4RS where the isolation of SLV4VAR by
// inverse operations stops; lhs is the value of SLV4LS.
void FREEUP();
// (x n) -> the n-th solution of the last SOLVEFOR (command SOLUTION).
void SOL();
// (x) -> x: displays the recorded steps, oldest first (command SSTEPS).
void SSTEPS();

// Binds SOLVEFOR, NPSOLVE1, FREEUP, SOL and SSTEPS.
void bind_solving_natives();
