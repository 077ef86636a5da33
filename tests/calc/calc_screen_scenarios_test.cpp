// What only the screen shows of the calculator: the built program is run on
// a key script, headless, and its snapshot is searched for the text drawn
// in the system font.
#include <string>
#include <vector>

#include "calculator_screen_run.h"

namespace {

// Each new result goes in at the bottom of the E window, one pixel right of
// its inner left edge; the older ones move up by their height and a gap of
// three rows.
TEST_F(CalculatorScreen, ResultsStackUpwardNewestAtTheBottom) {
  run_and_snap("abc{Enter}y+1{Enter}z{Enter}");
  EXPECT_EQ(places_of("z"), (std::vector<TextPosition>{{2, 35}}));
  EXPECT_EQ(places_of("y+1"), (std::vector<TextPosition>{{2, 48}}));
  EXPECT_EQ(places_of("abc"), (std::vector<TextPosition>{{2, 61}}));
}

// The prompt stands at the left end of the command line and what is typed
// follows it.
TEST_F(CalculatorScreen, ThePromptLeadsTheCommandLine) {
  run_and_snap("ab");
  EXPECT_TRUE(text_at(frame.data(), ">", 1, 22, 3));
  EXPECT_TRUE(text_at(frame.data(), "ab", 9, 22, 3));
}

// After CLR E only what becomes current again is drawn; SHOW OFF keeps
// results out of the window even when it is drawn again from the history.
TEST_F(CalculatorScreen, ClearedAndUnshownResultsStayOffTheWindow) {
  run_and_snap("abc{Enter}y+1{Enter}CLR E{Enter}UNDO{Enter}");
  EXPECT_EQ(places_of("abc"), (std::vector<TextPosition>{{2, 35}}));
  EXPECT_TRUE(places_of("y+1").empty());

  run_and_snap("abc{Enter}SHOW OFF{Enter}y+1{Enter}SHOW ON{Enter}MOVE E 0 199{Enter}");
  EXPECT_EQ(places_of("abc"), (std::vector<TextPosition>{{2, 35}}));
  EXPECT_TRUE(places_of("y+1").empty());
}

// STATUS lists the modes at their start values, one line each, 14 pixels
// apart, and the next command closes the list.
TEST_F(CalculatorScreen, StatusShowsTheStartModes) {
  run_and_snap("STATUS{Enter}");
  const char* const lines[] = {
      "COMPLEX        OFF", "CONSTANT       C",     "ERROR          ON", "EXPAND         ON",
      "NEGEXP         OFF", "RADIANS/DEGREES  RAD", "SHOW           ON", "SIMPREDUCE     ON",
  };
  const std::vector<TextPosition> first = places_of("COLOR            ");
  ASSERT_EQ(first.size(), 1u);
  EXPECT_EQ(first[0].x, 4);
  int y = first[0].y;
  for (const char* line : lines) {
    y -= 14;
    EXPECT_TRUE(text_at(frame.data(), line, 4, y, 3)) << line;
  }

  run_and_snap("STATUS{Enter}x{Enter}");
  EXPECT_TRUE(places_of("SIMPREDUCE").empty());
}

// STATUS follows the mode commands; a constant of integration taller than
// one line is named, not drawn.
TEST_F(CalculatorScreen, StatusFollowsTheModeCommands) {
  run_and_snap("DEGREES{Enter}NEGEXP ON{Enter}EXPAND OFF{Enter}ERROR OFF{Enter}CON k{Enter}STATUS{Enter}");
  for (const char* line : {"RADIANS/DEGREES  DEG", "NEGEXP         ON", "EXPAND         OFF", "ERROR          OFF",
                           "CONSTANT       k"}) {
    EXPECT_EQ(places_of(line).size(), 1u) << line;
  }

  run_and_snap("CON 1/k{Enter}STATUS{Enter}");
  EXPECT_EQ(places_of("CONSTANT       expression").size(), 1u);
}

// A refused step leaves its message in the error box while the calculator
// goes on reading.
TEST_F(CalculatorScreen, AnErrorStaysInItsBox) {
  run_and_snap("UNDO{Enter}");
  bool found = false;
  for (int colour = 0; colour <= 3; ++colour) {
    if (!find_text(frame.data(), "No history to undo.", colour).empty()) found = true;
  }
  EXPECT_TRUE(found);
}

}  // namespace
