// The stand-in printer port: status and byte output to the printer file.
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/bios.h"
#include "platform/printer_port.h"

namespace {

std::FILE* PrinterFile = nullptr;
long long BytesSent = 0;
long long FailAfter = -1;
bool PrinterFailed = false;

}  // namespace

bool connect_printer_file(const std::string& path, long long fail_after, std::string& message) {
  disconnect_printer();
  PrinterFile = std::fopen(path.c_str(), "wb");
  if (!PrinterFile) {
    message = path + ": cannot write the printer file (" + std::strerror(errno) + ")";
    return false;
  }
  FailAfter = fail_after;
  return true;
}

void disconnect_printer() {
  if (PrinterFile) std::fclose(PrinterFile);
  PrinterFile = nullptr;
  BytesSent = 0;
  FailAfter = -1;
  PrinterFailed = false;
}

std::uint8_t printer_status() {
  if (!PrinterFile) return PrinterAbsentStatus;
  return PrinterFailed ? PrinterFailedStatus : PrinterReadyStatus;
}

bool printer_send(std::uint8_t byte) {
  if (!PrinterFile || PrinterFailed) return false;
  if (FailAfter >= 0 && BytesSent >= FailAfter) {
    PrinterFailed = true;
    return false;
  }
  // Each byte reaches the file at once, so that it is all there even if the
  // program is stopped.
  if (std::fputc(byte, PrinterFile) == EOF || std::fflush(PrinterFile) != 0) {
    PrinterFailed = true;
    return false;
  }
  ++BytesSent;
  return true;
}
