// The list functions: reversal, appending, searches, copies, the mapping
// functions and FACT, and the safety of copies across a collection.
#include <string>
#include <vector>

#include "builtins_support.h"
#include "lisp/builtins.h"
#include "lisp/identifiers.h"

namespace {

using Lists = LispTest;

// Allocates unreachable pairs until only `left` pairs can be handed out
// before the next collection.
void leave_free_pairs(int left) {
  // The free chain runs through the cdr fields and ends in NIL. Its last pair is not counted,
  // because allocate_pair collects rather than hand that one out.
  int free = 0;
  for (unsigned p = PairSpace.first_free; PairSpace.cdr[p] != NIL; p = payload_of(PairSpace.cdr[p])) ++free;
  // Nothing refers to these pairs, so the next collection recovers them. If the chain is already
  // at or below `left`, the loop does nothing.
  for (int i = 0; i < free - left; ++i) allocate_pair(NIL, NIL);
}

// REVX moves the elements of its first list one by one onto the second: (C), (A C), (B A C). An
// atom other than NIL at the end of that list counts as one more element, so (A B . C) reverses to
// (C B A) and a lone 7 to (7). APPEND treats its first argument the same way, but an atom as
// second argument simply becomes the tail.
TEST_F(Lists, ReversingAndAppending) {
  expect_cases({
      {REVX, "REVX", {"(A B)", "(C)"}, "(B A C)"},
      {REVX, "REVX", {"(A B . C)", "(D)"}, "(C B A D)"},
      {REVX, "REVX", {"NIL", "(D)"}, "(D)"},
      {REVERSE, "REVERSE", {"(A B . C)"}, "(C B A)"},
      {REVERSE, "REVERSE", {"(A (B C) D)"}, "(D (B C) A)"},
      {REVERSE, "REVERSE", {"NIL"}, "NIL"},
      {REVERSE, "REVERSE", {"7"}, "(7)"},
      {APPEND, "APPEND", {"(A B)", "(C)"}, "(A B C)"},
      {APPEND, "APPEND", {"(A . B)", "(C)"}, "(A B C)"},
      {APPEND, "APPEND", {"NIL", "(C)"}, "(C)"},
      {APPEND, "APPEND", {"(A)", "NIL"}, "(A)"},
      {APPEND, "APPEND", {"(A)", "B"}, "(A . B)"},
  });
}

TEST_F(Lists, AppendCopiesTheFirstListAndSharesTheSecond) {
  push_datum("(A B)");
  push_datum("(C D)");
  // PICK(1) pushes the element just below the top again, so a b becomes a b a and then a b a b.
  // APPEND consumes the upper pair of arguments and the originals stay for comparison.
  PICK(1);
  PICK(1);
  APPEND();
  // a b result
  LispValue result = element(0);
  // These two checks compare handles, not structure: past the copies of A and B the result must be
  // the very same pair as the second argument.
  EXPECT_EQ(cdr_of(cdr_of(result)), element(1));
  EXPECT_NE(result, element(2));
  EXPECT_EQ(printed_form(element(2)), "(A B)");
}

// MEMQ, ATSOC compare with EQ, while MEMBER, ASSOC and RASSOC also match equal lists and big
// integers that were read separately. Elements that are not pairs are skipped by ASSOC and ATSOC
// but end the search of RASSOC. A failed MEMQ answers the atom that ends the list, here B, where
// MEMBER answers NIL.
TEST_F(Lists, Searches) {
  expect_cases({
      {MEMQ, "MEMQ", {"Z", "(A . B)"}, "B"},
      {MEMQ, "MEMQ", {"B", "(A B C)"}, "(B C)"},
      {MEMQ, "MEMQ", {"Z", "(A B)"}, "NIL"},
      {MEMQ, "MEMQ", {"(A)", "(X (A))"}, "NIL"},
      {MEMBER, "MEMBER", {"(A)", "(X (A) Y)"}, "((A) Y)"},
      {MEMBER, "MEMBER", {"B", "(A . B)"}, "B"},
      {MEMBER, "MEMBER", {"Z", "(A . B)"}, "NIL"},
      {MEMBER, "MEMBER", {"Z", "NIL"}, "NIL"},
      {MEMBER, "MEMBER", {"10000", "(1 10000 2)"}, "(10000 2)"},
      {ASSOC, "ASSOC", {"(A)", "((X . 1) ((A) . 2))"}, "((A) . 2)"},
      {ASSOC, "ASSOC", {"A", "(X (A . 1))"}, "(A . 1)"},
      {ASSOC, "ASSOC", {"Z", "((A . 1))"}, "NIL"},
      {ASSOC, "ASSOC", {"10000", "((10000 . 1))"}, "(10000 . 1)"},
      {ATSOC, "ATSOC", {"A", "((B . 1) X (A . 2))"}, "(A . 2)"},
      {ATSOC, "ATSOC", {"10000", "((10000 . 1))"}, "NIL"},
      {ATSOC, "ATSOC", {"(A)", "(((A) . 1))"}, "NIL"},
      {RASSOC, "RASSOC", {"2", "((A . 1) (B . 2))"}, "(B . 2)"},
      {RASSOC, "RASSOC", {"(1)", "((A 1))"}, "(A 1)"},
      {RASSOC, "RASSOC", {"2", "((A . 1) X (B . 2))"}, "NIL"},
      {RASSOC, "RASSOC", {"3", "((A . 1) (B . 2))"}, "NIL"},
  });
}

// DELATQ drops only the first entry whose car matches and keeps atoms, while DELETE drops every
// equal element. SUBST takes the new value, the old value and the tree, and tests each tail as
// well as each element: (B C) is found as the cdr of (A B C), and replacing NIL changes the end of
// the list.
TEST_F(Lists, CopiesWithoutSomeElements) {
  expect_cases({
      {DELATQ, "DELATQ", {"A", "((A . 1) (B . 2) (A . 3))"}, "((B . 2) (A . 3))"},
      {DELATQ, "DELATQ", {"B", "((A . 1) (B . 2) (A . 3))"}, "((A . 1) (A . 3))"},
      {DELATQ, "DELATQ", {"A", "(A X (A . 1))"}, "(A X)"},
      {DELATQ, "DELATQ", {"Z", "((A . 1) . T)"}, "((A . 1) . T)"},
      {DELATQ, "DELATQ", {"A", "Q"}, "Q"},
      {DELATQ, "DELATQ", {"A", "NIL"}, "NIL"},
      {DELETE, "DELETE", {"1", "(1 2 1)"}, "(2)"},
      {DELETE, "DELETE", {"(A)", "((A) B (A))"}, "(B)"},
      {DELETE, "DELETE", {"A", "(A B . C)"}, "(B . C)"},
      {DELETE, "DELETE", {"A", "NIL"}, "NIL"},
      {SUBST, "SUBST", {"X", "A", "(A B (A . A))"}, "(X B (X . X))"},
      {SUBST, "SUBST", {"X", "(B C)", "(A B C)"}, "(A . X)"},
      {SUBST, "SUBST", {"X", "(B)", "((B) (C (B)))"}, "(X (C X))"},
      {SUBST, "SUBST", {"0", "10000", "(SUM 10000 (PROD 10000 Y))"}, "(SUM 0 (PROD 0 Y))"},
      {SUBST, "SUBST", {"X", "A", "A"}, "X"},
      {SUBST, "SUBST", {"X", "A", "B"}, "B"},
      {SUBST, "SUBST", {"X", "NIL", "(A B)"}, "(A B . X)"},
  });
}

TEST_F(Lists, SubstIntoNestedCars) {
  // ((((A B) B) B) ...) nested 100 deep, every B replaced.
  LPUSH(id::ch('A'));
  // Each round wraps the tree so far as (tree B), which puts all the depth into the car fields.
  for (int i = 0; i < 100; ++i) {
    LPUSH(id::ch('B'));
    LIST2();
  }
  LPUSH(id::ch('C'));
  LPUSH(id::ch('B'));
  // The stack now holds tree, C, B, tree, so C is the new value and B the old one.
  PICK(2);
  SUBST();
  int depth = 0;
  LispValue tree = element(0);
  // Every level must have kept its shape, with (C) behind the car. The walk ends at the atom in
  // the middle.
  for (; is_pair(tree); tree = car_of(tree), ++depth) {
    ASSERT_EQ(printed_form(cdr_of(tree)), "(C)") << depth;
  }
  EXPECT_EQ(tree, id::ch('A'));
  EXPECT_EQ(depth, 100);
}

// Only the pairs in front of the removed entry are new. The rest belongs to both lists, so a later
// RPLACA or RPLACD in it shows through either one.
TEST_F(Lists, DelatqSharesThePartAfterTheRemovedEntry) {
  push_datum("((B . 1) (A . 2) (C . 3))");
  LPUSH(id::ch('A'));
  PICK(1);
  DELATQ();
  EXPECT_EQ(printed_form(element(0)), "((B . 1) (C . 3))");
  EXPECT_EQ(cdr_of(element(0)), cdr_of(cdr_of(element(1))));
  EXPECT_NE(element(0), element(1));
}

// A native of one argument that records it and answers (x . x).
std::vector<std::string> Visited;
void record_and_pair() {
  Visited.push_back(printed_form(element(0)));
  // CONS consumes both copies, so one result replaces one argument and the stack depth is
  // unchanged, as the mapping functions expect of a native.
  DUP();
  CONS();
}

// MAPCAR keeps an atom at the end of the list as the tail of its result and MAP2 drops it. MAPN
// combines from the right: DIFFERENCE over (1 2 3) is 1 - (2 - 3) = 2, not (1 - 2) - 3 = -4. MAP2
// passes its third argument unchanged as the second operand for each element.
TEST_F(Lists, Mapping) {
  LispValue record = intern_name("RECORD");
  function_cell(record) = record_and_pair;
  expect_cases({
      {MAPCAR, "MAPCAR", {"CAR", "((A) (B) (C))"}, "(A B C)"},
      {MAPCAR, "MAPCAR", {"CAR", "((A) (B) . C)"}, "(A B . C)"},
      {MAPCAR, "MAPCAR", {"PLUS1", "(1 4095 2.5)"}, "(2 4096 3.500000)"},
      {MAPCAR, "MAPCAR", {"CAR", "NIL"}, "NIL"},
      {MAPC, "MAPC", {"RECORD", "(P Q . R)"}, "R"},
      {MAPN, "MAPN", {"PLUS", "(1 2 3)"}, "6"},
      {MAPN, "MAPN", {"DIFFERENCE", "(1 2 3)"}, "2"},
      {MAPN, "MAPN", {"CONS", "(A B C)"}, "(A B . C)"},
      {MAPN, "MAPN", {"CONS", "(A)"}, "A"},
      {MAP2, "MAP2", {"CONS", "(A B)", "X"}, "((A . X) (B . X))"},
      {MAP2, "MAP2", {"CONS", "NIL", "X"}, "NIL"},
      {MAP2, "MAP2", {"CONS", "(A . B)", "X"}, "((A . X))"},
  });
  // The atom R ends the list: MAPC answers it without applying the function to it.
  EXPECT_EQ(Visited, (std::vector<std::string>{"P", "Q"}));
  EXPECT_TRUE(LispErrors.empty());
}

TEST_F(Lists, MappingAFunctionWithoutANative) {
  EXPECT_EQ(call(MAPCAR, {"FOO", "(1 2)"}), "(NIL NIL)");
  // One entry per element: the error does not stop the mapping, and each failed call contributes
  // NIL to the result.
  const std::vector<RecordedLispError> expected = {{"undefined function for APPLY", "FOO"},
                                              {"undefined function for APPLY", "FOO"}};
  EXPECT_EQ(LispErrors, expected);
}

// A one-element list is where MAPN stops, answering that element. NIL has no last element, so only
// the stack check ends the descent.
TEST_F(Lists, MapnOfNilOverflowsTheValueStack) {
  LPUSH(id::PLUS);
  LPUSH(NIL);
  EXPECT_TRUE(ends_in_restart([] { MAPN(); }));
  EXPECT_EQ(ReportedErrors, std::vector<int>{176});
}

// 7! = 5040 is already above 4095, the largest small integer. 20! still fits in 64 bits and 30!
// does not, so the last case needs longer arithmetic.
TEST_F(Lists, Factorial) {
  expect_cases({
      {FACT, "FACT", {"10"}, "3628800"},
      {FACT, "FACT", {"0"}, "1"},
      {FACT, "FACT", {"1"}, "1"},
      {FACT, "FACT", {"2"}, "2"},
      {FACT, "FACT", {"7"}, "5040"},
      {FACT, "FACT", {"20"}, "2432902008176640000"},
      {FACT, "FACT", {"30"}, "265252859812191058636308480000000"},
  });
  push_datum("10");
  FACT();
  EXPECT_TRUE(is_big_int(element(0)));
}

TEST_F(Lists, CopiesSurviveACollectionHalfWay) {
  // Each copy needs more pairs than are left, so RECLAIM runs in the middle
  // of it; the parts already built must survive.
  const char* list = "(A B C D E F G H I J K L M N O P Q R S T)";
  // Each case has to build more than the five pairs left free. The DELATQ case therefore removes
  // the last entry: the seven before it are copied, whereas a match at the front would share the
  // rest.
  const NativeCase copies[] = {
      {REVERSE, "REVERSE", {list}, "(T S R Q P O N M L K J I H G F E D C B A)"},
      {APPEND, "APPEND", {list, "(Z)"}, "(A B C D E F G H I J K L M N O P Q R S T Z)"},
      {DELETE, "DELETE", {"C", list}, "(A B D E F G H I J K L M N O P Q R S T)"},
      {DELATQ,
       "DELATQ",
       {"Z", "((A . 1) (B . 2) (C . 3) (D . 4) (E . 5) (F . 6) (G . 7) (Z . 8))"},
       "((A . 1) (B . 2) (C . 3) (D . 4) (E . 5) (F . 6) (G . 7))"},
      {SUBST,
       "SUBST",
       {"(X)", "B", "((A B) (B A) (A (B B)) B A B A B A)"},
       "((A (X)) ((X) A) (A ((X) (X))) (X) A (X) A (X) A)"},
      {MAPCAR,
       "MAPCAR",
       {"LIST1_TEST", list},
       "((A) (B) (C) (D) (E) (F) (G) (H) (I) (J) (K) (L) (M) (N) (O) (P) (Q) (R) (S) (T))"},
      {MAP2,
       "MAP2",
       {"CONS", "(A B C D E F G H I J)", "Y"},
       "((A . Y) (B . Y) (C . Y) (D . Y) (E . Y) (F . Y) (G . Y) (H . Y) (I . Y) (J . Y))"},
  };
  function_cell(intern_name("LIST1_TEST")) = [] {
    LPUSH(NIL);
    CONS();
  };
  for (const NativeCase& c : copies) {
    int depth = StackTop;
    for (const char* a : c.arguments) push_datum(a);
    // This has to follow the arguments, since reading them takes pairs from the same chain.
    leave_free_pairs(5);
    int runs = CollectorRunCount.reclaim;
    c.native();
    // Exactly one more run shows that the collection did happen inside the native; without it the
    // result check would prove nothing about survival.
    EXPECT_EQ(CollectorRunCount.reclaim, runs + 1) << c.name;
    EXPECT_EQ(printed_form(element(0)), c.result) << c.name;
    // Dropping arguments and result makes their pairs collectable before the next case.
    StackTop = depth;
  }
}

}  // namespace
