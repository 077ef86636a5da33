// The printed reports against the stand-in printer file: their exact bytes,
// and the stop at the first failure with message 213 shown once.
#include "driver/printouts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screen/printer.h"
#include "support/printer_file.h"

namespace {

// Each test connects the printer itself, and the printer is then probed.
class Printouts : public PrinterFileTest {
 protected:
  void connect(long long fail_after = -1) {
    ASSERT_NO_FATAL_FAILURE(PrinterFileTest::connect(fail_after));
    ASSERT_TRUE(probe_printer());
  }
};

TEST_F(Printouts, ScoreSheetIsItsBytes) {
  connect();
  EXPECT_TRUE(print_score_sheet("ALGEBRA QUIZ", "ANN LEE", "Your score:", QuizScoreLine.c_str()));
  EXPECT_EQ(printed(), QuizSheet);
  EXPECT_TRUE(messages().empty());
}

TEST_F(Printouts, ScoreSheetOfEmptyTextsKeepsItsFrame) {
  connect();
  EXPECT_TRUE(print_score_sheet("", "", "", ""));
  EXPECT_EQ(printed(), score_sheet_bytes("", "", "", ""));
}

TEST_F(Printouts, ScoreSheetStopsAtTheFirstFailure) {
  for (const long long after : {0LL, 1LL, 21LL, 40LL, 100LL, static_cast<long long>(QuizSheet.size()) - 1}) {
    messages().clear();
    connect(after);
    EXPECT_FALSE(print_score_sheet("ALGEBRA QUIZ", "ANN LEE", "Your score:", QuizScoreLine.c_str()))
        << after;
    EXPECT_EQ(printed(), QuizSheet.substr(0, static_cast<std::size_t>(after))) << after;
    EXPECT_EQ(messages(), std::vector<int>{213}) << after;
  }
}

TEST_F(Printouts, NothingIsPrintedWhenThePrinterIsNotReady) {
  EXPECT_FALSE(print_score_sheet("T", "N", "H", "L"));
  EXPECT_TRUE(messages().empty());
}

}  // namespace
