// What only the screen shows of defers: DDIR's lists and messages, the
// strip's angle notice after a run that was cut short, and a stepped run
// ended with Ctrl-Break. The built program runs on key scripts, headless.
#include <string>
#include <vector>

#include "calculator_screen_run.h"

namespace {

// Whether `text` stands anywhere in any colour.
bool shown_anywhere(const calculator_screen_run::Frame& frame, const std::string& text) {
  for (int colour = 0; colour <= 3; ++colour) {
    if (!find_text(frame.data(), text, colour).empty()) return true;
  }
  return false;
}

class DeferScreen : public CalculatorScreen {};

// Only normal files with DOS names are listed, sorted and in upper case,
// four to a line in fields of ten characters.
TEST_F(DeferScreen, DdirListsTheDeferFilesOfADirectory) {
  make_directory("lib");
  for (const char* name : {"lib/zeta.sm", "lib/Alpha.SM", "lib/mid.Sm", "lib/toolongname.sm", "lib/two.x.sm",
                           "lib/notes.txt", "lib/.hidden.sm"}) {
    write_host_file(name, "x");
  }
  make_directory("lib/FOLDER.SM");
  run_and_snap("DDIR lib{Enter}");
  EXPECT_EQ(places_of("ALPHA     MID       ZETA").size(), 1u);
  for (const char* absent : {"TOOLONG", "TWO", "NOTES", "HIDDEN", "FOLDER"}) {
    EXPECT_TRUE(places_of(absent).empty()) << absent;
  }
}

TEST_F(DeferScreen, DdirPagesSixtyNames) {
  make_directory("many");
  for (int n = 0; n < 61; ++n) write_host_file("many/D" + std::to_string(100 + n) + ".SM", "x");
  run_and_snap("DDIR many{Enter}");
  EXPECT_EQ(places_of("D100      D101      D102      D103").size(), 1u);
  EXPECT_EQ(places_of("D159").size(), 1u);
  EXPECT_TRUE(places_of("D160").empty());
  EXPECT_TRUE(shown_anywhere(frame, "Press"));
  run_and_snap("DDIR many{Enter}{Down}");
  EXPECT_EQ(places_of("D160").size(), 1u);
  EXPECT_TRUE(places_of("D159").empty());
}

TEST_F(DeferScreen, DdirSaysWhenThereIsNothingToList) {
  make_directory("empty");
  run_and_snap("DDIR empty{Enter}");
  EXPECT_TRUE(shown_anywhere(frame, "No defer files found."));
  run_and_snap("DDIR{Enter}");
  EXPECT_TRUE(shown_anywhere(frame, "None found."));
  run_and_snap("DEFER OLD{Enter}STOP{Enter}DEFER NEW{Enter}x{Enter}STOP{Enter}DEFER B{Enter}y{Enter}STOP{Enter}DDIR{Enter}");
  EXPECT_EQ(places_of("NEW       B").size(), 1u);
}

// A defer line that aborts ends the run past its end: the strip's angle
// notice, which is hidden while a defer runs, is back for the next line.
TEST_F(DeferScreen, TheAngleNoticeIsBackAfterAnAbortedRun) {
  run_and_snap("DEFER A{Enter}ADD 1{Enter}ADD{Enter}ADD 2{Enter}STOP{Enter}x{Enter}RUN A{Enter}");
  EXPECT_TRUE(text_at(frame.data(), "RAD", 44, 10, 1));
  EXPECT_EQ(places_of("x+1").size(), 1u);
  EXPECT_TRUE(places_of("x+1+2").empty());
}

// Ctrl-Break during a stepped run, answered No, ends it; Yes goes on.
TEST_F(DeferScreen, CtrlBreakAnsweredNoEndsAStep) {
  run_and_snap("DEFER A{Enter}ADD 1{Enter}ADD 2{Enter}STOP{Enter}x{Enter}STEP A{Enter}{Ctrl+Break}n");
  EXPECT_TRUE(places_of("x+1").empty());
  EXPECT_EQ(places_of("x").size(), 1u);
  run_and_snap("DEFER A{Enter}ADD 1{Enter}ADD 2{Enter}STOP{Enter}x{Enter}STEP A{Enter}{Ctrl+Break}y{Enter}{Enter}");
  EXPECT_EQ(places_of("x+1+2").size(), 1u);
}

// The editor shows the line at its cursor after the prompt, and END past
// the last line.
TEST_F(DeferScreen, TheEditorShowsTheLineAtItsCursor) {
  run_and_snap("DEFER A{Enter}ADD 1{Enter}SIMP{Enter}STOP{Enter}EDD A{Enter}");
  EXPECT_TRUE(text_at(frame.data(), "ADD 1", 9, 22, 3));
  run_and_snap("DEFER A{Enter}ADD 1{Enter}SIMP{Enter}STOP{Enter}EDD A{Enter}N");
  EXPECT_TRUE(text_at(frame.data(), "SIMP", 9, 22, 3));
  run_and_snap("DEFER A{Enter}ADD 1{Enter}SIMP{Enter}STOP{Enter}EDD A{Enter}NN");
  EXPECT_TRUE(text_at(frame.data(), "END", 9, 22, 3));
}

}  // namespace
