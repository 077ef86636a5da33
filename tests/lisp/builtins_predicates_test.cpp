// The predicates and the comparison notions EQ, EQN and EQUAL.
#include <string>

#include "builtins_support.h"
#include "lisp/builtins.h"
#include "lisp/equality.h"
#include "lisp/identifiers.h"

namespace {

using Predicates = LispTest;

// Truth is the identifier YES and falsehood is NIL. NIL itself is an atom and an identifier but
// not a pair. ONELEFTP wants a pair whose cdr is NIL, so both NIL and (A . B) fail. ZEROP accepts
// the float 0.0, whereas ONEP does not accept 1.0.
TEST_F(Predicates, KindsOfValues) {
  expect_cases({
      {ATOM, "ATOM", {"A"}, "YES"},
      {ATOM, "ATOM", {"(A)"}, "NIL"},
      {ATOM, "ATOM", {"NIL"}, "YES"},
      {EMPTYP, "EMPTYP", {"5"}, "YES"},
      {EMPTYP, "EMPTYP", {"(5)"}, "NIL"},
      {PAIRP, "PAIRP", {"(A . B)"}, "YES"},
      {PAIRP, "PAIRP", {"NIL"}, "NIL"},
      {IDP, "IDP", {"NIL"}, "YES"},
      {IDP, "IDP", {"ABC"}, "YES"},
      {IDP, "IDP", {"12"}, "NIL"},
      {IDP, "IDP", {"\"ABC\""}, "NIL"},
      {TEXTP, "TEXTP", {"\"ABC\""}, "YES"},
      {TEXTP, "TEXTP", {"ABC"}, "NIL"},
      {NULL_, "NULL", {"NIL"}, "YES"},
      {NULL_, "NULL", {"0"}, "NIL"},
      {NOT, "NOT", {"NIL"}, "YES"},
      {NOT, "NOT", {"(NIL)"}, "NIL"},
      {NONNULL, "NONNULL", {"NIL"}, "NIL"},
      {NONNULL, "NONNULL", {"X"}, "YES"},
      {ONELEFTP, "ONELEFTP", {"(A)"}, "YES"},
      {ONELEFTP, "ONELEFTP", {"(A B)"}, "NIL"},
      {ONELEFTP, "ONELEFTP", {"NIL"}, "NIL"},
      {ONELEFTP, "ONELEFTP", {"(A . B)"}, "NIL"},
      {NUMBERP, "NUMBERP", {"12"}, "YES"},
      {NUMBERP, "NUMBERP", {"123456789"}, "YES"},
      {NUMBERP, "NUMBERP", {"1.5"}, "YES"},
      {NUMBERP, "NUMBERP", {"A"}, "NIL"},
      {INTEGERP, "INTEGERP", {"3"}, "YES"},
      {INTEGERP, "INTEGERP", {"123456789"}, "YES"},
      {INTEGERP, "INTEGERP", {"1.5"}, "NIL"},
      {ZEROP, "ZEROP", {"0"}, "YES"},
      {ZEROP, "ZEROP", {"0.0"}, "YES"},
      {ZEROP, "ZEROP", {"1"}, "NIL"},
      {ZEROP, "ZEROP", {"A"}, "NIL"},
      {ZEROP, "ZEROP", {"10000"}, "NIL"},
      {ONEP, "ONEP", {"1"}, "YES"},
      {ONEP, "ONEP", {"1.0"}, "NIL"},
      {ONEP, "ONEP", {"2"}, "NIL"},
  });
  // ZEROP of the identifier A is plain NIL with no error, unlike MINUSP, which reports a
  // non-number.
  EXPECT_TRUE(LispErrors.empty());
}

// Each argument is read on its own, so two readings of (A) are different pairs and fail EQ and
// EQN, while identifiers and small integers are the same value each time. EQUAL compares pairs
// field by field and big integers by value, but numbers of different kinds, such as 5 and 5.0,
// stay different.
TEST_F(Predicates, IdentityAndEquality) {
  expect_cases({
      {EQ, "EQ", {"A", "A"}, "YES"},
      {EQ, "EQ", {"A", "B"}, "NIL"},
      {EQ, "EQ", {"12", "12"}, "YES"},
      {EQ, "EQ", {"(A)", "(A)"}, "NIL"},
      {NEQ, "NEQ", {"A", "B"}, "YES"},
      {NEQ, "NEQ", {"4095", "4095"}, "NIL"},
      {EQN, "EQN", {"12", "12"}, "YES"},
      {EQN, "EQN", {"(A)", "(A)"}, "NIL"},
      {EQUAL, "EQUAL", {"(A (B 1) . C)", "(A (B 1) . C)"}, "YES"},
      {EQUAL, "EQUAL", {"(A (B 1) . C)", "(A (B 2) . C)"}, "NIL"},
      {EQUAL, "EQUAL", {"(A B)", "(A B . C)"}, "NIL"},
      {EQUAL, "EQUAL", {"(10000 (20000))", "(10000 (20000))"}, "YES"},
      {EQUAL, "EQUAL", {"5", "5.0"}, "NIL"},
      {EQUAL, "EQUAL", {"A", "\"A\""}, "NIL"},
  });
}

TEST_F(Predicates, TextsBigIntegersAndFloatsMadeSeparately) {
  // The expected answers when the same text is read twice and the two results are compared.
  struct Rule {
    const char* text;
    const char* eq;
    const char* eqn;
    const char* equal;
  };
  // Being EQUAL does not mean printing alike: texts and floats match only when they are the same
  // object. Big integers match by value under EQN and EQUAL, and 4095 is still small enough to be
  // EQ.
  const Rule rules[] = {
      {"\"ABC\"", "NIL", "NIL", "NIL"}, {"5000", "NIL", "YES", "YES"}, {"123456789", "NIL", "YES", "YES"},
      {"2.5", "NIL", "NIL", "NIL"},     {"4095", "YES", "YES", "YES"},
  };
  for (const Rule& r : rules) {
    EXPECT_EQ(call(EQ, {r.text, r.text}), r.eq) << r.text;
    EXPECT_EQ(call(EQN, {r.text, r.text}), r.eqn) << r.text;
    EXPECT_EQ(call(EQUAL, {r.text, r.text}), r.equal) << r.text;
  }
  // The same text or number object is EQ to itself.
  push_datum("\"ABC\"");
  // DUP copies the reference and not the object, so both operands are the same text.
  DUP();
  EQ();
  EXPECT_EQ(LPOP(), id::YES);
  // Big integers of different value, sign or length are not EQN.
  EXPECT_EQ(call(EQN, {"5000", "5001"}), "NIL");
  push_datum("5000");
  push_datum("5000");
  // Only the upper number is negated, which leaves 5000 and -5000: same magnitude, different sign.
  MINUS();
  EQN();
  EXPECT_EQ(LPOP(), NIL);
  EXPECT_EQ(call(EQN, {"5000", "500000"}), "NIL");
}

TEST_F(Predicates, EqualWalksLongListsWithoutRecursing) {
  // Builds two separate lists of equal content, each running from 1999 down to 0. All the elements
  // are small integers, so they match directly.
  for (int copy = 0; copy < 2; ++copy) {
    LPUSH(NIL);
    for (int i = 0; i < 2000; ++i) {
      LPUSH(small_int(i));
      SWAP();
      CONS();
    }
  }
  EXPECT_TRUE(lisp_equal(element(0), element(1)));
  // The lists now differ in their first element alone, -1 against 1999, and share no pairs, so the
  // other list is unaffected.
  car_of(element(0)) = small_int(-1);
  EXPECT_FALSE(lisp_equal(element(0), element(1)));
}

// The nesting lies in the car fields, so following the cdr chain does not shorten the work and the
// comparison has to go down 2500 levels.
TEST_F(Predicates, EqualRecursesOnDeeplyNestedCars) {
  for (int copy = 0; copy < 2; ++copy) {
    LPUSH(id::ch('A'));
    for (int i = 0; i < 2500; ++i) LIST1();
  }
  EXPECT_TRUE(lisp_equal(element(0), element(1)));
  // The same operands go through the native as well, which takes both off the stack and leaves its
  // answer.
  EQUAL();
  EXPECT_EQ(LPOP(), id::YES);
}

// The order is "not after": equal names answer YES, and a name sorts before any longer name it
// begins.
TEST_F(Predicates, IdentifierOrder) {
  expect_cases({
      {IDORDERP, "IDORDERP", {"ABC", "ABD"}, "YES"},
      {IDORDERP, "IDORDERP", {"B", "A"}, "NIL"},
      {IDORDERP, "IDORDERP", {"A", "A"}, "YES"},
      {IDORDERP, "IDORDERP", {"AB", "A"}, "NIL"},
      {IDORDERP, "IDORDERP", {"A", "AB"}, "YES"},
      {IDORDERP, "IDORDERP", {"NIL", "A"}, "NIL"},
  });
  // Bytes compare as unsigned values: code 200 sorts after Z.
  LPUSH(id::ch(200));
  // Z has code 90. Read as a signed char, 200 would be -56 and sort before it, turning the answer
  // into YES.
  LPUSH(id::ch('Z'));
  IDORDERP();
  EXPECT_EQ(LPOP(), NIL);
  EXPECT_TRUE(LispErrors.empty());
}

// The message carries the second argument even when the first is the one of the wrong type, as
// with (A) and B. The answer is NIL, not one of the arguments.
TEST_F(Predicates, IdentifierOrderOfOtherValuesIsAnError) {
  EXPECT_EQ(call(IDORDERP, {"A", "5"}), "NIL");
  EXPECT_EQ(call(IDORDERP, {"(A)", "B"}), "NIL");
  const std::vector<RecordedLispError> expected = {{"bad type for IDORDERP", "5"}, {"bad type for IDORDERP", "B"}};
  EXPECT_EQ(LispErrors, expected);
}

// The pairs are chosen at boundaries: 4095 and 4096 lie on either side of the small integer limit,
// 65535 and 65536 on either side of 16 bits. Integers and floats are compared by value, so 1.5 is
// less than 2.
TEST_F(Predicates, NumericOrderAcrossKinds) {
  expect_cases({
      {LESSP, "LESSP", {"1", "2"}, "YES"},
      {LESSP, "LESSP", {"2", "1"}, "NIL"},
      {LESSP, "LESSP", {"2", "2"}, "NIL"},
      {LESSP, "LESSP", {"4095", "4096"}, "YES"},
      {LESSP, "LESSP", {"100000", "4095"}, "NIL"},
      {LESSP, "LESSP", {"100000", "100001"}, "YES"},
      {LESSP, "LESSP", {"65536", "65535"}, "NIL"},
      {LESSP, "LESSP", {"1.5", "2"}, "YES"},
      {LESSP, "LESSP", {"2", "1.5"}, "NIL"},
      {LESSP, "LESSP", {"100000", "1.0"}, "NIL"},
      {GREATERP, "GREATERP", {"2", "1"}, "YES"},
      {GREATERP, "GREATERP", {"1", "2"}, "NIL"},
      {GREATERP, "GREATERP", {"100001", "100000"}, "YES"},
      {PLUSP, "PLUSP", {"5"}, "YES"},
      {PLUSP, "PLUSP", {"0"}, "NIL"},
      {PLUSP, "PLUSP", {"0.5"}, "YES"},
      {PLUSP, "PLUSP", {"70000"}, "YES"},
      {MINUSP, "MINUSP", {"0"}, "NIL"},
      {MINUSP, "MINUSP", {"5"}, "NIL"},
      {MINUSP, "MINUSP", {"70000"}, "NIL"},
  });
  // Negative numbers, built by MINUS since "-" reads as an identifier.
  struct Negative {
    const char* magnitude;
    const char* minusp;
    const char* lessp_zero;
  };
  // One small integer, one big integer and one float.
  for (const Negative n :
       {Negative{"5", "YES", "YES"}, Negative{"70000", "YES", "YES"}, Negative{"0.5", "YES", "YES"}}) {
    push_datum(n.magnitude);
    MINUS();
    // MINUSP consumes its argument, so the copy underneath is kept for LESSP.
    DUP();
    MINUSP();
    EXPECT_EQ(printed_form(LPOP()), n.minusp) << n.magnitude;
    LPUSH(small_int(0));
    LESSP();
    EXPECT_EQ(printed_form(LPOP()), n.lessp_zero) << n.magnitude;
  }
  // -70000 < -5 < 0, and -70000 < 4095.
  push_datum("70000");
  MINUS();
  LPUSH(small_int(-5));
  // The lower element is the first operand, so this asks whether -70000 is less than -5: a big
  // negative integer against a small one.
  LESSP();
  EXPECT_EQ(LPOP(), id::YES);
  EXPECT_TRUE(LispErrors.empty());
}

TEST_F(Predicates, NumericPredicatesOfNonNumbers) {
  // LESSP names its second argument and leaves its first; GREATERP and
  // PLUSP are LESSP with the arguments turned around.
  EXPECT_EQ(call(LESSP, {"A", "2"}), "A");
  EXPECT_EQ(call(LESSP, {"2", "B"}), "2");
  EXPECT_EQ(call(GREATERP, {"A", "2"}), "2");
  EXPECT_EQ(call(PLUSP, {"X"}), "0");
  EXPECT_EQ(call(MINUSP, {"Y"}), "Y");
  // GREATERP of A and 2 runs as LESSP of 2 and A, so it names A and leaves 2. PLUSP of X runs as
  // LESSP of 0 and X, so it names X and leaves 0. MINUSP has its own message and leaves its
  // argument. The leading space belongs to the text compared.
  const std::vector<RecordedLispError> expected = {
      {" non-numeric argument for LESSP/GREATERP", "2"}, {" non-numeric argument for LESSP/GREATERP", "B"},
      {" non-numeric argument for LESSP/GREATERP", "A"}, {" non-numeric argument for LESSP/GREATERP", "X"},
      {" non-numeric argument for MINUSP", "Y"},
  };
  EXPECT_EQ(LispErrors, expected);
}

}  // namespace
