// The speaker: a tone and the error beep.
#pragma once

// Whether refused keys and errors beep: the teacher's error-beep option.
// It lives here, where the beep is made, until the user-list record that
// stores the option takes it over; start-up copies the option into it.
extern bool ErrorBeepEnabled;

// Sounds the speaker with timer divisor `divisor` (1193180 / divisor Hz)
// for 200 delay units.
void tone(int divisor);
// Flushes the keyboard, then sounds tone 800 (about 1490 Hz) when error
// beeps are on.
void error_beep();
