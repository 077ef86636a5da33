// The 64 lesson variables through which lesson code and the calculator hand
// each other expressions. Each variable keeps three properties: PEXPR, the
// expression as assigned; SUBST, its substituted form (other lesson
// variables put in, embedded operations and random draws carried out); and
// VALUE, its simplified value. SUBST and VALUE are computed on first use and
// then kept, so a random draw stays fixed until the variable is assigned or
// cleared again. GET_SUBST and GET_EVAL keep the same properties on
// ordinary identifiers too.
//
// Natives follow the stack convention; comments give (arguments) -> result.
#pragma once

#include "lisp/value.h"

// The first and last lesson variables (RIEMANN_VAR and PARSE_EXPR_LIST).
inline constexpr unsigned FirstLessonVariable = 463;
inline constexpr unsigned LastLessonVariable = 526;

// Whether v is one of the identifiers 463 to 526.
bool is_lesson_variable(LispValue v);

// (x) -> a lesson variable's PEXPR (NIL when unset); anything else itself.
void GET_ALGREAD();
// (x) -> the substituted form of x; nothing is stored.
void EVAL_SUBST();
// (x) -> an identifier's SUBST, computed and stored when missing; for any
// other value its substituted form.
void GET_SUBST();
// (x) -> an identifier's VALUE, computed and stored when missing; for any
// other value SIMP of its substituted form.
void GET_EVAL();
// (v) -> GET_SUBST(v) freshly computed, after removing SUBST and VALUE.
void CLEAR_SUBST();
// (v) -> GET_EVAL(v) freshly computed, after removing SUBST and VALUE.
void CLEAR_VALUE();

// (v e) -> e. NIL unsets v (its whole property list goes); an expression
// EQUAL to v's PEXPR keeps it and forgets SUBST and VALUE; any other
// expression replaces the whole property list by PEXPR e.
void assign_lesson_variable();
// The same for native callers with machine arguments (the settings reset).
void assign_lesson_variable_value(LispValue variable, LispValue expression);
// (v a b) -> the number RAND draws between a and b, assigned to v.
void assign_random();
// (v list) -> the element CHOOSE picks from list, assigned to v.
void assign_choice();
// (a b) -> b, after b has received a's PEXPR, SUBST and VALUE, in that
// order; a property a lacks is removed from b.
void copy_lesson_variable();
// (v) -> v's value, assigned to v as its expression.
void freeze_lesson_variable();
// (v e op) -> r = SIMP((op GET_SUBST(v) GET_SUBST(e))), stored as v's PEXPR
// and SUBST after its VALUE is removed. op is SUM, DIF, PROD, QUOT or PWR.
void update_lesson_variable();

// The course driver's assignment of a bookmark level or machine type:
// removes SUBST and VALUE and stores the integer n as PEXPR.
void set_variable(LispValue identifier, int n);

// Binds GET_ALGREAD, EVAL_SUBST, GET_SUBST, GET_EVAL, CLEAR_SUBST and
// CLEAR_VALUE to their identifiers.
void bind_lesson_variable_natives();
