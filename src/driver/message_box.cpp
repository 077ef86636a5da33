// show_error, the message box, the please-wait strip and the DOS
// critical-error handler.
#include "driver/message_box.h"

#include <algorithm>
#include <string>

#include "driver/enter_wait.h"
#include "driver/file_layer.h"
#include "driver/messages.h"
#include "lessons/key_guide_mask.h"
#include "lisp/machine_flags.h"
#include "math/batch_text.h"
#include "platform/callouts.h"
#include "screen/frame_buffer.h"
#include "screen/graphics_context.h"
#include "screen/text_writer.h"
#include "screen/timing.h"
#include "screen/windows.h"

bool WrongDiskFlag = false;

namespace {

constexpr int CharacterWidth = 8;
// The box is two pixels wider than its text on each side.
constexpr int MessageBoxMargin = 2 * MessageBoxTextInset;
// No box is wider than the screen, whatever the text; a text this long is
// cut, which keeps every coordinate far inside 16 bits.
constexpr std::size_t LongestShownText = 80;

// The keys offered while a message waits: EXIT and MENU, or EXIT alone while
// the wrong disk is asked for.
constexpr KeyMask MessageWaitKeys = {0x0100, 0x0800};
constexpr KeyMask WrongDiskWaitKeys = {0x0100, 0x0000};
// The keys offered by the critical-error wait inside the calculator: EXIT
// and Ctrl-Break.
constexpr KeyMask CriticalWaitKeys = {0x8100, 0x0000};

// The critical-error codes DOS gives, and the message of the first.
constexpr int LastCriticalCode = 12;
constexpr int GeneralFailureMessage = 31;
constexpr int RetryNoticeMilliseconds = 1500;

// The drive the wrong-disk message names: the program disk's.
char program_disk_drive() { return ProgramDisk.recorded ? ProgramDisk.drive : CurrentDrive; }

}  // namespace

void show_error(int number) {
  std::string text = message_text(number, InCalculator, program_disk_drive());
  if (number == MsgWrongDisk) WrongDiskFlag = true;
  if (number < FirstProgramMessage && PopupWindow.open) close_window(PopupWindow);
  show_message_box(text);
}

void show_message_box(std::string_view text) {
  const KeyMask remembered = KeyGuideMask;
  close_message_box();

  std::string shown(text.substr(0, std::min(text.size(), LongestShownText)));
  // The string writer stops at a NUL.
  shown = shown.substr(0, shown.find('\0'));
  callouts.batch_event('!', batch_ascii_text(text.substr(0, text.find('\0'))).c_str());
  const int width = CharacterWidth * static_cast<int>(shown.size()) + MessageBoxMargin;
  const int left = (ScreenWidth - width) / 2;
  // A text wider than the screen (message 16 is 41 characters) keeps its
  // centred start, so that both ends lose the same, but the box itself is
  // held to the screen.
  set_window_rectangle(MessageBox, std::max(left, 0), MessageBoxTop, std::min(left + width - 1, ScreenRight),
                       MessageBoxBottom);
  open_window(MessageBox);
  move_cursor(MessageBox.context, left + MessageBoxTextInset, MessageBox.context.clip_top);
  write_string(MessageBox.context, shown.c_str());

  if (!InCalculator) {
    KeyGuideMask = WrongDiskFlag ? WrongDiskWaitKeys : MessageWaitKeys;
    redraw_key_guides();
    wait_for_enter_key();
  }
  WrongDiskFlag = false;
  KeyGuideMask = remembered;
}

void close_message_box() {
  if (MessageBox.open) close_window(MessageBox);
}

bool message_box_open() { return MessageBox.open; }

void show_please_wait(int number) {
  const char* notice = notice_text(number);
  // Only the four notices are ever asked for; any other number shows what
  // show_error would, rather than an empty strip.
  std::string text = notice ? notice : message_text(number, InCalculator, program_disk_drive());
  text = text.substr(0, std::min(text.size(), LongestShownText));
  open_window(BottomLine);
  // A strip left open by an earlier notice is cleared for the new one.
  clear_window(BottomLine.context);
  move_cursor(BottomLine.context, (ScreenRight - CharacterWidth * static_cast<int>(text.size())) / 2,
              BottomLine.context.clip_top);
  write_string(BottomLine.context, text.c_str());
}

void close_please_wait() {
  if (BottomLine.open) close_window(BottomLine);
}

bool please_wait_open() { return BottomLine.open; }

int critical_error_retry(int code) {
  close_please_wait();
  show_error(code >= 0 && code <= LastCriticalCode ? MsgWriteProtected + code : GeneralFailureMessage);
  if (InCalculator) {
    const KeyMask remembered = KeyGuideMask;
    KeyGuideMask = CriticalWaitKeys;
    wait_for_enter_key();
    KeyGuideMask = remembered;
  }
  show_please_wait(NoticeRetrying);
  delay(RetryNoticeMilliseconds);
  close_please_wait();
  return CriticalAnswerRetry;
}
