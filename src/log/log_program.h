// velmar-log: class logs turned into CSV and an HTML report for teachers.
#pragma once

// Exit codes.
inline constexpr int LogExitDone = 0;
inline constexpr int LogExitSkipped = 1;  // some bytes were not records (the outputs are written)
inline constexpr int LogExitFailed = 2;   // a usage error, or a file that cannot be read or written

// The program: `velmar-log [--csv=FILE|-] [--html=FILE] [--title=TEXT]
// [--course=DATFILE] LOG...`.
int run_velmar_log(int argc, char** argv);
