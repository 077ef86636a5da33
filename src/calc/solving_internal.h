// What the files of the equation solver share: the outcome codes, the
// messages, and the small steps on the solver's state. That state lives in
// identifier values, where the collectors see it: SLV4VAR the variable,
// SLV4LS and SLV4RS the sides being worked on, SLV4LIST the equations still
// to solve, SOLUTIONS and SSTEPS the results, SLV4ERR the outcome,
// GLOB_PROD the product being split, KEEP and GIVE the terms of a sum.
#pragma once

#include "lisp/identifiers.h"
#include "lisp/stores.h"
#include "lisp/value.h"

namespace solving {

// The outcome codes of SLV4ERR.
enum Outcome : int {
  Solved = 0,
  UndefinedForm = 1,
  NotAVariable = 2,
  VariableMissing = 3,
  CannotSolve = 4,
  NoSolution = 5,
  Identity = 6,
  NotIsolated = 7,
};

// Messages of the solver and its commands.
inline constexpr int MsgCannotGoOn = 122;           // "Cannot go on. Try FACTOR or SIMP."
inline constexpr int MsgCannotSolve = 126;          // "Cannot solve that form."
inline constexpr int MsgInfinitelyMany = 143;       // "Infinitely many solutions."
inline constexpr int MsgNoSolution = 167;           // "Solution does not exist."
inline constexpr int MsgUsePositiveInteger = 183;   // "Use a positive integer."
inline constexpr int MsgVariableMissing = 189;      // "Variable is not in expression."
inline constexpr int MsgNotUsed = 192;              // "SOLVEFOR command has not been used."
inline constexpr int MsgIncorrectParameter = 203;   // "Incorrect parameter."

inline void set_outcome(Outcome code) { value_cell(id::SLV4ERR) = small_int(code); }
inline bool solutions_found() { return value_cell(id::SOLUTIONS) != NIL; }

// Whether x is free of the variable in SLV4VAR, by FREEP (a matrix counts
// as free, a relation as not free).
bool free_of_variable(LispValue x);

// Pushes the equation (SENTENCE EQC lhs rhs); both must be reachable.
void push_equation(LispValue lhs, LispValue rhs);

// Puts the value on top of the ValueStack at the front of the list held by
// `identifier`, and pops it.
void push_onto(LispValue identifier);

// Records the equation SLV4LS = SLV4RS at the front of SSTEPS.
void record_step();

// Puts the equation lhs = rhs at the front of SOLUTIONS, unless it holds an
// UNDEFINED form or an EQUAL solution is there already.
void add_solution(LispValue lhs, LispValue rhs);

// Sets SLV4LS and SLV4RS from the sides of an equation lhs = rhs: kept as
// they are when the right side is free of the variable, exchanged when
// only the left one is, else the left side becomes lhs − rhs, worked out
// by the canonical arithmetic and written as a prefix form, and the right
// side 0; a difference of 0 makes both sides the variable (an identity).
void split_sides(LispValue lhs, LispValue rhs);

// Whether the last FREEUP stopped on a power that holds for every value of
// the variable (1, 0 or -1 to a power of it): the equation is an identity,
// and the analysis of where the isolation stopped must not overrule that.
bool isolation_found_identity();

}  // namespace solving
