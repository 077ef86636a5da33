// The ways of putting one line of text before the user: the message box in
// the middle of the screen (Enter to go on, outside the calculator), the
// please-wait strip at the bottom, and the handler of DOS critical errors,
// which shows what went wrong and has DOS retry.
#pragma once

#include <string_view>

// Set while the wrong-disk message is on screen; the wait then offers only
// EXIT besides Enter.
extern bool WrongDiskFlag;

// The message box's fixed rows and text inset.
inline constexpr int MessageBoxTop = 121;
inline constexpr int MessageBoxBottom = 108;
inline constexpr int MessageBoxTextInset = 2;

// Shows message `number` (its text from the message table) in the message
// box. A DOS error first closes the pop-up window, so that the message is
// not shown over a help page or a list.
void show_error(int number);

// Shows `text` as one line in the message box and, outside the calculator,
// waits for Enter. The box stays on screen until the next message box or
// until its owner closes it.
void show_message_box(std::string_view text);

// Closes the message box if it is open.
void close_message_box();
bool message_box_open();

// Opens the progress strip with notice `number`; the caller closes it.
void show_please_wait(int number);
// Closes the progress strip if it is open.
void close_please_wait();
bool please_wait_open();

// DOS's answer codes of a critical-error handler.
inline constexpr int CriticalAnswerRetry = 1;

// Runs inside a DOS call that met critical error `code` (0 write-protected,
// 1 bad unit, 2 drive not ready, ... 12 general failure): shows the message,
// shows the retry notice for a moment, and answers "retry". There is no
// abort.
int critical_error_retry(int code);
