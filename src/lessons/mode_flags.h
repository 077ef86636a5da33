// Flags of the running system that the key reader and the menus read but
// that the course driver sets: a menu of the course is waiting for a
// choice, and a student is signing on. They live here, below the driver,
// so that the lesson layer can see them.
#pragma once

// A course menu waits for a choice: the MENU key then goes to the menu
// without asking (the calculator-only run sets it so that no MENU is
// offered).
extern bool MenuActive;
// Sign-on is in progress: BACK, SKIP, the page keys and CALC are handed to
// the sign-on screens as plain keys, and HELP shows the editing
// instructions.
extern bool SigningOn;
