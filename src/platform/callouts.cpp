// Default entries of the upward-call record: each reports on standard error
// what it was asked to do, so that nothing is lost before its owner exists.
#include "platform/callouts.h"

#include <cstdio>

namespace {

void default_report_error(int number) { std::fprintf(stderr, "velmar: error %d\n", number); }

void default_show_message(int number) { std::fprintf(stderr, "velmar: message %d\n", number); }

void default_clear_history_count() {}

}  // namespace

Callouts callouts = {default_report_error, default_show_message, default_clear_history_count};

void reset_callouts() {
  callouts = {default_report_error, default_show_message, default_clear_history_count};
}
