// The last screen of a run that reached the course part: the reminder of
// how to sign on next time, for a signed-on user, and the message of a
// fatal error.
#pragma once

// The reminder's box in the main window (colour 3 on 0, framed in colour
// 3): x 16..303, y 56..164, the name on a highlighted band (colour 0 on 3)
// in the middle of it.
inline constexpr int ExitBoxLeft = 16;
inline constexpr int ExitBoxTop = 164;
inline constexpr int ExitBoxRight = 303;
inline constexpr int ExitBoxBottom = 56;
// Where the box's lines and the name stand (top-left of the first cell).
inline constexpr int ExitTextLeft = 20;
inline constexpr int ExitNameLeft = 52;
inline constexpr int ExitNameTop = 128;

// Shows the exit screen for the run's result and waits for Enter when it
// shows anything: the "EXIT" reminder when CurrentUser has a name, then,
// for a result above 0, "CANNOT RECOVER FROM FATAL ERROR" with the error's
// message. Keys pressed on it never change the result.
void show_exit_screen(int result);
