// The exit screen: the reminder for a signed-on user, the fatal error's
// title and message, the Enters each takes, and keys that cannot change
// the run's result.
#include "driver/exit_screen.h"

#include <gtest/gtest.h>

#include <ostream>

#include "driver/course_fixture.h"
#include "support/test_names.h"

namespace {

using namespace course_test;

const std::string Look = "{F10}{Ctrl+Break}";

struct ExitCase {
  std::string name;  // CurrentUser's
  int result;
  std::string keys;
  bool reminder, fatal_title;
  std::vector<std::string> messages;
  bool waits;  // the screen waited for a key at all
};
void PrintTo(const ExitCase& c, std::ostream* os) { *os << "'" << c.name << "' " << c.result << " " << c.keys; }

class ExitScreen : public CourseTest, public testing::WithParamInterface<ExitCase> {};

TEST_P(ExitScreen, ShowsWhatTheRunLeftAndWaits) {
  const ExitCase& c = GetParam();
  std::copy(c.name.begin(), c.name.end(), CurrentUser.name.begin());
  InCalculator = true;  // a fatal error may strike inside the calculator
  open_window(PopupWindow);
  // The colours sign-on leaves the main window with.
  set_foreground(MainWindow.context, 0);
  set_background(MainWindow.context, 1);
  type_keys(c.keys);
  EXPECT_EQ(run([&] { show_exit_screen(c.result); }), ReturnedNormally);
  EXPECT_EQ(messages, c.messages);
  EXPECT_FALSE(PopupWindow.open);
  EXPECT_EQ(CgaColourSelect, 0x11);
  if (!c.waits) {
    EXPECT_TRUE(frames.empty());
    return;
  }
  // The last look is at the last wait, the message box gone.
  ASSERT_FALSE(frames.empty());
  const std::uint8_t* frame = frames.back().data();
  EXPECT_EQ(text_at(frame, "EXIT", 143, 194, 0, 3), c.reminder && !c.fatal_title);
  EXPECT_EQ(text_at(frame, "CANNOT RECOVER FROM FATAL ERROR", 35, 194, 0, 3), c.fatal_title);
  EXPECT_EQ(text_at(frame, "    Next time you sign on, be sure", ExitTextLeft, 158, 3, 0), c.reminder);
  EXPECT_EQ(text_at(frame, "    to type your name like this:", ExitTextLeft, 148, 3, 0), c.reminder);
  if (!c.name.empty()) {
    EXPECT_TRUE(text_at(frame, c.name, ExitNameLeft, ExitNameTop, 0, 3));
  }
  EXPECT_EQ(text_at(frame, "    The computer will return you to", ExitTextLeft, 108, 3, 0), c.reminder);
  EXPECT_EQ(text_at(frame, "    the activity following the last", ExitTextLeft, 98, 3, 0), c.reminder);
  EXPECT_EQ(text_at(frame, "    one you completed.", ExitTextLeft, 88, 3, 0), c.reminder);
  EXPECT_EQ(text_at(frame, "Press ", 124, 68, 3, 0), c.reminder);
  // The screen is cleared in colour 0, the background's blue.
  EXPECT_EQ(pixel_at(frame, 5, 30), 0);
  EXPECT_EQ(pixel_at(frame, 310, 170), 0);
  if (c.reminder) {
    // The box's frame, and the band the name stands on.
    EXPECT_EQ(pixel_at(frame, ExitBoxLeft, 100), 3);
    EXPECT_EQ(pixel_at(frame, ExitBoxRight, 100), 3);
    EXPECT_EQ(pixel_at(frame, 200, ExitBoxTop), 3);
    EXPECT_EQ(pixel_at(frame, 200, ExitBoxBottom), 3);
    EXPECT_EQ(pixel_at(frame, 250, ExitNameTop - 4), 3);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Ends, ExitScreen,
    testing::Values(ExitCase{"ANN LEE", -1, Look + "{Enter}", true, false, {}, true},
                    // A fatal error: the message box's Enter, then the last wait's.
                    ExitCase{"", 11, "{Enter}" + Look + "{Enter}", false, true, {"Invalid Data."}, true},
                    ExitCase{"ANN", 110, "{Enter}" + Look + "{Enter}", true, true, {"File not found in DAT file."},
                             true},
                    // Nobody signed on and no error: nothing waits.
                    ExitCase{"", -1, "", false, false, {}, false},
                    ExitCase{"", 0, "", false, false, {}, false},
                    // BACK, SKIP and the page keys have no lesson to leave, and
                    // EXIT confirmed ends the screen early: the result stays.
                    ExitCase{"ANN", -1, Look + "{F2}{F3}{PgUp}{PgDn}{Enter}", true, false, {}, true},
                    ExitCase{"", 2, Look + "{Esc}y", false, true, {"File Not Found."}, true}),
    NameFromPrintedCase());

}  // namespace
