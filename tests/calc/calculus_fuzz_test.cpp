// A bounded fuzz run of the factoring and calculus commands: random forms,
// odd heads included (FTORIAL, DOT, PAREN, MAT, WRITE_FORM, SENTENCE,
// UNDEFINED, FIXED_POINT, nested integrals, huge exponents, texts), made
// current and put through FACTOR, GCF, PFACTOR, FSTEPS, DIF, INT, DEFINT,
// SIMPSON and SIMP with parameters good and bad; and random typed lines.
// Nothing may crash or trip a sanitizer, every line leaves the stack as it
// found it, and the history stays whole. The seed is fixed and the number
// of lines bounded.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "calc/commands_fixture.h"
#include "lisp/builtins.h"
#include "math/form_building.h"

namespace {

class CalculusFuzz : public CommandsTest {};

// Pushes a random form of depth up to `depth`.
void push_random_form(std::mt19937& random, int depth) {
  std::uniform_int_distribution<int> pick(0, depth <= 0 ? 5 : 27);
  const char* const letters = "xxxyzt";
  switch (pick(random)) {
    case 0:
    case 1:
      LPUSH(id::ch(static_cast<unsigned char>(letters[std::uniform_int_distribution<int>(0, 5)(random)])));
      return;
    case 2:
      LPUSH(make_integer(std::uniform_int_distribution<int>(-12, 12)(random)));
      return;
    case 3:
      LPUSH(make_integer(std::uniform_int_distribution<long>(4096, 99999999L)(random)));
      return;
    case 4: {
      const LispValue atoms[] = {id::ch('e'), id::ch('i'), id::ch(16), NIL};
      LPUSH(atoms[std::uniform_int_distribution<int>(0, 3)(random)]);
      return;
    }
    case 5:
      LPUSH(make_text("abc"));
      return;
    case 6:
    case 7:
    case 8:
    case 9:
    case 10: {
      const LispValue heads[] = {id::SUM, id::DIF, id::PROD, id::QUOT, id::PWR};
      LPUSH(heads[std::uniform_int_distribution<int>(0, 4)(random)]);
      push_random_form(random, depth - 1);
      push_random_form(random, depth - 1);
      LIST3();
      return;
    }
    case 11:
      LPUSH(id::NEG);
      push_random_form(random, depth - 1);
      LIST2();
      return;
    case 12:
    case 13: {
      const LispValue names[] = {id::SIN, id::COS, id::TAN, id::COT, id::SEC, id::CSC, id::LN, id::LOG,
                                 id::ARCSIN, id::ARCTAN, id::ARCSEC, id::ABS, id::EXP, id::SIGN, id::ch('f')};
      LPUSH(names[std::uniform_int_distribution<int>(0, 14)(random)]);
      push_random_form(random, depth - 1);
      LIST2();
      forms::wrap_quoted(id::FUNC);
      return;
    }
    case 14: {
      // The markers and the factorial.
      const LispValue heads[] = {id::DOT, id::PAREN, id::FTORIAL, id::FIXED_POINT, id::CYAN};
      LPUSH(heads[std::uniform_int_distribution<int>(0, 4)(random)]);
      push_random_form(random, depth - 1);
      LIST2();
      return;
    }
    case 15:
      forms_test::push_datum("(MAT (QUOTE (2 1 x 3)))");
      return;
    case 16:
      LPUSH(make_text("text"));
      push_random_form(random, depth - 1);
      LIST2();
      forms::wrap_quoted(id::WRITE_FORM);
      return;
    case 17: {
      const LispValue relations[] = {id::EQC, id::LTC, id::NEC};
      LPUSH(id::SENTENCE);
      LPUSH(relations[std::uniform_int_distribution<int>(0, 2)(random)]);
      push_random_form(random, depth - 1);
      push_random_form(random, depth - 1);
      forms::list_of_top(4);
      return;
    }
    case 18:
      forms_test::push_datum("(UNDEFINED (QUOTE (QUOT 1 0)))");
      return;
    case 19:
    case 20: {
      const LispValue heads[] = {id::INDEFINT, id::INT_FRM};
      LPUSH(heads[std::uniform_int_distribution<int>(0, 1)(random)]);
      push_random_form(random, depth - 1);
      LPUSH(std::uniform_int_distribution<int>(0, 3)(random) == 0 ? small_int(3) : id::ch('x'));
      LIST3();
      return;
    }
    case 21:
    case 22: {
      const LispValue heads[] = {id::DEFINT, id::DEFINT2};
      LPUSH(heads[std::uniform_int_distribution<int>(0, 1)(random)]);
      push_random_form(random, depth - 1);
      push_random_form(random, 0);
      push_random_form(random, 0);
      LPUSH(id::ch('x'));
      forms::list_of_top(5);
      return;
    }
    case 23: {
      // Huge exponents.
      LPUSH(id::PWR);
      push_random_form(random, depth - 1);
      LPUSH(make_integer(std::uniform_int_distribution<int>(0, 1)(random) == 0 ? 100000 : 5000));
      LIST3();
      return;
    }
    case 24:
      LPUSH(id::PWR);
      push_random_form(random, depth - 1);
      forms_test::push_datum("(QUOT 7 2)");
      LIST3();
      return;
    default: {
      // A polynomial in x that the factoring takes apart.
      const char* const polynomials[] = {"(DIF (PWR x 2) 9)", "(SUM (SUM (PWR x 4) (PWR x 2)) 1)",
                                         "(SUM (PROD 2 (PWR x 2)) (PROD 4 x))"};
      forms_test::push_datum(polynomials[std::uniform_int_distribution<int>(0, 2)(random)]);
      return;
    }
  }
}

// A random line of the letters, digits and signs a student types.
std::string random_typed_line(std::mt19937& random) {
  const std::string pieces[] = {"x", "y", "2", "^", "+", "-", "*", "/", "(", ")", "sin(", "&", "#", "e", ".5",
                                "=", "<", " ", "FAC", "DIF ", "INT ", "DEFINT ", "SIMPSON ", "GCF", "PFA"};
  std::string line;
  const int length = std::uniform_int_distribution<int>(1, 8)(random);
  for (int k = 0; k < length; ++k) line += pieces[std::uniform_int_distribution<int>(0, 24)(random)];
  return line.substr(0, 38);
}

// Whether the datum is a proper structure of at most `budget` pairs, walked
// without a cycle.
bool whole(LispValue v, int& budget) {
  while (is_pair(v)) {
    if (--budget < 0) return false;
    if (!whole(car_of(v), budget)) return false;
    v = cdr_of(v);
  }
  return true;
}

TEST_F(CalculusFuzz, CommandsOnRandomFormsAndLines) {
  const char* const commands[] = {"FACTOR",       "GCF",          "PFACTOR",       "FSTEPS",       "DIF x",
                                  "DIF y",        "DIF 2",        "DIF #",         "INT x",        "INT 3",
                                  "DEFINT 0 1 x", "DEFINT a b x", "DEFINT 0 1/0 x", "SIMPSON 4",    "SIMPSON 0",
                                  "SIMPSON 2.5",  "SIMP",         "COMPLEX ON",    "COMPLEX OFF",  "EXPAND OFF",
                                  "EXPAND ON",    "DEGREES",      "RADIANS",       "CONSTANT 0",   "CONSTANT x=1"};
  std::mt19937 random(99991u);
  LPUSH(id::ch('f'));
  LPUSH(id::DEF);
  forms_test::push_datum("(PWR x 2)");
  PUT();
  LPOP();
  const int depth = StackTop;
  for (int round = 0; round < 3000; ++round) {
    std::string line;
    if (round % 5 == 4) {
      line = random_typed_line(random);
    } else {
      push_random_form(random, 3);
      value_cell(id::DISPLAY) = LPOP();
      line = commands[std::uniform_int_distribution<int>(0, 24)(random)];
    }
    commands_test::Messages.clear();
    commands_test::MessageTexts.clear();
    BreakFlag = false;
    run_line(line);
    ASSERT_EQ(StackTop, depth) << line;
    ASSERT_GE(HistoryCount, 0);
    ASSERT_LE(HistoryCount, HistoryPositions - 1);
    for (int k = 0; k < HistoryPositions; ++k) {
      int budget = PairCount;
      ASSERT_TRUE(whole(value_cell(history_identifier(k)), budget)) << line << " history " << k;
    }
  }
}

}  // namespace
