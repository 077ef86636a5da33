// Stored variables and one-letter functions: the variable letter, STO,
// CLRVAR, VDIR with its list layout, DEF and UNDEF with the arity byte,
// REPLACE and the dispatcher's stored-value lookup.
#include "calc/calc_screen_fixture.h"
#include "lisp/builtins.h"
#include "math/parser_support.h"

using calc_screen_test::Errors;
using parser_support::show;

namespace {

// The arguments go on the stack in the order symbol, indicator. NIL comes back when the property
// is absent, which the tests use to check that a value was removed.
LispValue property(LispValue v, LispValue indicator) {
  LPUSH(v);
  LPUSH(indicator);
  GET();
  return LPOP();
}

}  // namespace

class CalcScreenVariablesTest : public CalcScreenTest {
 protected:
  // Makes the typed expression current without drawing it.
  static void current(const std::string& typed) {
    const int depth = StackTop;
    // STO and DEF take their expression from this cell. Writing it directly leaves the history
    // alone, and resetting the stack afterwards drops what the parser left there.
    value_cell(id::DISPLAY) = expression(typed);
    StackTop = depth;
  }
};

TEST_F(CalcScreenVariablesTest, VariableLetter) {
  struct Case {
    const char* text;
    int letter;  // 0 when refused
    int error;
    int position_after;
  };
  const Case cases[] = {
      {"x", 'x', 0, 1},   {"  ,x", 'x', 0, 4}, {"x, y", 'x', 0, 1}, {"E", 'E', 0, 1}, {"I", 'I', 0, 1},
      {"", 0, 158, 0},    {" , ", 0, 158, 0},  {"xy", 0, 191, 0},   {"1", 0, 191, 0}, {"+", 0, 191, 0},
      {"e", 0, 200, 0},   {"i", 0, 201, 0},
  };
  for (const Case& c : cases) {
    Errors.clear();
    LPUSH(make_text(c.text));
    int position = 0;
    LispValue letter = NIL;
    bool aborted = false;
    try {
      letter = read_variable_letter(element(0), position);
    } catch (const FatalUnwind&) {
      aborted = true;
    }
    // A refusal leaves by exception and so skips any popping; the depth is reset by hand for the
    // next case.
    StackTop = 0;
    if (c.letter) {
      EXPECT_FALSE(aborted) << c.text;
      EXPECT_EQ(letter, id::ch(static_cast<unsigned char>(c.letter))) << c.text;
      EXPECT_EQ(position, c.position_after) << c.text;
    } else {
      EXPECT_TRUE(aborted) << c.text;
      EXPECT_EQ(Errors, std::vector<int>{c.error}) << c.text;
    }
  }
}

TEST_F(CalcScreenVariablesTest, StoredVariableIsReplacedOnlyWhenTypedAlone) {
  current("2y");
  run_text(STO, "x");
  EXPECT_EQ(show(value_cell(id::DIRECTORY)), "(x)");
  EXPECT_EQ(show(property(id::ch('x'), id::SMVAL)), "(PROD 2 y)");

  EXPECT_EQ(show(run(stored_value_of, {id::ch('x')})), "(PROD 2 y)");
  // The lookup replaces an expression that is nothing but a stored letter. Inside a larger one the
  // letter stays until REPLACE substitutes it, and a letter without a value comes back as itself.
  const LispValue sum = expression("x+1");
  EXPECT_EQ(show(run(stored_value_of, {sum})), "(SUM x 1)");
  EXPECT_EQ(show(run(REPLACE, {sum})), "(SUM (PROD 2 y) 1)");
  EXPECT_EQ(run(stored_value_of, {id::ch('z')}), id::ch('z'));
}

TEST_F(CalcScreenVariablesTest, StoringAgainMovesTheVariableToTheFront) {
  current("1");
  run_text(STO, "a");
  run_text(STO, "b");
  current("2");
  run_text(STO, "a");
  // After the first two stores the list is (b a). Storing a again moves it to the front without a
  // second entry, and the new value takes the place of the old.
  EXPECT_EQ(show(value_cell(id::DIRECTORY)), "(a b)");
  EXPECT_EQ(show(property(id::ch('a'), id::SMVAL)), "2");
}

TEST_F(CalcScreenVariablesTest, ClearingOneVariableOrAll) {
  current("3");
  for (const char* v : {"a", "b", "c"}) run_text(STO, v);
  run_text(CLRVAR, "b");
  EXPECT_EQ(show(value_cell(id::DIRECTORY)), "(c a)");
  EXPECT_EQ(property(id::ch('b'), id::SMVAL), NIL);
  // The leading letters ALL are enough to clear everything, whatever follows. "al" falls short of
  // that, is read as a variable letter and fails with 191 for having two letters.
  run_text(CLRVAR, "ALLIGATOR");
  EXPECT_EQ(value_cell(id::DIRECTORY), NIL);
  EXPECT_EQ(property(id::ch('a'), id::SMVAL), NIL);
  EXPECT_EQ(property(id::ch('c'), id::SMVAL), NIL);
  EXPECT_EQ(run_text(CLRVAR, "al"), id::SMERROR);
  EXPECT_EQ(Errors, std::vector<int>{191});
}

TEST_F(CalcScreenVariablesTest, SetStoredValueLeavesTheDirectoryAlone) {
  const LispValue value = expression("q+1");
  EXPECT_EQ(show(run(set_stored_value, {id::ch('w'), value})), "(SUM q 1)");
  // set_stored_value writes the value only. Such a variable can be looked up but is not entered in
  // the directory, unlike one stored by STO.
  EXPECT_EQ(value_cell(id::DIRECTORY), NIL);
  EXPECT_EQ(show(run(stored_value_of, {id::ch('w')})), "(SUM q 1)");
}

TEST_F(CalcScreenVariablesTest, DirectoryListsOldestFirstFourToALine) {
  EXPECT_EQ(run(VDIR, {}), NIL);
  EXPECT_EQ(Errors, std::vector<int>{156});

  current("1");
  for (const char* v : {"p", "q", "r", "s", "t"}) run_text(STO, v);
  run(VDIR, {});
  ASSERT_TRUE(PopupWindow.open);
  const int left = PopupWindow.context.clip_left;
  const int top = PopupWindow.context.clip_top;
  EXPECT_TRUE(shows("p", left, top));
  EXPECT_TRUE(shows("q", left + 80, top));
  EXPECT_TRUE(shows("s", left + 240, top));
  EXPECT_TRUE(shows("t", left, top - 10));
}

TEST_F(CalcScreenVariablesTest, LongListPausesAfterSixtyNames) {
  // 65 names N0 .. N64, listed in that order.
  LPUSH(NIL);
  // CONS adds at the front, so counting down from 64 leaves N0 first. SWAP brings the name below
  // the list, the order in which CONS takes them.
  for (int n = 64; n >= 0; --n) {
    LPUSH(intern_name(("N" + std::to_string(n)).c_str()));
    SWAP();
    CONS();
  }
  // show_name_list is given the stack position of the list and not the list itself, so the list
  // has to stay there for both calls.
  const int list = StackTop;
  const int left = PopupWindow.context.clip_left;
  const int top = 198;

  calc_screen_test::Keys = {DownKey};
  show_name_list(list);
  // Sixty names fill fifteen lines of four before the one pause; the remaining five need no second
  // key. The mask is changed for that read only and is back afterwards.
  EXPECT_EQ(calc_screen_test::MasksAtKeyReads, std::vector<std::uint32_t>{0x010A0822u});
  EXPECT_TRUE(shows("N60", left, top)) << "the next page starts at the top";
  EXPECT_TRUE(shows("N64", left, top - 10));
  EXPECT_TRUE(places_of("N0").empty());
  EXPECT_EQ(calc_screen_test::Mask, 0x47016100u);

  calc_screen_test::Keys = {'x'};
  calc_screen_test::MasksAtKeyReads.clear();
  show_name_list(list);
  EXPECT_TRUE(shows("N0", left, top));
  EXPECT_TRUE(shows("N59", left + 240, top - 140));
  EXPECT_TRUE(shows("Press \x88\x89 for more.", left, top - 150));
  EXPECT_TRUE(places_of("N60").empty()) << "any other key ends the listing";
  StackTop = list - 1;
}

TEST_F(CalcScreenVariablesTest, DefineAndUndefineAOneLetterFunction) {
  current("x^2+1");
  EXPECT_EQ(arity_of(id::ch('f')), 0);
  // x is the single variable of the current expression and becomes the argument. DEF stores the
  // body under the letter, sets the arity to 1 and answers the relation f(x) = body.
  const LispValue relation = run_text(DEF, "f");
  EXPECT_EQ(show(relation), "(SENTENCE EQC (FUNC (QUOTE (f x))) (SUM (PWR x 2) 1))");
  EXPECT_EQ(arity_of(id::ch('f')), 1);
  EXPECT_EQ(show(property(id::ch('f'), id::DEF)), "(SUM (PWR x 2) 1)");

  // A defined function is left standing by REPLACE; an undefined one is not.
  const LispValue applied = expression("f(2)+g(3)");
  EXPECT_EQ(arity_of(id::ch('g')), 0) << "g(3) reads as a product";
  EXPECT_EQ(show(run(REPLACE, {applied})), "(SUM (FUNC (QUOTE (f 2))) (PROD g 3))");
  // The parser consults the arity, so g(3) is an application only from here on, and the text must
  // be parsed again. With an arity but no body, REPLACE marks g(3) as undefined.
  arity_of(id::ch('g')) = 1;
  const LispValue both = expression("f(2)+g(3)");
  EXPECT_EQ(show(run(REPLACE, {both})), "(SUM (FUNC (QUOTE (f 2))) (UNDEFINED (QUOTE (FUNC (QUOTE (g 3))))))");

  run_text(UNDEF, "f");
  EXPECT_EQ(arity_of(id::ch('f')), 0);
  EXPECT_EQ(property(id::ch('f'), id::DEF), NIL);
}

TEST_F(CalcScreenVariablesTest, DefinitionRefusals) {
  // Without an arity g(x) would be read as the product of g and x, and the case for error 207
  // would not be reached.
  arity_of(id::ch('g')) = 1;
  struct Case {
    const char* current;
    const char* letter;
    int error;
  };
  // The body needs exactly one variable: x+y has two and 2 has none, and both give 131. An
  // equation gives 173, and the last two cases fail in the reading of the letter.
  const Case cases[] = {
      {"x=1", "f", 173}, {"g(x)+1", "f", 207}, {"x+y", "f", 131}, {"2", "f", 131}, {"x", "e", 200}, {"x", "", 158},
  };
  for (const Case& c : cases) {
    Errors.clear();
    current(c.current);
    EXPECT_EQ(run_text(DEF, c.letter), id::SMERROR) << c.current;
    EXPECT_EQ(Errors, std::vector<int>{c.error}) << c.current;
    EXPECT_EQ(arity_of(id::ch('f')), 0) << c.current;
  }
}
