// The waits that the message layer makes on the keyboard. The guided key
// reader, with its strip of key guides and its hot keys, belongs to the
// lesson layer; until it takes these over, they read the keyboard plainly.
#pragma once

// Brings the key-guide strip up to date with KeyGuideMask.
void redraw_key_guides();

// Waits until the user presses Enter (key code 0x86), as the guided reader's
// wait for Enter does, closing the message box on Enter as its Enter key
// does.
void wait_for_enter_key();

// Waits for any key (the LISP machine's error prompt).
void wait_for_any_key();
