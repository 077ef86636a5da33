// The score sheet and the user list as the printer gets them.
#include "driver/printouts.h"

#include <initializer_list>

#include "screen/printer.h"

namespace {

// Prints the parts in order; false at the first that fails.
bool print_parts(std::initializer_list<const char*> parts) {
  for (const char* part : parts) {
    if (!print_string(part)) return false;
  }
  return true;
}

}  // namespace

bool print_score_sheet(const char* title, const char* name, const char* heading, const char* score_line) {
  return print_parts({"                      ", title, "\n\n\n", "                                     ",
                      "Date: _____________", "\n\nName: ", name, "\n\n\n", heading, "\n\n\n", score_line,
                      "\n\n\n\n\n\n\n\n\n\n"});
}
