// The message box, the please-wait strip and the critical-error handler,
// seen on the frame buffer and driven by typed keys.
#include "driver/message_box.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "driver/driver_callouts.h"
#include "driver/file_layer.h"
#include "driver/messages.h"
#include "lessons/key_guide_mask.h"
#include "lisp/machine_flags.h"
#include "lisp/stores.h"
#include "platform/bios.h"
#include "platform/callouts.h"
#include "platform/frontend.h"
#include "platform/key_feed.h"
#include "platform/key_script.h"
#include "platform/keyguide_service.h"
#include "platform/unwind.h"
#include "screen/frame_buffer.h"
#include "screen/keyboard.h"
#include "screen/windows.h"
#include "support/frame_probe.h"

namespace {

// Types `script` (key-script syntax) from now on.
void type_keys(const std::string& script) {
  std::vector<KeyEvent> events;
  KeyScriptError error;
  ASSERT_TRUE(parse_key_script(script, events, error)) << error.message;
  play_key_script(events);
}

const std::uint8_t* frame() { return CgaMemory.data(); }

// The live-key mask and the screen as they stood when a Ctrl-Break reached
// the program: a look at a wait from inside it.
KeyMask mask_at_break = {0xFFFF, 0xFFFF};
std::array<std::uint8_t, CgaMemorySize> frame_at_break;
void record_mask_at_break() {
  mask_at_break = KeyGuideMask;
  frame_at_break = CgaMemory;
}
std::vector<std::array<std::uint8_t, CgaMemorySize>> frames_at_break;
void record_frames_at_break() { frames_at_break.push_back(CgaMemory); }

class MessageBoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    lisp_initialise();
    reset_platform();
    reset_callouts();
    reset_key_guide_service();
    close_all_windows();
    reset_window_list();
    reset_drawing_target();
    CgaMemory.fill(0);
    reset_disk_records();
    InCalculator = false;
    WrongDiskFlag = false;
    KeyGuideMask = {0x1234, 0x5678};
    mask_at_break = {0xFFFF, 0xFFFF};
  }

  void TearDown() override {
    close_all_windows();
    InCalculator = false;
    reset_platform();
    reset_callouts();
  }
};

// The box's frame on the screen: colour 2 on its outer rectangle, nothing
// just outside it.
void expect_box(int left, int right) {
  for (int y = MessageBoxBottom; y <= MessageBoxTop; ++y) {
    EXPECT_EQ(pixel_at(frame(), left, y), 2) << "left edge, y " << y;
    EXPECT_EQ(pixel_at(frame(), right, y), 2) << "right edge, y " << y;
  }
  for (int x = left; x <= right; ++x) {
    EXPECT_EQ(pixel_at(frame(), x, MessageBoxTop), 2) << "top edge, x " << x;
    EXPECT_EQ(pixel_at(frame(), x, MessageBoxBottom), 2) << "bottom edge, x " << x;
  }
  if (left > 0) {
    EXPECT_EQ(pixel_at(frame(), left - 1, 115), 0);
  }
  if (right < 319) {
    EXPECT_EQ(pixel_at(frame(), right + 1, 115), 0);
  }
  EXPECT_EQ(pixel_at(frame(), left + 1, MessageBoxTop + 1), 0);
  EXPECT_EQ(pixel_at(frame(), left + 1, MessageBoxBottom - 1), 0);
}

TEST_F(MessageBoxTest, TheBoxFitsItsTextAndIsCentred) {
  InCalculator = true;  // no wait
  struct Case {
    std::string text;
    int left, right;
  };
  const std::vector<Case> cases = {
      {"File Not Found.", 98, 221},                          // 15 characters: width 124
      {"Must be 0 or positive integers < 32768.", 2, 317},  // 39: width 316
      {"A", 154, 165},                                       // 1: width 12
      {"Problem with printer.", 74, 245},                    // 21: width 172
  };
  for (const Case& c : cases) {
    CgaMemory.fill(0);
    show_message_box(c.text);
    SCOPED_TRACE(c.text);
    expect_box(c.left, c.right);
    EXPECT_TRUE(text_at(frame(), c.text, c.left + 2, 120, 2, 0));
    EXPECT_TRUE(message_box_open());
  }
}

TEST_F(MessageBoxTest, ANewBoxReplacesTheOldOne) {
  InCalculator = true;
  show_message_box("Disk Full.");
  show_message_box("File Exists.");
  EXPECT_TRUE(find_text(frame(), "Disk Full.", 2).empty());
  EXPECT_EQ(find_text(frame(), "File Exists.", 2).size(), 1u);
  // The first box's pixels beyond the second one's are back as they were.
  close_message_box();
  EXPECT_FALSE(message_box_open());
  for (int x = 0; x < 320; ++x) EXPECT_EQ(pixel_at(frame(), x, 115), 0) << x;
}

TEST_F(MessageBoxTest, TheOneTooLongTextOverhangsEvenly) {
  InCalculator = true;
  show_error(16);
  // The box is held to the screen; the text starts 4 pixels off its left
  // edge, so its second character stands at x 4.
  expect_box(0, 319);
  EXPECT_TRUE(text_at(frame(), "OS: Attempt to remove current directory", 4, 120, 2, 0));
}

TEST_F(MessageBoxTest, OutsideTheCalculatorTheBoxWaitsForEnter) {
  ctrl_break_handler = record_mask_at_break;
  // Other keys are passed over; the Ctrl-Break shows the mask in force:
  // EXIT and MENU, to which the wait for Enter adds Enter, BACK, SKIP and
  // the page keys. EXIT answered No goes on waiting.
  type_keys("ab{Ctrl+Break}{Esc}n{Enter}");
  show_error(2);
  EXPECT_EQ(mask_at_break.high, 0x010E);
  EXPECT_EQ(mask_at_break.low, 0x0E00);
  EXPECT_TRUE(text_at(frame_at_break.data(), "File Not Found.", 100, 120, 2, 0));
  EXPECT_EQ(KeyGuideMask.high, 0x1234);
  EXPECT_EQ(KeyGuideMask.low, 0x5678);
  // Enter takes the box away.
  EXPECT_FALSE(message_box_open());
  // Nothing is left to type: a second message waits in vain.
  EXPECT_THROW(show_error(3), PlatformExit);
}

TEST_F(MessageBoxTest, KeysTypedBeforeTheMessageDoNotAnswerIt) {
  type_keys("");
  ASSERT_TRUE(bios_store_key(0x1C0D));
  EXPECT_THROW(show_error(2), PlatformExit);
}

TEST_F(MessageBoxTest, InsideTheCalculatorTheBoxStaysWithoutWaiting) {
  InCalculator = true;
  show_error(176);
  EXPECT_TRUE(message_box_open());
  EXPECT_EQ(find_text(frame(), "CANNOT COMPLETE THIS OPERATION.", 2).size(), 1u);
  EXPECT_EQ(KeyGuideMask.high, 0x1234);
}

TEST_F(MessageBoxTest, OutsideTheCalculatorMessage176TellsOfTheRestart) {
  ctrl_break_handler = record_mask_at_break;
  type_keys("{Ctrl+Break}{Enter}");
  show_error(176);
  EXPECT_EQ(find_text(frame_at_break.data(), "MEMORY FULL; RESTARTING SEQUENCE.", 2).size(), 1u);
}

TEST_F(MessageBoxTest, DosErrorsCloseThePopupWindowProgramErrorsDoNot) {
  InCalculator = true;
  struct Case {
    int number;
    bool popup_stays;
  };
  const Case cases[] = {{2, false}, {83, false}, {-1, false}, {84, true}, {166, true}, {215, true}};
  for (const Case& c : cases) {
    open_window(PopupWindow);
    show_error(c.number);
    EXPECT_EQ(PopupWindow.open, c.popup_stays) << c.number;
    close_all_windows();
  }
}

TEST_F(MessageBoxTest, TheWrongDiskMessageOffersOnlyExit) {
  ctrl_break_handler = record_mask_at_break;
  type_keys("{Ctrl+Break}{Enter}");
  show_error(215);
  // No MENU: EXIT, with what the wait for Enter adds to it.
  EXPECT_EQ(mask_at_break.high, 0x010E);
  EXPECT_EQ(mask_at_break.low, 0x0600);
  EXPECT_FALSE(WrongDiskFlag);
  EXPECT_EQ(KeyGuideMask.high, 0x1234);
}

TEST_F(MessageBoxTest, TheWrongDiskMessageNamesTheProgramDrive) {
  InCalculator = true;
  show_error(215);
  EXPECT_EQ(find_text(frame(), "Wrong disk in drive C.", 2).size(), 1u);
  ProgramDisk.recorded = true;
  ProgramDisk.drive = 'A';
  show_error(215);
  EXPECT_EQ(find_text(frame(), "Wrong disk in drive A.", 2).size(), 1u);
}

TEST_F(MessageBoxTest, ThePleaseWaitStripIsCentredAtTheBottom) {
  struct Case {
    int number;
    std::string text;
  };
  const Case cases[] = {
      {197, "Retrying last operation . . ."},       // 29 characters: x 43
      {204, "Please wait . . . loading data."},     // 31: x 35
      {205, "Please wait . . . loading defers."},   // 33: x 27
      {206, "Please wait . . . saving defers."},    // 32: x 31
  };
  for (const Case& c : cases) {
    CgaMemory.fill(0xFF);
    show_please_wait(c.number);
    EXPECT_TRUE(please_wait_open());
    int x = (319 - 8 * static_cast<int>(c.text.size())) / 2;
    EXPECT_TRUE(text_at(frame(), c.text, x, 10, 2, 0)) << c.text;
    // The strip spans the screen's width, rows 0 to 11.
    EXPECT_EQ(pixel_at(frame(), 0, 5), 2);
    EXPECT_EQ(pixel_at(frame(), 319, 5), 2);
    EXPECT_EQ(pixel_at(frame(), 1, 5), 0);
    EXPECT_EQ(pixel_at(frame(), 100, 12), 3);
    close_please_wait();
    EXPECT_FALSE(please_wait_open());
    EXPECT_EQ(pixel_at(frame(), 100, 5), 3) << "what lay under the strip is back";
  }
}

TEST_F(MessageBoxTest, ASecondNoticeReplacesTheFirst) {
  show_please_wait(205);
  show_please_wait(197);
  EXPECT_TRUE(find_text(frame(), "Please wait . . . loading defers.", 2).empty());
  EXPECT_EQ(find_text(frame(), "Retrying last operation . . .", 2).size(), 1u);
}

TEST_F(MessageBoxTest, ACriticalErrorShowsItsMessageAndRetries) {
  struct Case {
    int code;
    std::string text;
  };
  const Case cases[] = {
      {0, "Diskette Write Protected."}, {2, "Disk Not Ready."}, {9, "Please check your printer."},
      {10, "DOS: Write fault."},        {12, "Disk Not Ready."}, {13, "Disk Not Ready."},
      {-1, "Disk Not Ready."},
  };
  ctrl_break_handler = record_frames_at_break;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    frames_at_break.clear();
    // The second Ctrl-Break comes half a second into the retry notice.
    type_keys("{Ctrl+Break}{Enter}{wait 0.5}{Ctrl+Break}");
    show_please_wait(206);
    EXPECT_EQ(critical_error_retry(c.code), CriticalAnswerRetry);
    ASSERT_EQ(frames_at_break.size(), 2u);
    // While the message waited, the notice was gone and the message shown.
    EXPECT_EQ(find_text(frames_at_break[0].data(), c.text, 2).size(), 1u);
    EXPECT_TRUE(find_text(frames_at_break[0].data(), "Please wait . . . saving defers.", 2).empty());
    // Then the retry notice stood at the bottom of the screen.
    EXPECT_TRUE(text_at(frames_at_break[1].data(), "Retrying last operation . . .", 43, 10, 2, 0));
    EXPECT_FALSE(please_wait_open());
    EXPECT_FALSE(message_box_open());
  }
}

TEST_F(MessageBoxTest, InsideTheCalculatorACriticalErrorWaitsWithExitAndBreak) {
  InCalculator = true;
  ctrl_break_handler = record_mask_at_break;
  // The live Ctrl-Break asks "Want to continue?"; Yes goes on waiting.
  type_keys("{Ctrl+Break}y{Enter}");
  EXPECT_EQ(critical_error_retry(9), CriticalAnswerRetry);
  EXPECT_EQ(mask_at_break.high, 0x8102);
  EXPECT_EQ(mask_at_break.low, 0x0000);
  EXPECT_EQ(KeyGuideMask.high, 0x1234);
  EXPECT_EQ(KeyGuideMask.low, 0x5678);
  // Without an Enter to type the handler waits.
  type_keys("");
  EXPECT_THROW(critical_error_retry(9), PlatformExit);
}

TEST_F(MessageBoxTest, TheCalloutsShowMessagesAndHandleCriticalErrors) {
  install_driver_callouts();
  InCalculator = true;
  callouts.show_message(121);
  EXPECT_EQ(find_text(frame(), "Cannot find that file.", 2).size(), 1u);
  // Each entry takes the key typed for it.
  type_keys("{Enter}");
  callouts.critical_error(0);
  EXPECT_FALSE(key_available());
  type_keys("x");
  callouts.wait_for_key();
  EXPECT_FALSE(key_available());
}

}  // namespace
