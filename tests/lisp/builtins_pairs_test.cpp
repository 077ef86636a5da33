// CONS, CAR, CDR and their compositions, the argument accessors, RPLACA and
// RPLACD, LENGTH and NTH.
#include <string>

#include "builtins_support.h"
#include "lisp/builtins.h"
#include "lisp/identifiers.h"

namespace {

using Pairs = LispTest;

// CAR of an atom is the atom itself and CDR of an atom is NIL; the compositions follow from that.
// CADR of (A . 5) takes CDR to 5 and CAR leaves it 5, while CDAR of (A B) takes CAR to A and CDR
// gives NIL. LENGTH counts pairs only. NTH counts from 1 and answers the tail starting there, not
// the element. A position that is never reached, whether too large, zero or negative, yields the
// atom that ends the list.
TEST_F(Pairs, AccessorsFollowTheAtomRules) {
  expect_cases({
      {CONS, "CONS", {"1", "2"}, "(1 . 2)"},
      {CONS, "CONS", {"A", "NIL"}, "(A)"},
      {CAR, "CAR", {"(A B)"}, "A"},
      {CAR, "CAR", {"7"}, "7"},
      {CAR, "CAR", {"NIL"}, "NIL"},
      {CAR, "CAR", {"\"TXT\""}, "\"TXT\""},
      {CDR, "CDR", {"(A B)"}, "(B)"},
      {CDR, "CDR", {"7"}, "NIL"},
      {CDR, "CDR", {"(A . B)"}, "B"},
      {CAAR, "CAAR", {"((A B) C)"}, "A"},
      {CAAR, "CAAR", {"(7 8)"}, "7"},
      {CADR, "CADR", {"(A B C)"}, "B"},
      {CADR, "CADR", {"(A . 5)"}, "5"},
      {CADR, "CADR", {"(A)"}, "NIL"},
      {CDAR, "CDAR", {"((A B) C)"}, "(B)"},
      {CDAR, "CDAR", {"(A B)"}, "NIL"},
      {CDDR, "CDDR", {"(A B C)"}, "(C)"},
      {FIRST, "FIRST", {"(A B C)"}, "A"},
      {SECOND, "SECOND", {"(A B C)"}, "B"},
      {THIRD, "THIRD", {"(A B C)"}, "C"},
      {THIRD, "THIRD", {"(A B . C)"}, "C"},
      {REST, "REST", {"(A B C)"}, "(B C)"},
      {ARGLIST, "ARGLIST", {"(SUM X Y)"}, "(X Y)"},
      {ARG1, "ARG1", {"(SUM X Y Z W)"}, "X"},
      {ARG2, "ARG2", {"(SUM X Y Z W)"}, "Y"},
      {ARG3, "ARG3", {"(SUM X Y Z W)"}, "Z"},
      {ARG4, "ARG4", {"(SUM X Y Z W)"}, "W"},
      {ARG4, "ARG4", {"(SUM X)"}, "NIL"},
      {ARG1, "ARG1", {"X"}, "NIL"},
      {LENGTH, "LENGTH", {"(A B C)"}, "3"},
      {LENGTH, "LENGTH", {"(A B . C)"}, "2"},
      {LENGTH, "LENGTH", {"NIL"}, "0"},
      {LENGTH, "LENGTH", {"7"}, "0"},
      {NTH, "NTH", {"(A B C)", "2"}, "(B C)"},
      {NTH, "NTH", {"(A B C)", "1"}, "(A B C)"},
      {NTH, "NTH", {"(A B C)", "3"}, "(C)"},
      {NTH, "NTH", {"(A B C)", "4"}, "NIL"},
      {NTH, "NTH", {"(A B C)", "9"}, "NIL"},
      {NTH, "NTH", {"(A B . C)", "3"}, "C"},
      {NTH, "NTH", {"(A B . C)", "0"}, "C"},
      {NTH, "NTH", {"(A B C)", "-2"}, "NIL"},
      {NTH, "NTH", {"X", "2"}, "X"},
      {NTH, "NTH", {"(A B . C)", "Z"}, "C"},  // read as the small integer 90 - 4096
  });
  // Taking fields of atoms is ordinary use here and records no error.
  EXPECT_TRUE(LispErrors.empty());
}

TEST_F(Pairs, ConsKeepsItsArgumentsAcrossACollection) {
  // Use up the free chain with unreachable pairs: the next CONS collects.
  while (PairSpace.cdr[PairSpace.first_free] != NIL) allocate_pair(NIL, NIL);
  int runs = CollectorRunCount.reclaim;
  push_datum("(A B)");
  push_datum("(C D)");
  CONS();
  EXPECT_EQ(CollectorRunCount.reclaim, runs + 1);
  // The second argument is itself a list, so the new pair prints as a list with (A B) as its first
  // element.
  EXPECT_EQ(printed_form(slot_value(StackTop)), "((A B) C D)");
}

// Both functions change the pair in place and answer that same pair, which is why the second call
// can work directly on what the first one left.
TEST_F(Pairs, ReplacingFieldsOfAPair) {
  push_datum("(A B)");
  LPUSH(id::ch('Z'));
  RPLACA();
  EXPECT_EQ(printed_form(slot_value(StackTop)), "(Z B)");
  LPUSH(small_int(5));
  RPLACD();
  EXPECT_EQ(printed_form(slot_value(StackTop)), "(Z . 5)");
  // Starting from an empty stack, each call has consumed its new value and left only the pair.
  EXPECT_EQ(StackTop, 1);
  EXPECT_TRUE(LispErrors.empty());
}

// The recorded error names the first argument, and that argument is also the answer; the
// replacement value is dropped.
TEST_F(Pairs, ReplacingFieldsOfAnAtomIsAnErrorThatLeavesTheAtom) {
  EXPECT_EQ(call(RPLACA, {"7", "X"}), "7");
  EXPECT_EQ(call(RPLACD, {"A", "X"}), "A");
  const std::vector<RecordedLispError> expected = {{"not pair for RPLACA", "7"}, {"not pair for RPLACD", "A"}};
  EXPECT_EQ(LispErrors, expected);
}

TEST_F(Pairs, CarRunsTheStackCheck) {
  // A depth equal to the limit is still accepted. CAR replaces its argument, so the depth stays
  // the same afterwards.
  PUSHNIL(StackCheckLimit);
  CAR();
  EXPECT_EQ(StackTop, StackCheckLimit);
  // One element more puts the stack past the limit, and the next CAR reports the error and
  // restarts instead of returning.
  LPUSH(NIL);
  EXPECT_TRUE(ends_in_restart([] { CAR(); }));
  EXPECT_EQ(ReportedErrors, std::vector<int>{176});
}

TEST_F(Pairs, LengthOfALongListIsABigInteger) {
  LPUSH(NIL);
  for (int i = 0; i < 5000; ++i) {
    LPUSH(small_int(i % 100));
    // CONS takes the car from below the top and the cdr from the top. The new element was pushed
    // above the list, so the two must change places first.
    SWAP();
    CONS();
  }
  LENGTH();
  EXPECT_EQ(printed_form(slot_value(StackTop)), "5000");
  // 5000 is above 4095, the largest small integer. The printed form looks the same for both kinds,
  // so the kind is checked separately.
  EXPECT_TRUE(is_big_int(slot_value(StackTop)));
}

// A builtin with no function in its cell would fail only when Lisp code applies it, so the table
// is checked as a whole. A new builtin needs its own entry here to be covered.
TEST_F(Pairs, EveryBuiltinIsBound) {
  const LispValue bound[] = {
      id::CONS,     id::CAR,     id::CDR,      id::CAAR,      id::CADR,     id::CDAR,     id::CDDR,
      id::FIRST,    id::SECOND,  id::THIRD,    id::REST,      id::ARGLIST,  id::ARG1,     id::ARG2,
      id::ARG3,     id::ARG4,    id::RPLACA,   id::RPLACD,    id::LENGTH,   id::NTH,      id::ATOM,
      id::EMPTYP,   id::PAIRP,   id::IDP,      id::TEXTP,     id::NULL_,    id::NOT,      id::NONNULL,
      id::EQ,       id::NEQ,     id::EQN,      id::EQUAL,     id::ONELEFTP, id::IDORDERP, id::NUMBERP,
      id::INTEGERP, id::ZEROP,   id::MINUSP,   id::PLUSP,     id::ONEP,     id::LESSP,    id::GREATERP,
      id::REVX,     id::REVERSE, id::APPEND,   id::MEMQ,      id::MEMBER,   id::ASSOC,    id::ATSOC,
      id::RASSOC,   id::DELATQ,  id::DELETE,   id::SUBST,     id::MAPCAR,   id::MAPC,     id::MAPN,
      id::MAP2,     id::FACT,    id::SET,      id::PLIST,     id::SETPLIST, id::GET,      id::PUT,
      id::REMPROP,  id::OBLIST,  id::ASCII,    id::CHRVAL,    id::PLUS,     id::MINUS,    id::DIFFERENCE,
      id::TIMES,    id::DIVIDE,  id::QUOTIENT, id::REMAINDER, id::PLUS1,    id::SUB1,     id::IABS,
      id::IPWR,
  };
  // This shows only that some function is bound; the identifier's name in the message tells which
  // cell is empty.
  for (LispValue identifier : bound)
    EXPECT_NE(function_cell(identifier), nullptr) << identifier_name(identifier);
  // NULL is a macro in C++, hence the underscore in both names. These comparisons also pin down
  // which native the cell holds.
  EXPECT_EQ(function_cell(id::NULL_), &NULL_);
  EXPECT_EQ(function_cell(id::CAR), &CAR);
}

}  // namespace
