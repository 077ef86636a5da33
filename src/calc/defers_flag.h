// Whether the defers were changed since they were last saved: the
// calculator asks to save them before it is left while this is set.
#pragma once

// Set by the defer commands when a defer is made or changed; the answer
// to "Want to save defers?" is stored back into it.
extern bool DefersChanged;

bool defers_changed();
void set_defers_changed(bool changed);
// The settings reset at every lesson member start forgets the changes.
void clear_defers_changed();
