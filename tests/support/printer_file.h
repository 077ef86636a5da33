// A test fixture with the stand-in printer connected to a file of the test
// process's own, the messages shown recorded, and the bytes printed read
// back.
#pragma once

#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/callouts.h"
#include "platform/printer_port.h"
#include "screen/printer.h"

// `count` line ends as the printer gets them: CR LF each.
inline std::string crlf(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += "\r\n";
  return text;
}

// A score sheet as printed: 22 blanks and the title, three line ends, 37
// blanks and the date line, two line ends, the name, three line ends, the
// heading, three line ends, the score line and ten line ends.
inline std::string score_sheet_bytes(const std::string& title, const std::string& name, const std::string& heading,
                                     const std::string& line) {
  return std::string(22, ' ') + title + crlf(3) + std::string(37, ' ') + "Date: _____________" + crlf(2) +
         "Name: " + name + crlf(3) + heading + crlf(3) + line + crlf(10);
}
inline const std::string QuizScoreLine = "10 problems, 6 right at once, 1 at the second try";
inline const std::string QuizSheet = score_sheet_bytes("ALGEBRA QUIZ", "ANN LEE", "Your score:", QuizScoreLine);

class PrinterFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    messages().clear();
    reset_callouts();
    callouts.show_message = [](int number) { messages().push_back(number); };
    // A name of this process's own: the tests run in parallel, and other
    // builds' tests may run on the same machine.
    path = ::testing::TempDir() + "velmar_printer_test_" + std::to_string(getpid()) + ".prn";
  }
  void TearDown() override {
    disconnect_printer();
    PrinterReady = false;
    reset_callouts();
    std::remove(path.c_str());
  }
  // Connects the printer to the test's file, failing after `fail_after`
  // bytes when that is 0 or more.
  void connect(long long fail_after = -1) {
    std::string message;
    ASSERT_TRUE(connect_printer_file(path, fail_after, message)) << message;
  }
  // Everything printed; the printer is disconnected.
  std::string printed() {
    disconnect_printer();
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
  }
  // The numbers of the messages shown.
  static std::vector<int>& messages() {
    static std::vector<int> shown;
    return shown;
  }
  std::string path;
};
