// Default entries of the upward-call record: each reports on standard error
// what it was asked to do, so that nothing is lost before its owner exists.
#include "platform/callouts.h"

#include <cstdio>

namespace {

void default_report_error(int number) { std::fprintf(stderr, "velmar: error %d\n", number); }

void default_clear_history_count() {}

void default_restore_calculator_windows() {}

void default_report_error_text(const char* text) { std::fprintf(stderr, "velmar: %s\n", text); }

void default_show_message(int number) { std::fprintf(stderr, "velmar: message %d\n", number); }

void default_wait_for_key() {}

int default_file_open(const char* name, int) {
  std::fprintf(stderr, "velmar: no file layer to open %s\n", name);
  return -1;
}

int default_file_create(const char* name) { return default_file_open(name, 1); }

int default_file_read(int, void*, int) { return -1; }

int default_file_write(int, const void*, int) { return -1; }

int default_file_close(int) { return 0; }

std::int32_t default_file_seek(int, std::int32_t, int) { return -1; }

std::uint16_t default_last_dos_error() { return 0; }

void default_critical_error(int code) { std::fprintf(stderr, "velmar: critical error %d\n", code); }

const std::uint8_t* default_font_glyph(std::uint8_t) {
  static const std::uint8_t blank[10] = {};
  return blank;
}

void default_record_menu_item(int x, int y) {
  std::fprintf(stderr, "velmar: no menu list to record the item at (%d, %d)\n", x, y);
}

// Silent: a window without an owner's routine is repainted by the screen
// layer itself, which is the normal case, not a loss.
bool default_repaint_window(void*) { return false; }

void default_poll_break() { std::fprintf(stderr, "velmar: break requested, no break poll to answer it\n"); }

// Until the key-guide layer is installed the mask is kept here, so that
// what is set can be read back.
std::uint32_t DefaultKeyGuideMask = 0;

std::uint32_t default_key_guide_mask() { return DefaultKeyGuideMask; }

void default_set_key_guide_mask(std::uint16_t high, std::uint16_t low) {
  DefaultKeyGuideMask = (static_cast<std::uint32_t>(high) << 16) | low;
}

void default_wait_for_enter() { std::fprintf(stderr, "velmar: no key reader to wait for Enter\n"); }

// Answers Enter, so that a loop that waits for its end key ends.
std::uint8_t default_read_guided_key(void*) {
  std::fprintf(stderr, "velmar: no key reader to read a key\n");
  return 0x86;
}

void default_clear_key_guides() {}

bool default_ask_yes_no(const char* question) {
  std::fprintf(stderr, "velmar: no Yes/No strip to ask \"%s\"; taken as No\n", question);
  return false;
}

bool default_menu_active() { return false; }

void default_menu_restart(int value) {
  std::fprintf(stderr, "velmar: no course menu to return to with %d\n", value);
}

// Hands back an empty line, as if Enter had been pressed at once.
void default_edit_line(void*, char* line, int size) {
  std::fprintf(stderr, "velmar: no line editor to read a line\n");
  if (size > 0) line[0] = '\0';
}

void default_show_message_text(const char* text) { std::fprintf(stderr, "velmar: %s\n", text); }

void default_set_help_page(int) {}

bool default_load_help_member(const char* name) {
  std::fprintf(stderr, "velmar: no lesson data file to load help member %s\n", name);
  return false;
}

void default_run_help_member() { std::fprintf(stderr, "velmar: no help member loaded to run\n"); }

// Defer files go to the current directory until the driver says otherwise.
const char* default_defer_path() { return ""; }

int default_file_replace(const char* name, const void*, int) { return default_file_open(name, 1); }

int default_find_first(const char* pattern, DosFindArea*) { return default_file_open(pattern, 0); }

int default_find_next(DosFindArea*) { return -1; }

void default_show_please_wait(int number) { std::fprintf(stderr, "velmar: notice %d\n", number); }

void default_close_please_wait() {}

}  // namespace

// Batch events outside batch mode go nowhere.
void ignore_batch_event(char, const char*) {}

namespace {

constexpr Callouts DefaultCallouts = {
    default_report_error,  default_clear_history_count, default_restore_calculator_windows,
    default_report_error_text,
    default_show_message,  default_wait_for_key,        default_file_open,
    default_file_create,   default_file_read,           default_file_write,
    default_file_close,    default_file_seek,           default_last_dos_error,
    default_critical_error,      default_font_glyph,
    default_record_menu_item, default_repaint_window,  default_poll_break,
    default_key_guide_mask, default_set_key_guide_mask, default_wait_for_enter,
    default_read_guided_key,
    default_clear_key_guides, default_ask_yes_no,      default_menu_active,
    default_menu_restart,   default_edit_line,         default_show_message_text,
    default_set_help_page,  default_load_help_member,  default_run_help_member,
    default_defer_path,     default_file_open,         default_file_replace,
    default_find_first,     default_find_next,
    default_show_please_wait, default_close_please_wait,
    ignore_batch_event,
};

}  // namespace

Callouts callouts = DefaultCallouts;

void reset_callouts() { callouts = DefaultCallouts; }
