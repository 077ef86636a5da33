// A freshly initialised LISP machine for each test, with callouts that
// record what the stores report, LISP errors recorded (message and printed
// culprit) instead of opening the break loop, and data written as LISP
// text read with the system's reader.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lisp/lisp_error.h"
#include "lisp/printer.h"
#include "lisp/reader.h"
#include "lisp/stores.h"
#include "lisp/value_stack.h"
#include "platform/callouts.h"
#include "platform/unwind.h"

// One LISP error as lisp_error received it; the culprit as printed.
struct RecordedLispError {
  std::string message;
  std::string culprit;
  bool operator==(const RecordedLispError&) const = default;
};

// Messages reported through the calculator's error reporter.
inline std::vector<int> ReportedErrors;
// Messages shown through the message display.
inline std::vector<int> ShownMessages;
// The LISP errors raised (the break loop is not entered).
inline std::vector<RecordedLispError> LispErrors;

// The printed form of v, as PRIN1 would write it.
inline std::string printed_form(LispValue v) {
  LPUSH(v);
  EXPLODE();
  std::string text;
  for (LispValue l = slot_value(StackTop); is_pair(l); l = cdr_of(l)) {
    text += static_cast<char>(identifier_number(car_of(l)));
  }
  LPOP();
  return text;
}

// The messages of the recorded LISP errors, in the order raised.
inline std::vector<std::string> lisp_error_messages() {
  std::vector<std::string> messages;
  for (const RecordedLispError& error : LispErrors) messages.push_back(error.message);
  return messages;
}

// The rest of the text push_datum is reading.
inline const char* DatumText = "";
// The reader's character source over DatumText; -1 at its end.
inline int datum_source() { return *DatumText ? static_cast<unsigned char>(*DatumText++) : -1; }

// Reads the datum written in `text` and pushes it.
inline void push_datum(const char* text) {
  DatumText = text;
  read_datum(datum_source);
}

class LispTest : public testing::Test {
 protected:
  void SetUp() override {
    reset_callouts();
    ReportedErrors.clear();
    ShownMessages.clear();
    LispErrors.clear();
    lisp_error_observer = [](const char* message, LispValue culprit) {
      LispErrors.push_back({message, printed_form(culprit)});
    };
    callouts.report_error = [](int n) { ReportedErrors.push_back(n); };
    callouts.show_message = [](int n) { ShownMessages.push_back(n); };
    lisp_initialise();
  }
  void TearDown() override {
    reset_callouts();
    lisp_error_observer = nullptr;
  }
};

// Runs `work`, which must end in the system restart; answers whether it did.
// Without a catch frame the restart's throw ends at the top level with 104.
template <class Work>
bool ends_in_restart(Work work) {
  try {
    work();
  } catch (const FatalUnwind& unwind) {
    return unwind.value == 104;
  }
  return false;
}
