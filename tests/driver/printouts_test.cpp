// The printed reports against the stand-in printer file: their exact bytes,
// and the stop at the first failure with message 213 shown once.
#include "driver/printouts.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/callouts.h"
#include "platform/printer_port.h"
#include "screen/printer.h"

namespace {

std::vector<int> Messages;
void record_message(int number) { Messages.push_back(number); }

std::string crlf(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += "\r\n";
  return text;
}

class Printouts : public testing::Test {
 protected:
  void SetUp() override {
    Messages.clear();
    reset_callouts();
    callouts.show_message = record_message;
    path = testing::TempDir() + "velmar_printouts_test_" + std::to_string(getpid()) + ".prn";
  }
  void TearDown() override {
    disconnect_printer();
    PrinterReady = false;
    reset_callouts();
    std::remove(path.c_str());
  }
  // Connects the printer, failing after `fail_after` bytes when >= 0.
  void connect(long long fail_after = -1) {
    std::string message;
    ASSERT_TRUE(connect_printer_file(path, fail_after, message)) << message;
    ASSERT_TRUE(probe_printer());
  }
  std::string printed() {
    disconnect_printer();
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
  }
  std::string path;
};

const std::string QuizSheet = std::string(22, ' ') + "ALGEBRA QUIZ" + crlf(3) + std::string(37, ' ') +
                              "Date: _____________" + crlf(2) + "Name: ANN LEE" + crlf(3) + "Your score:" + crlf(3) +
                              "10 problems, 6 right at once, 1 at the second try" + crlf(10);

TEST_F(Printouts, ScoreSheetIsItsBytes) {
  connect();
  EXPECT_TRUE(print_score_sheet("ALGEBRA QUIZ", "ANN LEE", "Your score:",
                                "10 problems, 6 right at once, 1 at the second try"));
  EXPECT_EQ(printed(), QuizSheet);
  EXPECT_TRUE(Messages.empty());
}

TEST_F(Printouts, ScoreSheetOfEmptyTextsKeepsItsFrame) {
  connect();
  EXPECT_TRUE(print_score_sheet("", "", "", ""));
  EXPECT_EQ(printed(), std::string(22, ' ') + crlf(3) + std::string(37, ' ') + "Date: _____________" + crlf(2) +
                           "Name: " + crlf(3) + crlf(3) + crlf(10));
}

TEST_F(Printouts, ScoreSheetStopsAtTheFirstFailure) {
  for (const long long after : {0LL, 1LL, 21LL, 40LL, 100LL, static_cast<long long>(QuizSheet.size()) - 1}) {
    Messages.clear();
    connect(after);
    EXPECT_FALSE(print_score_sheet("ALGEBRA QUIZ", "ANN LEE", "Your score:",
                                   "10 problems, 6 right at once, 1 at the second try"))
        << after;
    EXPECT_EQ(printed(), QuizSheet.substr(0, static_cast<std::size_t>(after))) << after;
    EXPECT_EQ(Messages, std::vector<int>{213}) << after;
  }
}

TEST_F(Printouts, NothingIsPrintedWhenThePrinterIsNotReady) {
  EXPECT_FALSE(print_score_sheet("T", "N", "H", "L"));
  EXPECT_TRUE(Messages.empty());
}

}  // namespace
