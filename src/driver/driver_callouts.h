// The driver's entries of the upward-call record.
#pragma once

// Points the message, file and key-wait entries of the callouts record at
// the driver's own routines; called once at start-up.
void install_driver_callouts();
