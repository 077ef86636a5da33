// The defers' changed-since-saved flag.
#include "calc/defers_flag.h"

bool DefersChanged = false;

// Read by the quit check and the hot keys' defers check.
bool defers_changed() { return DefersChanged; }

// Stores the answer of the defers check, or a change made by a defer command.
void set_defers_changed(bool changed) { DefersChanged = changed; }

// Forgets the changes (settings reset).
void clear_defers_changed() { DefersChanged = false; }
