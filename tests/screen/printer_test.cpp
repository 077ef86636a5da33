// The printer probe and print string, against the stand-in printer file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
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

class PrinterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Messages.clear();
    reset_callouts();
    callouts.show_message = record_message;
    // A name of this process's own: the tests run in parallel, and other
    // builds' tests may run on the same machine.
    path = ::testing::TempDir() + "velmar_printer_test_" + std::to_string(getpid()) + ".txt";
  }
  void TearDown() override {
    disconnect_printer();
    PrinterReady = false;
    reset_callouts();
    std::remove(path.c_str());
  }
  // Connects the stand-in printer to the test's file.
  void connect(long long fail_after = -1) {
    std::string message;
    ASSERT_TRUE(connect_printer_file(path, fail_after, message)) << message;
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

}  // namespace

TEST_F(PrinterTest, ProbeFindsAReadyPrinterAndSendsNothing) {
  connect();
  EXPECT_TRUE(probe_printer());
  EXPECT_TRUE(PrinterReady);
  EXPECT_EQ(printed(), "");
}

TEST_F(PrinterTest, ProbeWithoutPrinterIsNotReady) {
  EXPECT_FALSE(probe_printer());
  EXPECT_FALSE(print_string("lost"));
  EXPECT_TRUE(Messages.empty()) << "nothing is printed, and nothing reported, when not ready";
}

TEST_F(PrinterTest, LineFeedIsSentAsCarriageReturnAndLineFeed) {
  connect();
  probe_printer();
  EXPECT_TRUE(print_string("A\nB"));
  EXPECT_TRUE(print_string("\n\n"));
  EXPECT_TRUE(print_string(""));
  EXPECT_EQ(printed(), "A\r\nB\r\n\r\n");
  EXPECT_TRUE(Messages.empty());
}

TEST_F(PrinterTest, FailureStopsThePrintingAndShowsMessage213) {
  connect(3);
  probe_printer();
  EXPECT_FALSE(print_string("ABCDEFG"));
  EXPECT_EQ(Messages, std::vector<int>{213});
  const std::string text = printed();
  EXPECT_EQ(text.substr(0, 3), "ABC");
  EXPECT_LE(text.size(), 4u);
}

TEST_F(PrinterTest, FailureWithinALineEndIsReportedOnce) {
  // The failure falls between the carriage return and the line feed.
  connect(2);
  probe_printer();
  EXPECT_FALSE(print_string("A\nB"));
  EXPECT_EQ(Messages, std::vector<int>{213});
  EXPECT_EQ(printed(), "A\r");
}
