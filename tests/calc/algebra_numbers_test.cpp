// The number commands: MOD, TRUNCATE, VALUE, RANDOM, FCTORIAL, COMBINE and
// PERMUTE.
#include <gtest/gtest.h>

#include <set>

#include "calc/algebra.h"
#include "calc/algebra_fixture.h"
#include "calc/calc_screen.h"
#include "lisp/machine_flags.h"

namespace {

// Checks the number commands by the value they give and the error they report. Most go through
// command() and are compared with the returned datum, but COMBINE and PERMUTE return NIL on
// success and leave their value in DISPLAY, so the tests for them read it there. RANDOM depends on
// two globals, RandomModeText and RandomSequenceCounter, which the fixture sets before each test.
struct NumberCase {
  void (*native)();
  const char* name;
  CommandCase row;
};

// MOD wants a dividend that is not negative and a divisor above zero. INT cuts toward zero, so
// -2.7 gives -2, and refuses 20000000 with 203 while 10000000 still passes. VALUE writes a decimal
// as digits over a power of ten: 1/4 is 25 over 100. For RANDOM, COMBINE and PERMUTE the first
// text is the current expression, and the two numbers follow it.
const NumberCase NumberCases[] = {
    {MOD, "MOD", {{"17", "5"}, "2", 0}},
    {MOD, "MOD", {{"15", "5"}, "0", 0}},
    {MOD, "MOD", {{"17", "2+3"}, "2", 0}},
    {MOD, "MOD", {{"123456789", "1000"}, "789", 0}},
    {MOD, "MOD", {{"x", "5"}, "NIL", 152}},
    {MOD, "MOD", {{"17", "0"}, "NIL", 152}},
    {MOD, "MOD", {{"17", "-5"}, "NIL", 152}},
    {MOD, "MOD", {{"-17", "5"}, "NIL", 152}},
    {INT, "INT", {{"-2.7"}, "-2", 0}},
    {INT, "INT", {{"2.7"}, "2", 0}},
    {INT, "INT", {{"7/2"}, "3", 0}},
    {INT, "INT", {{"#"}, "3", 0}},
    {INT, "INT", {{"42"}, "42", 0}},
    {INT, "INT", {{"4095"}, "4095", 0}},
    {INT, "INT", {{"-123456"}, "-123456", 0}},
    {INT, "INT", {{"10000000"}, "10000000", 0}},
    {INT, "INT", {{"20000000"}, "NIL", 203}},
    {INT, "INT", {{"20000000.5"}, "NIL", 203}},
    {INT, "INT", {{"-20000000.5"}, "NIL", 203}},
    {INT, "INT", {{"x+1"}, "NIL", 140}},
    {INT, "INT", {{"log(-1)"}, "NIL", 216}},
    {VALUE, "VALUE", {{"1/4"}, "(FIXED_POINT (QUOT 25 100))", 0}},
    {VALUE, "VALUE", {{"3/2+1/2"}, "2", 0}},
    {VALUE, "VALUE", {{"-5/2"}, "(NEG (FIXED_POINT (QUOT 25 10)))", 0}},
    {VALUE, "VALUE", {{"x^2"}, "NIL", 140}},
    {VALUE, "VALUE", {{"2+3i"}, "NIL", 199}},
    {VALUE, "VALUE", {{"1/0"}, "NIL", 169}},
    {VALUE, "VALUE", {{"log(-1)"}, "NIL", 216}},
    {RANDOM, "RANDOM", {{"x", "-1", "5"}, "NIL", 187}},
    {RANDOM, "RANDOM", {{"x", "1", "32768"}, "NIL", 187}},
    {RANDOM, "RANDOM", {{"x", "1.5", "3"}, "NIL", 187}},
    {RANDOM, "RANDOM", {{"x", "y", "3"}, "NIL", 187}},
    {FTORIAL, "FTORIAL", {{"0"}, "1", 0}},
    {FTORIAL, "FTORIAL", {{"1"}, "1", 0}},
    {FTORIAL, "FTORIAL", {{"5"}, "120", 0}},
    {FTORIAL, "FTORIAL", {{"20"}, "2432902008176640000", 0}},
    {FTORIAL, "FTORIAL", {{"-1"}, "NIL", 164}},
    {FTORIAL, "FTORIAL", {{"x"}, "NIL", 164}},
    {FTORIAL, "FTORIAL", {{"5/2"}, "NIL", 164}},
    {COMBINE, "COMBINE", {{"x", "5", "6"}, "NIL", 203}},
    {COMBINE, "COMBINE", {{"x", "5", "0"}, "NIL", 203}},
    {PERMUTE, "PERMUTE", {{"x", "x", "2"}, "NIL", 203}},
};

class AlgebraNumbers : public AlgebraTest {
 protected:
  void SetUp() override {
    AlgebraTest::SetUp();
    // A first byte of R selects the repeatable sequence, so X keeps RANDOM off it unless a test
    // asks for it. The counter starts from 0 to make the first repeatable draw known.
    RandomModeText[0] = 'X';
    RandomSequenceCounter = 0;
  }
  void TearDown() override {
    // The mode byte is a global that outlives the test, so it is put back for whatever runs next.
    RandomModeText[0] = 'X';
    AlgebraTest::TearDown();
  }

  // Stores the typed expression as the variable's value.
  static void store(LispValue variable, const char* typed) {
    const int depth = StackTop;
    LispValue value = expression(typed);
    run(set_stored_value, {variable, value});
    // The value now belongs to the variable, so the parsed copy can be dropped from the stack.
    StackTop = depth;
  }
};

TEST_F(AlgebraNumbers, EachCommandGivesItsNumber) {
  for (const NumberCase& c : NumberCases) {
    calc_screen_test::Errors.clear();
    EXPECT_EQ(command(c.native, c.row.typed), c.row.expected) << c.name << " of " << c.row.typed[0] << ", " << c.row.typed[1];
    std::vector<int> expected_errors;
    if (c.row.error != 0) expected_errors.push_back(c.row.error);
    EXPECT_EQ(errors(), expected_errors) << c.name << " of " << c.row.typed[0];
  }
}

TEST_F(AlgebraNumbers, StoredValuesArePutIn) {
  store(id::ch('x'), "17");
  store(id::ch('n'), "5");
  // With x = 17 and n = 5, 17 mod 5 is 2, 17/2 cuts to 8 and 17/4 is 4.25, or 425 over 100.
  EXPECT_EQ(command(MOD, {"x", "n"}), "2");
  EXPECT_EQ(command(INT, {"x/2"}), "8");
  EXPECT_EQ(command(VALUE, {"x/4"}), "(FIXED_POINT (QUOT 425 100))");
  RandomModeText[0] = 'R';
  // Both bounds are n, so 5 is the one possible draw.
  EXPECT_EQ(command(RANDOM, {"0", "n", "n"}), "5");
  EXPECT_TRUE(errors().empty());
}

TEST_F(AlgebraNumbers, RandomNumbersLieBetweenTheBoundsEitherWayRound) {
  std::set<std::string> seen;
  for (int draw = 0; draw < 200; ++draw) {
    // The higher bound comes first here, and both ends, 3 and 6, count as valid draws.
    std::string drawn = command(RANDOM, {"x", "6", "3"});
    ASSERT_TRUE(drawn == "3" || drawn == "4" || drawn == "5" || drawn == "6") << drawn;
    seen.insert(drawn);
  }
  // Guards against a generator that stays on one value, which would pass the range check in the
  // loop.
  EXPECT_GT(seen.size(), 1u);
}

TEST_F(AlgebraNumbers, TheRandomModeByteMakesTheSequenceRepeatable) {
  RandomModeText[0] = 'R';
  std::vector<std::string> drawn;
  for (int draw = 0; draw < 5; ++draw) drawn.push_back(command(RANDOM, {"x", "10", "12"}));
  // The counter steps through the range and wraps: three values from 10 to 12, then 10 again on
  // the fourth draw. Setting it back to 0 restarts the sequence at 10.
  EXPECT_EQ(drawn, (std::vector<std::string>{"10", "11", "12", "10", "11"}));
  RandomSequenceCounter = 0;
  EXPECT_EQ(command(RANDOM, {"x", "10", "12"}), "10");
}

TEST_F(AlgebraNumbers, FactorialDrawsItsFormOutsideTheHistory) {
  display("x+1");
  EXPECT_EQ(command(FTORIAL, {"0"}), "1");
  EXPECT_FALSE(places_of("0!").empty());
  // The 0! is drawn on the screen, yet DISPLAY still holds x+1, so the drawing has not become the
  // current expression.
  EXPECT_EQ(shown(value_cell(id::DISPLAY)), "(SUM x 1)");
}

TEST_F(AlgebraNumbers, FactorialOutsideTheCalculatorOnlyComputes) {
  // Outside the calculator the factorial is still returned, but no form is drawn.
  InCalculator = false;
  EXPECT_EQ(command(FTORIAL, {"4"}), "24");
  EXPECT_TRUE(places_of("4!").empty());
}

TEST_F(AlgebraNumbers, CombineMakesTheValueCurrentAndKeepsTheFormulaOutOfTheHistory) {
  display("x+1");
  // NIL is the success answer here: COMBINE has already made 5!/(2!3!) = 120/12 = 10 current
  // itself.
  EXPECT_EQ(command(COMBINE, {"x+1", "5", "2"}), "NIL");
  EXPECT_EQ(shown(value_cell(id::DISPLAY)), "10");
  // The old expression x+1 moves to HISTORY with 0 right behind it in HISTORY1. Had the factorial
  // formula been displayed the ordinary way, it would sit between them.
  EXPECT_EQ(shown(value_cell(id::HISTORY)), "(SUM x 1)");
  EXPECT_EQ(shown(value_cell(id::HISTORY1)), "0");
  EXPECT_FALSE(places_of("5!").empty());
  EXPECT_FALSE(places_of("2!").empty());
  EXPECT_FALSE(places_of("10").empty());
  EXPECT_TRUE(errors().empty());
}

TEST_F(AlgebraNumbers, CountsOfCombinationsAndPermutations) {
  struct Count {
    void (*native)();
    const char* n;
    const char* r;
    const char* value;
  };
  // Choosing 3 or 7 out of 10 must agree, since 3 + 7 = 10. The row for 30 and 15 has a result
  // that fits 32 bits although 30! does not fit 64.
  const Count counts[] = {
      {COMBINE, "5", "5", "1"},   {COMBINE, "5", "1", "5"},   {COMBINE, "10", "3", "120"},
      {COMBINE, "10", "7", "120"}, {COMBINE, "30", "15", "155117520"},
      {PERMUTE, "5", "2", "20"},  {PERMUTE, "5", "5", "120"}, {PERMUTE, "7", "1", "7"},
  };
  for (const Count& c : counts) {
    EXPECT_EQ(command(c.native, {"0", c.n, c.r}), "NIL");
    EXPECT_EQ(shown(value_cell(id::DISPLAY)), c.value) << c.n << " " << c.r;
  }
}

}  // namespace
