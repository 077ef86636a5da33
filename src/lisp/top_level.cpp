// The DRIVER loop.
#include "lisp/top_level.h"

#include "lisp/eval.h"
#include "lisp/identifiers.h"
#include "lisp/native.h"
#include "lisp/printer.h"
#include "lisp/reader.h"
#include "lisp/stores.h"
#include "platform/unwind.h"

namespace {

// The unwind value of (QUIT): the same exit as a confirmed EXIT.
constexpr int QuitProgramExit = -1;

constexpr const char* BuildDateLine = "Built " VELMAR_BUILD_DATE;

}  // namespace

// () -> QUIT: the greeting, then read, evaluate and print until QUIT.
void DRIVER() {
  int base = native_enter(0);
  print_new_line();
  print_line("Welcome to NOLAK");
  print_line(BuildDateLine);
  print_new_line();
  for (;;) {
    print_chars("> ");
    READ();
    LispValue datum = slot_value(StackTop);
    if (datum == id::QUIT) break;
    if (is_pair(datum) && car_of(datum) == id::QUIT) fatal_unwind(QuitProgramExit);
    EVAL();
    PRINT();
    LPOP();
  }
  NIP(StackTop - base);
}
