// How key words reach the keyboard buffer: the key-script player (headless
// runs and scripted desktop runs), and the Ctrl-Break delivery shared by
// every source.
#pragma once

#include <vector>

#include "platform/key_script.h"

// Ctrl-Break: runs ctrl_break_handler, then queues the key word 0x0000.
void deliver_ctrl_break();

// Plays `events` from now on (an empty list ends the program at the first
// key read). The first event's time counts from now.
void play_key_script(std::vector<KeyEvent> events);
// No script: keys come from the window or the console.
void stop_key_script();
bool key_script_active();

// The program asks for a key while the buffer is empty. Moves the next
// script key into the buffer once its time has come, taking snapshots and
// toggling Num Lock on the way. `blocking` (a read) waits for the key's time
// and, when the script has run out, ends the run with 240; a test does not
// wait.
void key_script_pull(bool blocking);
// A key word left the buffer: the next key's wait counts from now, and a
// Ctrl-Break that follows at once takes effect.
void key_script_key_read();
// A Ctrl-Break whose wait has passed takes effect without being asked for.
void key_script_service();
