// The tool's LISP machine: set-up, the parser's messages, the reader.
#include "author/tool_lisp.h"

#include "lisp/catch.h"
#include "lisp/identifiers.h"
#include "lisp/lisp_error.h"
#include "lisp/machine_flags.h"
#include "lisp/machine_stack.h"
#include "lisp/reader.h"
#include "lisp/stores.h"
#include "lisp/value_stack.h"
#include "math/engine_natives.h"
#include "math/lexer.h"
#include "math/parser.h"
#include "platform/callouts.h"
#include "platform/unwind.h"

namespace {

bool Prepared = false;

// What the parser said last.
std::string ParserMessage;
// "Cannot understand expression.", the parser's one numbered message.
constexpr int MsgCannotUnderstand = 127;
void record_error(int number) {
  ParserMessage = number == MsgCannotUnderstand ? "Cannot understand expression." : "message " + std::to_string(number);
}
void record_error_text(const char* text) { ParserMessage = text; }

// The LISP machine's own errors leave the tool's work as they are: the
// reader and the parser go on by their rules.
void ignore_lisp_error(const char*, LispValue) {}

// The bytes the reader reads from, and where.
std::span<const std::uint8_t> ReadBytes;
int ReadPosition = 0;
int read_source() {
  if (ReadPosition < 0 || ReadPosition >= static_cast<int>(ReadBytes.size())) return -1;
  return ReadBytes[static_cast<std::size_t>(ReadPosition++)];
}

// The tool's handlers of messages and LISP errors while it runs a piece of
// the system, and the ones before them back afterwards.
struct ToolHandlers {
  void (*report_error)(int) = callouts.report_error;
  void (*report_error_text)(const char*) = callouts.report_error_text;
  void (*observer)(const char*, LispValue) = lisp_error_observer;
  ToolHandlers() {
    callouts.report_error = record_error;
    callouts.report_error_text = record_error_text;
    lisp_error_observer = ignore_lisp_error;
  }
  ToolHandlers(const ToolHandlers&) = delete;
  ToolHandlers& operator=(const ToolHandlers&) = delete;
  ~ToolHandlers() {
    callouts.report_error = report_error;
    callouts.report_error_text = report_error_text;
    lisp_error_observer = observer;
  }
};

}  // namespace

void prepare_tool_lisp() {
  if (!Prepared) {
    init_machine_stack();
    lisp_initialise();
    bind_engine_natives();
    Prepared = true;
  }
  // Lesson code is written for the start arities, whatever ran before.
  set_start_arities();
  clear_value_stack();
  clear_catch_stack();
}

bool parse_infix(const std::string& text, std::string& message) {
  prepare_tool_lisp();
  const ToolHandlers handlers;
  ParserMessage = "Cannot understand expression.";
  const bool was_in_calculator = InCalculator;
  InCalculator = true;
  ParamMode = false;
  bool parsed = false;
  try {
    LPUSH(make_text(text.c_str()));
    parsed = !catch_native(id::SMERROR, PARSE_EXPRESSION);
  } catch (const FatalUnwind&) {
    // A store ran out: the next use lays the machine out afresh.
    Prepared = false;
  } catch (const MachineStackExhausted&) {
    Prepared = false;
  }
  InCalculator = was_in_calculator;
  if (!parsed) {
    message = ParserMessage;
    clear_value_stack();
  }
  return parsed;
}

int datum_extent(std::span<const std::uint8_t> bytes, int start) {
  prepare_tool_lisp();
  const ToolHandlers handlers;
  ReadBytes = bytes;
  ReadPosition = start;
  try {
    read_datum(read_source);
  } catch (const FatalUnwind&) {
    Prepared = false;
    return -1;
  } catch (const MachineStackExhausted&) {
    Prepared = false;
    return -1;
  }
  clear_value_stack();
  return ReadPosition - start;
}
