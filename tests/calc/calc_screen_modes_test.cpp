// The mode commands with their ON/OFF reading, DEGREES and RADIANS, the
// constant of integration, and the STATUS display on the screen.
#include "calc/calc_screen_fixture.h"
#include "math/parser_support.h"

using calc_screen_test::Errors;
using parser_support::show;

class CalcScreenModesTest : public CalcScreenTest {};

TEST_F(CalcScreenModesTest, OnOffReading) {
  struct Case {
    const char* text;
    LispValue expected;  // SMERROR for an abandoned command
  };
  // Blanks in front are skipped, case does not matter, and only the leading letters count: ON
  // needs two and OFF three, so "offline" reads as OFF while "of" is refused.
  const Case cases[] = {
      {"ON", id::YES},  {"  on", id::YES}, {"oN please", id::YES}, {"OFF", NIL},   {"offline", NIL},
      {"Off", NIL},     {"of", id::SMERROR}, {"o", id::SMERROR},   {"yes", id::SMERROR},
      {"", id::SMERROR}, {"n", id::SMERROR},
  };
  for (const Case& c : cases) {
    Errors.clear();
    // 7 is neither YES nor NIL, so a refused word that still wrote to the mode would be noticed.
    value_cell(id::EXPAND) = small_int(7);
    const LispValue result = run_text(EXPAND, c.text);
    EXPECT_EQ(result, c.expected) << '"' << c.text << '"';
    if (c.expected == id::SMERROR) {
      EXPECT_EQ(Errors, std::vector<int>{127}) << c.text;
      EXPECT_EQ(value_cell(id::EXPAND), small_int(7)) << "unchanged after " << c.text;
    } else {
      EXPECT_EQ(value_cell(id::EXPAND), c.expected) << c.text;
    }
  }
}

TEST_F(CalcScreenModesTest, EachModeCommandSetsItsOwnIdentifier) {
  struct Case {
    void (*native)();
    LispValue mode;
  };
  const Case cases[] = {{COMPLEX, id::COMPLEX}, {ERROR, id::ERROR},   {EXPAND, id::EXPAND},
                        {NEGEXP, id::NEGEXP},   {REDUCE, id::REDUCE}, {SHOW, id::SHOW}};
  for (const Case& c : cases) {
    // Starting from NIL shows that "on" really writes the cell. The result of each command is the
    // new value of its mode.
    value_cell(c.mode) = NIL;
    EXPECT_EQ(run_text(c.native, "on"), id::YES);
    EXPECT_EQ(value_cell(c.mode), id::YES) << identifier_name(c.mode);
    EXPECT_EQ(run_text(c.native, "off"), NIL);
    EXPECT_EQ(value_cell(c.mode), NIL) << identifier_name(c.mode);
  }
}

TEST_F(CalcScreenModesTest, DegreesRadiansAndTheConstant) {
  // Both commands share the one DEGREES cell, YES for degrees and NIL for radians; there is no
  // separate identifier for radians.
  EXPECT_EQ(run(DEGREES, {}), id::YES);
  EXPECT_EQ(value_cell(id::DEGREES), id::YES);
  EXPECT_EQ(run(RADIANS, {}), NIL);
  EXPECT_EQ(value_cell(id::DEGREES), NIL);

  const LispValue constant = expression("k+k");
  run(ICONSTANT, {small_int(0), constant});
  // The constant is stored in collected form: k+k becomes the product of 2 and k.
  EXPECT_EQ(show(value_cell(id::INTCONST)), "(PROD 2 k)");
}

TEST_F(CalcScreenModesTest, StatusShowsEveryModeLine) {
  value_cell(id::NEGEXP) = NIL;
  value_cell(id::DEGREES) = id::YES;
  run(STATUS, {small_int(0)});
  ASSERT_TRUE(PopupWindow.open);
  EXPECT_EQ(PopupWindow.frame_right, 224);
  EXPECT_EQ(PopupWindow.frame_bottom, 68);
  const struct {
    const char* line;
    int row;
  } lines[] = {
      {"COLOR            3 white", 0}, {"COMPLEX        OFF", 1}, {"CONSTANT       C", 2},
      {"ERROR          ON", 3},        {"EXPAND         ON", 4},  {"NEGEXP         OFF", 5},
      {"RADIANS/DEGREES  DEG", 6},     {"SHOW           ON", 7},  {"SIMPREDUCE     ON", 8},
  };
  for (const auto& expected : lines) {
    EXPECT_TRUE(shows(expected.line, 4, 196 - 14 * expected.row)) << expected.line;
  }
}

TEST_F(CalcScreenModesTest, StatusNamesATallConstant) {
  // A fraction takes more than one text row and would not fit its 14-pixel line, so STATUS writes
  // the word "expression" instead.
  value_cell(id::INTCONST) = expression("1/k");
  set_graph_drawing_colour(1);
  run(STATUS, {small_int(0)});
  EXPECT_TRUE(shows("CONSTANT       expression", 4, 196 - 14 * 2));
  EXPECT_TRUE(shows("COLOR            1 cyan", 4, 196));
  EXPECT_TRUE(shows("RADIANS/DEGREES  RAD", 4, 196 - 14 * 6));
}
