// The current expression and its history: the shift into the history,
// UNDO, the refusal of undefined expressions, SHOW OFF, the stacking of
// expressions in the E window and the notice for expressions wider than it.
#include "calc/calc_screen_fixture.h"
#include "math/forms.h"
#include "math/parser_support.h"

using calc_screen_test::Errors;
using calc_screen_test::Notices;
using parser_support::show;

namespace {

// Position 0 is the current expression and higher positions are older ones; the result is the
// printed LISP form, so tests compare structure and not the drawn picture.
std::string shown_at(int k) { return show(value_cell(history_identifier(k))); }

}  // namespace

class CalcScreenHistoryTest : public CalcScreenTest {};

TEST_F(CalcScreenHistoryTest, FirstExpressionShiftsTheStartingZeroIntoTheHistory) {
  EXPECT_EQ(show(display("x+1")), "(SUM x 1)");
  EXPECT_EQ(shown_at(0), "(SUM x 1)");
  EXPECT_EQ(shown_at(1), "0");
  EXPECT_EQ(HistoryCount, 1);
  EXPECT_EQ(ShownFlags[0], 1);
  EXPECT_EQ(ShownFlags[1], 0) << "the starting 0 was never drawn";
}

TEST_F(CalcScreenHistoryTest, ElevenResultsDropTheOldestAndKeepTheCountAtTen) {
  // With the starting 0 these make twelve expressions for eleven places, the current one and ten
  // older, so exactly one has to fall out.
  const char* names[] = {"a", "b", "c", "d", "f", "g", "h", "j", "k", "m", "n"};
  for (const char* name : names) display(name);
  EXPECT_EQ(HistoryCount, 10);
  EXPECT_EQ(shown_at(0), "n");
  EXPECT_EQ(shown_at(1), "m");
  EXPECT_EQ(shown_at(10), "a") << "the starting 0 fell out";
  display("p");
  EXPECT_EQ(HistoryCount, 10);
  EXPECT_EQ(shown_at(10), "b");
}

TEST_F(CalcScreenHistoryTest, UndoWalksBackUntilTheHistoryIsEmpty) {
  display("a");
  display("b");
  ASSERT_EQ(HistoryCount, 2);

  // As the dispatcher does: UNDO's result goes through DISPLAY.
  LispValue back = run(UNDO, {});
  EXPECT_EQ(show(back), "a");
  EXPECT_EQ(value_cell(id::DISPLAY), NIL);
  EXPECT_EQ(HistoryCount, 1);
  EXPECT_EQ(show(run(make_current_expression, {back})), "a");
  EXPECT_EQ(HistoryCount, 1) << "a NIL DISPLAY shifts nothing";

  back = run(UNDO, {});
  EXPECT_EQ(show(back), "0");
  run(make_current_expression, {back});
  EXPECT_EQ(shown_at(0), "0");
  EXPECT_EQ(HistoryCount, 0);
  EXPECT_EQ(shown_at(10), "NIL");

  EXPECT_TRUE(Errors.empty());
  // With the count at 0 there is nothing to go back to: UNDO answers NIL and reports 165 rather
  // than abandoning the command, which would have answered SMERROR.
  EXPECT_EQ(run(UNDO, {}), NIL);
  EXPECT_EQ(Errors, std::vector<int>{165});
  EXPECT_EQ(shown_at(0), "0") << "a refused UNDO changes nothing";
}

TEST_F(CalcScreenHistoryTest, UndefinedExpressionIsRefusedAndShownInThePopUp) {
  display("a");
  // UNDEFINED works on the top of the stack and leaves the wrapped expression there, where
  // element(0) picks it up as the argument.
  LPUSH(expression("x"));
  UNDEFINED();
  const LispValue refused = run(make_current_expression, {element(0)});
  EXPECT_EQ(refused, NIL);
  EXPECT_EQ(Errors, std::vector<int>{157});
  EXPECT_EQ(shown_at(0), "a");
  EXPECT_EQ(HistoryCount, 1);
  EXPECT_TRUE(PopupWindow.open);
  // Framed to the expression: one character wide, one row high.
  EXPECT_EQ(PopupWindow.frame_right, 8 + 4);
  EXPECT_EQ(PopupWindow.frame_bottom, 195 - 10);
  EXPECT_TRUE(shows("x", PopupWindow.context.clip_left + 2, PopupWindow.context.clip_top - 2));
}

TEST_F(CalcScreenHistoryTest, UndefinedExpressionWithErrorsOffIsRefusedSilently) {
  // The ERROR mode decides only whether the pop-up appears; the refusal itself, a NIL result and
  // an untouched history, is the same.
  value_cell(id::ERROR) = NIL;
  LPUSH(expression("x"));
  UNDEFINED();
  EXPECT_EQ(run(make_current_expression, {element(0)}), NIL);
  EXPECT_FALSE(PopupWindow.open);
  EXPECT_EQ(shown_at(0), "0");
}

TEST_F(CalcScreenHistoryTest, NilChangesNothing) {
  display("a");
  EXPECT_EQ(run(make_current_expression, {NIL}), NIL);
  EXPECT_EQ(shown_at(0), "a");
  EXPECT_EQ(HistoryCount, 1);
}

TEST_F(CalcScreenHistoryTest, ShowOffKeepsResultsInTheHistoryButNeverDrawsThem) {
  value_cell(id::SHOW) = NIL;
  display("q");
  EXPECT_EQ(shown_at(0), "q");
  // The flag is stored with the position when the result comes in, and the redraw goes by it, so a
  // result that was hidden at first stays hidden.
  EXPECT_EQ(ShownFlags[0], 0);
  EXPECT_TRUE(places_of("q").empty());
  redraw_expression_window();
  EXPECT_TRUE(places_of("q").empty()) << "not even after a redraw";
}

TEST_F(CalcScreenHistoryTest, ExpressionsStackUpwardNewestAtTheBottom) {
  const GraphicsContext& inner = ExpressionWindow.context;
  display("a");
  // The baseline of a one-row atom lies its height above the inner bottom.
  EXPECT_TRUE(shows("a", inner.clip_left + 1, inner.clip_bottom + 10));
  display("b");
  EXPECT_TRUE(shows("b", inner.clip_left + 1, inner.clip_bottom + 10));
  // The step is the height of the new expression plus the gap, 10 + 3 = 13. The fraction below
  // then adds 21 + 3 = 24 to both, which puts b at 10 + 24 and a at 10 + 13 + 24 = 10 + 37.
  EXPECT_TRUE(shows("a", inner.clip_left + 1, inner.clip_bottom + 10 + 13)) << "scrolled by height + 3";
  // A two-row fraction moves both up by its height (21) and the gap.
  display("1/(x+1)");
  EXPECT_TRUE(shows("b", inner.clip_left + 1, inner.clip_bottom + 10 + 24));
  EXPECT_TRUE(shows("a", inner.clip_left + 1, inner.clip_bottom + 10 + 37));
}

TEST_F(CalcScreenHistoryTest, RedrawShowsOnlyFlaggedPositionsInTheirOrder) {
  const GraphicsContext& inner = ExpressionWindow.context;
  display("a");
  display("b");
  // CLR E empties the picture but not the history: UNDO still finds a afterwards. What was on the
  // screen loses its flag, and an expression gets it back by becoming current.
  run_text(CLR, "E");
  EXPECT_TRUE(places_of("a").empty());
  EXPECT_TRUE(places_of("b").empty());

  const LispValue back = run(UNDO, {});
  run(make_current_expression, {back});
  EXPECT_TRUE(shows("a", inner.clip_left + 1, inner.clip_bottom + 10));
  redraw_expression_window();
  EXPECT_TRUE(shows("a", inner.clip_left + 1, inner.clip_bottom + 10));
  EXPECT_TRUE(places_of("b").empty());
  EXPECT_EQ(places_of("0").size(), 0u) << "older ones stay hidden until they are current again";

  display("c");
  redraw_expression_window();
  EXPECT_TRUE(shows("c", inner.clip_left + 1, inner.clip_bottom + 10));
  // When c comes in, a moves to position 1 and takes its flag along, so the redraw shows both, 13
  // pixels apart.
  EXPECT_TRUE(shows("a", inner.clip_left + 1, inner.clip_bottom + 23));
}

TEST_F(CalcScreenHistoryTest, WideExpressionIsClippedWithThePercentageNotice) {
  // 53 digits, 424 pixels, in an inner width of 318: a quarter is hidden.
  display("1" + std::string(52, '0'));
  // The share is taken from the expression's own width: 424 - 318 = 106 pixels are hidden, and 106
  // / 424 is 25%.
  EXPECT_EQ(Notices, std::vector<std::string>{"25% of expression is out of window."});
  display("x");
  EXPECT_EQ(Notices.size(), 1u);
}

TEST_F(CalcScreenHistoryTest, OpenErrorBoxIsReadBeforeANewExpression) {
  // An open message box makes the next expression wait for Enter once and then closes, so that the
  // message is not drawn over unread.
  open_window(MessageBox);
  display("a");
  EXPECT_EQ(calc_screen_test::EnterWaits, 1);
  EXPECT_FALSE(MessageBox.open);
  EXPECT_EQ(calc_screen_test::Mask, 0x47016100u) << "the mask comes back after the wait";
}

TEST_F(CalcScreenHistoryTest, ExhaustionClearOfTheHistoryCount) {
  display("a");
  display("b");
  // Once the count is cleared, UNDO refuses just as it does after walking back to the start,
  // although two expressions had been displayed.
  callouts.clear_history_count();
  EXPECT_EQ(HistoryCount, 0);
  EXPECT_EQ(run(UNDO, {}), NIL);
  EXPECT_EQ(Errors, std::vector<int>{165});
}
