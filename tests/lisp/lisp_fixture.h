// A freshly initialised LISP machine for each test, with callouts that
// record what the stores report.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lisp/lisp_error.h"
#include "lisp/stores.h"
#include "platform/callouts.h"
#include "platform/unwind.h"

// Messages reported through the calculator's error reporter.
inline std::vector<int> ReportedErrors;
// Messages shown through the message display.
inline std::vector<int> ShownMessages;
// Messages of the LISP errors raised (the break loop is not entered).
inline std::vector<std::string> LispErrors;

class LispTest : public testing::Test {
 protected:
  void SetUp() override {
    reset_callouts();
    ReportedErrors.clear();
    ShownMessages.clear();
    LispErrors.clear();
    lisp_error_observer = [](const char* message, LispValue) { LispErrors.emplace_back(message); };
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
