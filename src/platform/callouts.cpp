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

constexpr Callouts DefaultCallouts = {
    default_report_error,  default_clear_history_count, default_restore_calculator_windows,
    default_report_error_text,
    default_show_message,  default_wait_for_key,        default_file_open,
    default_file_create,   default_file_read,           default_file_write,
    default_file_close,    default_critical_error,      default_font_glyph,
    default_record_menu_item, default_repaint_window,  default_poll_break,
};

}  // namespace

Callouts callouts = DefaultCallouts;

void reset_callouts() { callouts = DefaultCallouts; }
