// The printer stand-in: not ready without a file; the file receives exactly
// the bytes sent; a printer told to fail does so after its count.
#include <gtest/gtest.h>

#include "platform/bios.h"
#include "platform/printer_port.h"
#include "platform_fixture.h"

namespace {

// Sends bytes to the printer port and compares the status, the accepted count and the contents of
// the file behind it. The file is connected either directly or by start_front_end from the
// platform options.
class Printer : public PlatformTest {};

// Of the bits in the mask, 0x80 and 0x10 must be set and 0x20 and 0x08 clear; the rest are
// ignored. A status of 0x98 is thus not ready.
bool ready() { return (printer_status() & 0xB8) == 0x90; }

TEST_F(Printer, WithoutAFileItIsNotReady) {
  EXPECT_FALSE(ready());
  EXPECT_FALSE(printer_send('A'));
}

TEST_F(Printer, TheFileReceivesExactlyTheBytesSent) {
  ScratchDirectory scratch;
  std::string message;
  ASSERT_TRUE(connect_printer_file(scratch.file("lpt1"), -1, message)) << message;
  EXPECT_TRUE(ready());
  // The length is given because the text contains a zero byte, where a plain C string would end
  // after four characters.
  const std::string bytes = std::string("A\r\nB\0\xFF", 6);
  for (char c : bytes) EXPECT_TRUE(printer_send(static_cast<std::uint8_t>(c)));
  EXPECT_EQ(read_whole_file(scratch.file("lpt1")), bytes);  // there before the file is closed
  EXPECT_TRUE(ready());
}

TEST_F(Printer, FailsAfterTheGivenCount) {
  struct Case {
    long long fail_after;
    std::string delivered;
  };
  const Case cases[] = {{0, ""}, {3, "ABC"}, {5, "ABCDE"}};
  ScratchDirectory scratch;
  for (const Case& c : cases) {
    std::string message;
    // Each case reconnects the same path, which must start empty: appending would leave ABCABCDE
    // in the last case.
    ASSERT_TRUE(connect_printer_file(scratch.file("lpt1"), c.fail_after, message));
    int accepted = 0;
    // Sending goes on past the failure, so a printer that recovered would be caught: with a count
    // of 3, A to C are accepted and D to G refused.
    for (char ch : std::string("ABCDEFG")) accepted += printer_send(static_cast<std::uint8_t>(ch));
    EXPECT_EQ(accepted, static_cast<int>(c.delivered.size()));
    EXPECT_FALSE(ready());
    EXPECT_NE(printer_status() & 0x29, 0);  // time-out and I/O error
    disconnect_printer();
    EXPECT_EQ(read_whole_file(scratch.file("lpt1")), c.delivered);
  }
}

TEST_F(Printer, OptionsConnectItAndAnUnwritableFileIsRefused) {
  ScratchDirectory scratch;
  platform_options.headless = true;
  platform_options.printer_file = scratch.file("printed.txt");
  platform_options.printer_fail_after = 1;
  ASSERT_EQ(start_front_end(), 0);
  EXPECT_TRUE(ready());
  EXPECT_TRUE(printer_send('x'));
  EXPECT_FALSE(printer_send('y'));
  finish_platform_run(0);
  EXPECT_EQ(read_whole_file(platform_options.printer_file), "x");

  reset_platform();
  platform_options.printer_file = scratch.file("no/such/directory/printed.txt");
  // Capture has to begin before the front end starts, or its message would be missed.
  testing::internal::CaptureStderr();
  EXPECT_EQ(start_front_end(), PlatformUsageExit);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("cannot write the printer file"), std::string::npos);
}

}  // namespace
