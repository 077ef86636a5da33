// Defer files: the file names of SAVE and LOAD, the bytes of a defer file,
// SAVE (a crash-safe replace of the whole file) and LOAD (every datum read
// carefully and checked before anything is defined; nothing is ever
// evaluated).
//
// A defer file holds, per public defer and newest first:
//   (DEF_DEFER "NAME" '( CR LF
//   "line" CR LF            for each line, in order
//   )) LF CR LF CR
// with the six glyph codes written as # & * _ { }, as the printer writes
// them; the reader turns them back, so every line comes back as it was.
#include <cctype>
#include <cstring>
#include <string>

#include "calc/defers.h"
#include "calc/defers_flag.h"
#include "calc/dispatch.h"
#include "lisp/builtins.h"
#include "lisp/char_translation.h"
#include "lisp/identifiers.h"
#include "lisp/native.h"
#include "lisp/reader.h"
#include "lisp/stores.h"
#include "lisp/value_stack.h"
#include "platform/callouts.h"
#include "platform/dos_files.h"

namespace {

constexpr int MsgDiskFull = 36;
constexpr int MsgCannotFindFile = 121;
constexpr int MsgCannotOpenFile = 124;
constexpr int MsgNoDefersToSave = 162;
constexpr int MsgUseFileName = 198;
constexpr int MsgFileNameIncorrect = 217;
constexpr int NoticeLoadingDefers = 205;
constexpr int NoticeSavingDefers = 206;
constexpr const char* OverwriteQuestion = "Overwrite?";
constexpr const char* NotADeferFile = "Not a defer file; nothing loaded.";

constexpr int LongestBaseName = 8;
constexpr const char* DeferFileExtension = ".SM";
constexpr int OpenForReading = 0;

bool is_ascii_letter(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Appends the characters of a text as the printer writes them.
void append_printed(std::string& bytes, const char* chars) {
  for (; *chars != '\0'; ++chars) bytes += static_cast<char>(to_external_char(static_cast<unsigned char>(*chars)));
}

bool is_private(LispValue name) { return is_text(name) && text_chars(name)[0] == '$'; }

// Whether DEFERCMDS holds a defer that SAVE writes.
bool has_public_defer() {
  for (LispValue rest = value_cell(id::DEFERCMDS); is_pair(rest); rest = cdr_of(rest)) {
    const LispValue name = car_or_self(car_of(rest));
    if (is_text(name) && !is_private(name)) return true;
  }
  return false;
}

// Whether a datum read from a defer file is exactly
// (DEF_DEFER name (QUOTE lines)) with a public name and defer lines.
bool is_defer_form(LispValue form) {
  if (!is_pair(form) || car_of(form) != id::DEF_DEFER) return false;
  const LispValue after_head = cdr_of(form);
  if (!is_pair(after_head) || !is_pair(cdr_of(after_head)) || cdr_of(cdr_of(after_head)) != NIL) return false;
  const LispValue name = car_of(after_head);
  const LispValue quoted = car_of(cdr_of(after_head));
  if (!is_text(name) || !is_defer_name(text_chars(name), false)) return false;
  if (!is_pair(quoted) || car_of(quoted) != id::QUOTE || !is_pair(cdr_of(quoted)) || cdr_of(cdr_of(quoted)) != NIL) {
    return false;
  }
  return are_defer_lines(car_of(cdr_of(quoted)));
}

// Reads the open LISP input file to its end, keeping the defers of its
// forms, (name . lines) newest last, in slot `found`. False as soon as a
// datum is anything but a defer form or a comment.
bool read_defer_forms(int found) {
  for (;;) {
    CarefulRead read{};
    read_datum_carefully(lisp_file_source, read);
    if (read.foreign || read.cut_short) return false;
    if (read.ended) return true;
    const LispValue form = element(0);
    if (form != NIL) {
      if (!is_defer_form(form)) return false;
      LPUSH(car_of(cdr_of(form)));
      LPUSH(car_of(cdr_of(car_of(cdr_of(cdr_of(form))))));
      CONS();
      LPUSH(slot_value(found));
      CONS();
      slot_ref(found) = LPOP();
    }
    LPOP();
  }
}

// Defines the defers of slot `found` in file order.
void define_found(int found) {
  LPUSH(slot_value(found));
  REVERSE();
  for (slot_ref(found) = LPOP(); is_pair(slot_value(found)); slot_ref(found) = cdr_of(slot_value(found))) {
    const LispValue defer = car_of(slot_value(found));
    LPUSH(car_of(defer));
    LPUSH(cdr_of(defer));
    DEF_DEFER();
    LPOP();
  }
}

// The file name of the command's text in slot `text`, or the abort with
// what is wrong with it.
std::string path_of(int text) {
  std::string path;
  const int message = defer_file_path(is_text(slot_value(text)) ? text_chars(slot_value(text)) : "", path);
  if (message != 0) abandon_command(message);
  return path;
}

}  // namespace

// Letters, digits, ':' and '\' make the name; a '.' or a blank ends it.
int defer_file_path(const char* text, std::string& path) {
  std::size_t length = 0;
  for (;; ++length) {
    const unsigned char c = static_cast<unsigned char>(text[length]);
    if (c == '\0' || c == '.' || c == ' ') break;
    if (!is_ascii_letter(c) && !(c >= '0' && c <= '9') && c != ':' && c != '\\') return MsgFileNameIncorrect;
  }
  const std::string name(text, length);
  const std::size_t cut = name.find_last_of("\\:");
  const std::string base = cut == std::string::npos ? name : name.substr(cut + 1);
  if (base.empty()) return MsgUseFileName;
  if (!is_ascii_letter(static_cast<unsigned char>(base[0])) || base.size() > LongestBaseName) {
    return MsgFileNameIncorrect;
  }
  path = (cut == std::string::npos ? std::string(callouts.defer_path()) : std::string()) + name + DeferFileExtension;
  return 0;
}

std::string defer_file_bytes() {
  std::string bytes;
  for (LispValue rest = value_cell(id::DEFERCMDS); is_pair(rest); rest = cdr_of(rest)) {
    const LispValue defer = car_of(rest);
    const LispValue name = car_or_self(defer);
    if (!is_text(name) || is_private(name)) continue;
    bytes += "(DEF_DEFER \"";
    append_printed(bytes, text_chars(name));
    bytes += "\" '(\r\n";
    for (LispValue line = cdr_or_nil(defer); is_pair(line); line = cdr_of(line)) {
      bytes += '"';
      if (is_text(car_of(line))) append_printed(bytes, text_chars(car_of(line)));
      bytes += "\"\r\n";
    }
    bytes += "))\n\r\n\r";
  }
  return bytes;
}

// (text) -> NIL. The earlier file stays whole until the new one is
// complete; DefersChanged is cleared only then.
void SAVE() {
  const int base = native_enter(1);
  if (!has_public_defer()) {
    report_error(MsgNoDefersToSave);
    native_return(base, NIL);
    return;
  }
  const std::string path = path_of(base);
  const int existing = callouts.file_open_unwatched(path.c_str(), OpenForReading);
  if (existing >= 0) {
    callouts.file_close(existing);
    if (!callouts.ask_yes_no(OverwriteQuestion)) {
      native_return(base, NIL);
      return;
    }
  }
  const std::string bytes = defer_file_bytes();
  callouts.show_please_wait(NoticeSavingDefers);
  int written;
  try {
    written = callouts.file_replace(path.c_str(), bytes.data(), static_cast<int>(bytes.size()));
  } catch (...) {
    callouts.close_please_wait();
    throw;
  }
  callouts.close_please_wait();
  if (written < 0) abandon_command(callouts.last_dos_error() == dos_error::DiskFull ? MsgDiskFull : MsgCannotOpenFile);
  set_defers_changed(false);
  native_return(base, NIL);
}

// (text) -> NIL. Either every form of the file is a defer form and all are
// defined, or nothing is; the reading makes no identifiers.
void LOAD() {
  const int base = native_enter(1, 1);
  const int found = base + 1;
  const std::string path = path_of(base);
  if (open_lisp_input(path.c_str(), false) == 0) {
    report_error(MsgCannotFindFile);
    native_return(base, NIL);
    return;
  }
  callouts.show_please_wait(NoticeLoadingDefers);
  bool whole = false;
  try {
    whole = read_defer_forms(found);
  } catch (...) {
    close_lisp_input();
    callouts.close_please_wait();
    throw;
  }
  close_lisp_input();
  callouts.close_please_wait();
  if (whole) {
    define_found(found);
  } else {
    report_error_text(NotADeferFile);
  }
  native_return(base, NIL);
}
