// The waits that the message layer makes on the keyboard, made by the
// guided key reader of the lesson layer with its strip of key guides and
// its hot keys.
#pragma once

// Brings the key-guide strip up to date with KeyGuideMask.
void redraw_key_guides();

// The guided reader's wait for Enter (key code 0x86); its Enter key closes
// the message box. The hot keys that the mask leaves live are served.
void wait_for_enter_key();

// Waits for any key (the LISP machine's error prompt).
void wait_for_any_key();
