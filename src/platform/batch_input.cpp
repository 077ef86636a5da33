// Standard input lines typed as keys for the batch mode.
#include "platform/batch_input.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <deque>
#include <string_view>
#include <vector>

#include "platform/bios.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/frontend.h"
#include "platform/key_feed.h"
#include "platform/key_script.h"
#include "platform/snapshot.h"
#include "platform/unwind.h"

namespace {

constexpr BiosKeyWord EnterWord = 0x1C0D;
constexpr std::uint8_t NumLockFlag = 0x20;

struct BatchInputState {
  int descriptor = 0;
  std::uint16_t end_key_word = 0;
  // Bytes read ahead from the descriptor: the lines from line_start on are
  // not handed out yet, and up to `scanned` no line feed stands in them.
  std::string read_ahead;
  std::size_t line_start = 0;
  std::size_t scanned = 0;
  // The rest of an over-long line is being thrown away up to its line feed.
  bool skipping_long_line = false;
  bool input_ended = false;
  int line_number = 0;
  // Events of the current line still to be typed.
  std::deque<KeyEvent> pending;
  bool question_pending = false;
  // Each key read takes the first key of a line of its own.
  bool one_key_per_line = false;
  // The end of input has been met: the end key was typed.
  bool end_key_typed = false;
};

BatchInputState Batch;

// Bytes asked for by one read of the descriptor.
constexpr std::size_t ReadChunk = 64 * 1024;

// Drops the bytes before line_start and reads more behind the rest; a read
// that gives nothing is the end of input.
void read_more_input() {
  Batch.read_ahead.erase(0, Batch.line_start);
  Batch.scanned -= Batch.line_start;
  Batch.line_start = 0;
  const std::size_t kept = Batch.read_ahead.size();
  Batch.read_ahead.resize(kept + ReadChunk);
  ssize_t count;
  do {
    count = read(Batch.descriptor, Batch.read_ahead.data() + kept, ReadChunk);
  } while (count < 0 && errno == EINTR);
  Batch.read_ahead.resize(kept + (count > 0 ? static_cast<std::size_t>(count) : 0));
  if (count <= 0) Batch.input_ended = true;
}

// Reports a line longer than BatchLineLimit, which is skipped, with its
// number.
void report_long_line() {
  ++Batch.line_number;
  std::fprintf(stderr, "velmar: batch input line %d: longer than %zu bytes; line skipped\n", Batch.line_number,
               BatchLineLimit);
}

// Reads the next line (without its line end) into `line`; false at the
// end of input. A last line without a line feed still counts; a line longer
// than BatchLineLimit is reported and skipped, and its bytes are thrown
// away as they come, so that an endless line takes no memory. Every byte is
// looked at once.
bool read_line(std::string& line) {
  for (;;) {
    const std::size_t end = Batch.read_ahead.find('\n', Batch.scanned);
    if (end != std::string::npos) {
      const std::size_t start = Batch.line_start;
      Batch.line_start = Batch.scanned = end + 1;
      if (Batch.skipping_long_line) {
        Batch.skipping_long_line = false;
        continue;
      }
      if (end - start > BatchLineLimit) {
        report_long_line();
        continue;
      }
      line.assign(Batch.read_ahead, start, end - start);
      break;
    }
    Batch.scanned = Batch.read_ahead.size();
    if (!Batch.skipping_long_line && Batch.scanned - Batch.line_start > BatchLineLimit) {
      report_long_line();
      Batch.skipping_long_line = true;
    }
    if (Batch.skipping_long_line) Batch.line_start = Batch.scanned;
    if (Batch.input_ended) {
      if (Batch.line_start == Batch.read_ahead.size()) return false;
      line.assign(Batch.read_ahead, Batch.line_start, std::string::npos);
      Batch.line_start = Batch.scanned = Batch.read_ahead.size();
      break;
    }
    read_more_input();
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  ++Batch.line_number;
  return true;
}

// Reads lines until one parses as keys, and queues its keys and Enter. A
// line that does not parse is reported and typed not at all. False at the
// end of input.
bool queue_next_line() {
  std::string line;
  while (read_line(line)) {
    std::vector<KeyEvent> events;
    KeyScriptError error;
    if (!parse_key_script(line, events, error, Batch.line_number)) {
      std::fprintf(stderr, "velmar: batch input line %d, column %d: %s; line skipped\n", error.line,
                   error.column, error.message.c_str());
      continue;
    }
    for (KeyEvent& event : events) Batch.pending.push_back(std::move(event));
    KeyEvent enter;
    enter.word = EnterWord;
    enter.line = Batch.line_number;
    Batch.pending.push_back(enter);
    return true;
  }
  return false;
}

// {snap NAME} in a batch line: NAME.png unless it already ends in .png.
void take_batch_snapshot(const std::string& name) {
  std::string path = name;
  if (path.size() < 4 || (path.compare(path.size() - 4, 4, ".png") != 0 && path.compare(path.size() - 4, 4, ".PNG") != 0)) {
    path += ".png";
  }
  if (!write_frame_snapshot(path)) std::fprintf(stderr, "velmar: cannot write the snapshot %s\n", path.c_str());
}

// Types queued events up to and including the next one that puts a word in
// the keyboard buffer; false when the queue ran dry first.
bool type_pending() {
  while (!Batch.pending.empty()) {
    KeyEvent event = std::move(Batch.pending.front());
    Batch.pending.pop_front();
    switch (event.kind) {
      case KeyEventKind::Key:
        bios_store_key(event.word);
        return true;
      case KeyEventKind::CtrlBreak:
        deliver_ctrl_break();
        return true;
      case KeyEventKind::Wait:
        clock_spend(seconds_to_cycles(event.seconds));
        break;
      case KeyEventKind::Snap:
        take_batch_snapshot(event.name);
        break;
      case KeyEventKind::NumLock:
        bios_set_keyboard_flags(bios_keyboard_flags() ^ NumLockFlag);
        break;
    }
  }
  return false;
}

// The input has ended and the program still waits: the end key once, then
// the end of the run.
void meet_end_of_input() {
  if (Batch.question_pending) {
    Batch.question_pending = false;
    bios_store_key(key_word_for_character('N'));
    return;
  }
  if (!Batch.end_key_typed) {
    Batch.end_key_typed = true;
    bios_store_key(Batch.end_key_word);
    return;
  }
  finish_platform_run(0);
  platform_exit(0);
}

// Answers a pending question with the first character of the next line.
void answer_question() {
  std::string line;
  if (!read_line(line)) {
    meet_end_of_input();
    return;
  }
  Batch.question_pending = false;
  // An empty line has no first character; it answers No like the end of
  // input, rather than leaving the question waiting on a refused Enter.
  bios_store_key(key_word_for_character(line.empty() ? 'N' : static_cast<unsigned char>(line[0])));
}

// Types the first key of the next line and drops the rest of it (an empty
// line queues only its Enter).
void type_first_key_of_next_line() {
  Batch.pending.clear();
  if (!queue_next_line()) {
    meet_end_of_input();
    return;
  }
  type_pending();
  Batch.pending.clear();
}

}  // namespace

void batch_feed(bool blocking) {
  if (!blocking) return;
  if (Batch.question_pending) {
    answer_question();
    return;
  }
  if (Batch.one_key_per_line) {
    type_first_key_of_next_line();
    return;
  }
  if (type_pending()) return;
  while (queue_next_line()) {
    if (type_pending()) return;
  }
  meet_end_of_input();
}

void start_batch_input(int descriptor, std::uint16_t end_key_word) {
  Batch = BatchInputState{};
  Batch.descriptor = descriptor;
  Batch.end_key_word = end_key_word;
  console_key_source = batch_feed;
}

void stop_batch_input() {
  Batch = BatchInputState{};
  console_key_source = nullptr;
}

void batch_question_asked() { Batch.question_pending = true; }

void batch_keys_one_per_line(bool on) { Batch.one_key_per_line = on; }

int batch_line_number() { return Batch.line_number; }
