// The web front end: the program served to a web browser on the loopback
// address (or, with --web-allow-remote, another one), as a window front
// end. It shows the display memory in the page, takes the keys typed there
// and plays the speaker's tones; closing the page leaves the program
// waiting for it to come back, as a window that is hidden, and closing it
// tells the page the exit code and stops the server. The HTTP server lives
// in the module velmar-web.so beside the program, loaded only when this
// front end opens.
#pragma once

#include "platform/frontend.h"

// The module's file name, looked for beside the program.
inline constexpr const char* WebServerModuleName = "velmar-web.so";

// Opening loads the server module (--web-library, else velmar-web.so
// beside the program; LibraryMissing when that fails), makes the key,
// listens on the --web address (the size is not used) and prints
// "VELMAR is at http://ADDRESS:PORT/?key=TOKEN" on standard output.
extern const WindowFrontEnd WebWindow;
