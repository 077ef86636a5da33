// Console mode: teletype to standard output, keys from standard input.
#include "platform/console.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "platform/bios.h"
#include "platform/frontend.h"
#include "platform/key_feed.h"
#include "platform/key_script.h"
#include "platform/unwind.h"

namespace {

// The default end of input ends the program normally.
void end_program_at_end_of_input() { platform_exit(0); }

// Input read ahead from the descriptor, handed out one byte per key.
unsigned char InputBuffer[4096];
int InputLength = 0, InputNext = 0;
bool InputEnded = false;

// The stream the console writes to.
std::FILE* output() { return ConsoleOutput ? ConsoleOutput : stdout; }

// Reads more input into the empty buffer; `wait` blocks until some comes.
void fill_input(bool wait) {
  if (InputEnded) return;
  if (!wait) {
    pollfd ready{ConsoleInputDescriptor, POLLIN, 0};
    if (poll(&ready, 1, 0) <= 0) return;
  }
  ssize_t count;
  do {
    count = read(ConsoleInputDescriptor, InputBuffer, sizeof InputBuffer);
  } while (count < 0 && errno == EINTR);
  if (count <= 0) {
    InputEnded = true;
    return;
  }
  InputLength = static_cast<int>(count);
  InputNext = 0;
}

}  // namespace

void (*console_end_of_input)() = end_program_at_end_of_input;
void (*console_key_source)(bool blocking) = nullptr;
int ConsoleInputDescriptor = 0;
std::FILE* ConsoleOutput = nullptr;

int start_console_mode() {
  reset_console();
  stop_key_script();
  return begin_run(FrontEnd::Console);
}

void console_feed(bool blocking) {
  if (console_key_source) {
    console_key_source(blocking);
    return;
  }
  if (InputNext >= InputLength) fill_input(blocking);
  if (InputNext < InputLength) {
    unsigned char byte = InputBuffer[InputNext++];
    bios_store_key(byte == '\n' ? BiosKeyWord{0x1C0D} : key_word_for_character(byte));
    return;
  }
  if (!blocking || !InputEnded) return;
  console_flush_output();
  console_end_of_input();
  if (!bios_key_available()) platform_exit(0);
}

void console_write(std::uint8_t byte) { std::fputc(byte, output()); }

void console_flush_output() { std::fflush(output()); }

void reset_console() {
  InputLength = InputNext = 0;
  InputEnded = false;
}
