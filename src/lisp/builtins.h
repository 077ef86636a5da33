// The built-in native functions of the LISP machine, each bound to the
// FunctionCell of the identifier of the same name. Arguments are pushed first
// to last and each leaves one result; the comments give (arguments) -> result.
// NULL is a C macro, so its native is NULL_.
#pragma once

// ---- pairs and list access ------------------------------------------------------
// (a d) -> (a . d)
void CONS();
// (x) -> the CAR of a pair, an atom itself; runs STACK_CHECK first.
void CAR();
// (x) -> the CDR of a pair, NIL for an atom.
void CDR();
void CAAR();
void CADR();
void CDAR();
void CDDR();
// FIRST is CAR; SECOND is CADR; THIRD is the CAR of the CDDR.
void FIRST();
void SECOND();
void THIRD();
// REST and ARGLIST are CDR.
void REST();
void ARGLIST();
// (form) -> its 2nd, 3rd, 4th, 5th element: the arguments of an expression
// form whose first element is the operator.
void ARG1();
void ARG2();
void ARG3();
void ARG4();
// (p v) -> p, with v stored as its CAR / CDR; "not pair for ..." otherwise.
void RPLACA();
void RPLACD();
// (l) -> the number of pairs along the CDR chain of l.
void LENGTH();
// (l n) -> the tail of l starting at its n-th element (1-based).
void NTH();

// ---- predicates: YES or NIL --------------------------------------------------
void ATOM();
void EMPTYP();
void PAIRP();
void IDP();
void TEXTP();
void NULL_();
void NOT();
void NONNULL();
void EQ();
void NEQ();
void EQN();
void EQUAL();
// (l) -> whether l is a pair whose CDR is NIL.
void ONELEFTP();
// (a b) -> whether a's print name sorts at or before b's.
void IDORDERP();
void NUMBERP();
void INTEGERP();
void ZEROP();
void MINUSP();
void PLUSP();
void ONEP();
void LESSP();
void GREATERP();

// ---- list functions ----------------------------------------------------------
// (l acc) -> the elements of l reversed in front of acc.
void REVX();
void REVERSE();
// (a b) -> a copy of a's elements followed by b itself.
void APPEND();
void MEMQ();
void MEMBER();
void ASSOC();
void ATSOC();
void RASSOC();
// (x al) -> a copy of al without its first entry whose CAR is EQ x.
void DELATQ();
// (x l) -> a copy of l without the elements EQUAL x.
void DELETE();
// (new old tree) -> a copy of tree with every subtree EQUAL old replaced.
void SUBST();
void MAPCAR();
void MAPC();
// (fn l) -> the right fold of fn over l.
void MAPN();
// (fn l x) -> the list of fn applied to (e x) for each element e of l.
void MAP2();
// (n) -> n!
void FACT();

// ---- identifiers and property lists ---------------------------------------------
void SET();
void PLIST();
void SETPLIST();
// (v ind) -> the value of v's property ind, NIL when none.
void GET();
// (v ind val) -> val, made v's only property ind (removed when val is NIL).
void PUT();
void REMPROP();
// () -> the list of every identifier in number order.
void OBLIST();
// (n) -> the character of code n modulo 256.
void ASCII();
// (c) -> the code of character c.
void CHRVAL();

// ---- arithmetic ------------------------------------------------------------------
void PLUS();
void MINUS();
void DIFFERENCE();
void TIMES();
// (a b) -> (quotient . remainder) of truncating division.
void DIVIDE();
void QUOTIENT();
void REMAINDER();
void PLUS1();
void SUB1();
void IABS();
// (x n) -> x to the power n.
void IPWR();

// Binds the LISP machine's built-in natives to their identifiers.
void bind_builtin_natives();
