// The printer probe and print string, against the stand-in printer file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screen/printer.h"
#include "support/printer_file.h"

using PrinterTest = PrinterFileTest;

// The probe returns its answer and also leaves it in PrinterReady. The printing tests probe first
// because print_string refuses, without a message, when no printer is ready.
TEST_F(PrinterTest, ProbeFindsAReadyPrinterAndSendsNothing) {
  connect();
  EXPECT_TRUE(probe_printer());
  EXPECT_TRUE(PrinterReady);
  EXPECT_EQ(printed(), "");
}

TEST_F(PrinterTest, ProbeWithoutPrinterIsNotReady) {
  EXPECT_FALSE(probe_printer());
  EXPECT_FALSE(print_string("lost"));
  EXPECT_TRUE(messages().empty()) << "nothing is printed, and nothing reported, when not ready";
}

TEST_F(PrinterTest, LineFeedIsSentAsCarriageReturnAndLineFeed) {
  connect();
  probe_printer();
  EXPECT_TRUE(print_string("A\nB"));
  EXPECT_TRUE(print_string("\n\n"));
  EXPECT_TRUE(print_string(""));
  // Each line feed gains its own carriage return, even when two follow each other.
  EXPECT_EQ(printed(), "A\r\nB\r\n\r\n");
  EXPECT_TRUE(messages().empty());
}

TEST_F(PrinterTest, FailureStopsThePrintingAndShowsMessage213) {
  connect(3);
  probe_printer();
  EXPECT_FALSE(print_string("ABCDEFG"));
  EXPECT_EQ(messages(), std::vector<int>{213});
  const std::string text = printed();
  EXPECT_EQ(text.substr(0, 3), "ABC");
  EXPECT_LE(text.size(), 4u);
}

TEST_F(PrinterTest, FailureWithinALineEndIsReportedOnce) {
  // The failure falls between the carriage return and the line feed.
  connect(2);
  probe_printer();
  EXPECT_FALSE(print_string("A\nB"));
  EXPECT_EQ(messages(), std::vector<int>{213});
  EXPECT_EQ(printed(), "A\r");
}
