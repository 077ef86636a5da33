// The driver's mode flags that the lesson layer reads; both clear at start.
#include "lessons/mode_flags.h"

bool MenuActive = false;
bool SigningOn = false;
