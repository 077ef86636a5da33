// Helpers for the reader and printer tests: a fresh machine over the fake
// file layer with LISP errors and reported messages recorded, reading a
// datum from a C++ string through the list source or the file source, and
// catching what the printer writes by sending the LISP output to a fake
// file.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lisp/builtins.h"
#include "lisp/identifiers.h"
#include "lisp/lisp_error.h"
#include "lisp/printer.h"
#include "lisp/reader.h"
#include "lisp/stores.h"
#include "lisp/value_stack.h"
#include "lisp_file_fake.h"
#include "platform/callouts.h"

namespace reader_printer_helpers {

// One LISP error as lisp_error received it.
struct RaisedError {
  std::string message;
  LispValue culprit;
};

// The LISP errors raised (the break loop is not entered).
inline std::vector<RaisedError> Errors;
// Messages reported through the calculator's error reporter.
inline std::vector<int> ReportedMessages;

// The LISP error observer: records the error and returns to the raiser.
inline void record_error(const char* message, LispValue culprit) { Errors.push_back({message, culprit}); }
// The error reporter: records the message number.
inline void record_report(int number) { ReportedMessages.push_back(number); }

// A freshly initialised LISP machine over the fake file layer, with errors
// and reported messages recorded; the LISP files are closed afterwards.
class ReaderPrinterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    lisp_initialise();
    reset_callouts();
    lisp_file_fake::install();
    callouts.report_error = record_report;
    Errors.clear();
    ReportedMessages.clear();
    lisp_error_observer = record_error;
  }
  void TearDown() override {
    close_lisp_input();
    close_lisp_output();
    lisp_error_observer = nullptr;
    reset_callouts();
  }
};

inline constexpr const char* CaptureFile = "CAPTURE.OUT";

// Pushes the list of character identifiers of `chars`.
inline void push_char_list(const std::string& chars) {
  LPUSH(NIL);
  for (auto it = chars.rbegin(); it != chars.rend(); ++it) {
    LPUSH(character(static_cast<unsigned char>(*it)));
    SWAP();
    CONS();
  }
}

// The datum IMPLODE makes of the characters, pushed.
inline void implode_string(const std::string& chars) {
  push_char_list(chars);
  IMPLODE();
}

// Starts catching the LISP output.
inline void begin_capture() { open_lisp_output(CaptureFile); }

// Stops catching and answers what was written.
inline std::string end_capture() {
  close_lisp_output();
  return lisp_file_fake::Files[CaptureFile];
}

// What PRIN1 writes for the value on top of the stack (which stays there).
inline std::string printed_top() {
  begin_capture();
  DUP();
  PRIN1();
  LPOP();
  return end_capture();
}

// What PRIN1 writes for the datum the list source reads from `chars`.
inline std::string implode_printed(const std::string& chars) {
  implode_string(chars);
  std::string out = printed_top();
  LPOP();
  return out;
}

// Every datum READF finds in a file holding `contents`, printed, up to and
// including the first EOFL.
inline std::vector<std::string> file_data_printed(const std::string& contents, int limit = 100) {
  lisp_file_fake::Files["DATA.LSP"] = contents;
  std::vector<std::string> data;
  open_lisp_input("DATA.LSP");
  for (int i = 0; i < limit; ++i) {
    READF();
    bool end = element(0) == id::EOFL;
    data.push_back(printed_top());
    LPOP();
    if (end) break;
  }
  close_lisp_input();
  return data;
}

}  // namespace reader_printer_helpers
