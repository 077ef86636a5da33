// Printing through the BIOS printer service.
#include "screen/printer.h"

#include <cstdint>

#include "platform/bios.h"
#include "platform/callouts.h"

bool PrinterReady = false;

namespace {

constexpr std::uint8_t ReadyMask = 0xB8;
constexpr std::uint8_t ReadyBits = 0x90;
constexpr std::uint8_t FailureBits = 0x29;  // time-out, I/O error, out of paper
constexpr std::uint8_t SelectedBit = 0x10;
constexpr int PrinterProblemMessage = 213;

// Sends one byte and checks the status after it; false on a failure.
bool send_byte(std::uint8_t byte) {
  bool sent = printer_send(byte);
  std::uint8_t status = printer_status();
  return sent && (status & FailureBits) == 0 && (status & SelectedBit) != 0;
}

}  // namespace

bool probe_printer() {
  PrinterReady = (printer_status() & ReadyMask) == ReadyBits;
  return PrinterReady;
}

// Sends byte by byte and stops at the first failure, reporting it once.
bool print_string(const char* text) {
  if (!PrinterReady) return false;
  for (const char* p = text; *p != '\0'; ++p) {
    auto byte = static_cast<std::uint8_t>(*p);
    bool sent = byte == '\n' ? send_byte('\r') && send_byte('\n') : send_byte(byte);
    if (!sent) {
      callouts.show_message(PrinterProblemMessage);
      return false;
    }
  }
  return true;
}
