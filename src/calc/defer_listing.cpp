// DDIR: the names of the defers in memory, oldest first, or the defer files
// of a directory (searched relative to the current directory), in the
// calculator's list layout.
#include <cstring>
#include <string>

#include "calc/calc_screen.h"
#include "calc/defers.h"
#include "calc/dispatch.h"
#include "lisp/builtins.h"
#include "lisp/identifiers.h"
#include "lisp/native.h"
#include "lisp/stores.h"
#include "lisp/value_stack.h"
#include "platform/callouts.h"
#include "platform/dos_files.h"

namespace {

constexpr int MsgNoneFound = 156;
constexpr int MsgNoDeferFiles = 163;
constexpr const char* DeferFilePattern = "*.SM";

// Slot `list` gets the names of DEFERCMDS, oldest first.
void list_names_in_memory(int list) {
  for (LispValue rest = value_cell(id::DEFERCMDS); is_pair(rest); rest = cdr_of(rest)) {
    LPUSH(car_or_self(car_of(rest)));
    LPUSH(slot_value(list));
    CONS();
    slot_ref(list) = LPOP();
  }
}

// Slot `list` gets the names, without extension, of the files the search
// of `pattern` finds, in the order found; false when it finds none.
bool list_defer_files(const std::string& pattern, int list) {
  DosFindArea area{};
  if (callouts.find_first(pattern.c_str(), &area) < 0) return false;
  do {
    char name[DosNameSize];
    std::memcpy(name, area.name, sizeof name);
    if (char* dot = std::strchr(name, '.')) *dot = '\0';
    LPUSH(make_text(name));
    LPUSH(slot_value(list));
    CONS();
    slot_ref(list) = LPOP();
  } while (callouts.find_next(&area) == 0);
  LPUSH(slot_value(list));
  REVERSE();
  slot_ref(list) = LPOP();
  return true;
}

}  // namespace

// (text) -> NIL
void DDIR() {
  const int base = native_enter(1, 1);
  const int list = base + 1;
  std::string path = is_text(slot_value(base)) ? text_chars(slot_value(base)) : "";
  path.erase(0, path.find_first_not_of(' '));
  path.erase(path.find_last_not_of(' ') + 1);
  if (path.empty()) {
    list_names_in_memory(list);
    if (slot_value(list) == NIL) {
      report_error(MsgNoneFound);
    } else {
      show_name_list(list);
    }
    native_return(base, NIL);
    return;
  }
  if (path.back() != '\\' && path.back() != ':') path += '\\';
  if (list_defer_files(path + DeferFilePattern, list)) {
    show_name_list(list);
  } else {
    report_error(MsgNoDeferFiles);
  }
  native_return(base, NIL);
}
