// Outside input that ends early, never ends or is far too long, fed to the
// three readers of the platform: the key-script parser and file reader, the
// batch mode's line input and the console's byte input. Fixed seeds, a
// bounded number of rounds; the sanitizer build checks every access.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/batch_input.h"
#include "platform/bios.h"
#include "platform/console.h"
#include "platform/key_script.h"
#include "platform/unwind.h"
#include "platform_fixture.h"

namespace {

// Pieces that random key-script texts are made of: plain characters,
// braces whole and broken, names good and bad, waits, snaps, comments,
// line ends, UTF-8 whole and cut, control bytes.
const char* const ScriptPieces[] = {
    "a",       "Z",       "7",      " ",          "#",           "{{",     "}}",        "{",    "}",
    "{Enter}", "{esc}",   "{F10}",  "{F11}",      "{Alt+X}",     "{Ctrl+", "{Ctrl+C}",  "{}",   "{ }",
    "{wait 1}", "{wait}", "{wait -1}", "{wait 2e9}", "{snap s}", "{snap}", "{# note}", "\n",   "\r\n",
    "\r",      "\t",      "\xC3\xA9", "\xC3",      "\xE2\x82",    "\xFF",   "\x01",      "{NumLock}", "{Ctrl+Break}",
};

std::string random_script(std::mt19937& random, int pieces) {
  std::uniform_int_distribution<std::size_t> piece(0, std::size(ScriptPieces) - 1);
  std::string text;
  for (int i = 0; i < pieces; ++i) text += ScriptPieces[piece(random)];
  return text;
}

// A thread that writes `input` to `fd` and closes it, as a program at the
// other end of a pipe would; `input` must outlive it.
std::thread write_then_close(int fd, const std::string& input) {
  return std::thread([fd, &input] {
    for (std::size_t at = 0; at < input.size();) {
      const ssize_t put = write(fd, input.data() + at, input.size() - at);
      if (put <= 0) break;
      at += static_cast<std::size_t>(put);
    }
    close(fd);
  });
}

// The number of lines of `text` (a last line without a line feed counts).
int line_count(const std::string& text) {
  int lines = 1;
  for (char c : text) lines += c == '\n';
  return lines;
}

// A parse either succeeds or names a place inside the text; a text that
// parsed takes one more character as exactly one more key.
void check_parse(const std::string& text) {
  std::vector<KeyEvent> events;
  KeyScriptError error;
  if (!parse_key_script(text, events, error)) {
    EXPECT_GE(error.line, 1) << testing::PrintToString(text);
    EXPECT_LE(error.line, line_count(text)) << testing::PrintToString(text);
    EXPECT_GE(error.column, 1) << testing::PrintToString(text);
    EXPECT_LE(error.column, static_cast<int>(text.size()) + 1) << testing::PrintToString(text);
    EXPECT_FALSE(error.message.empty());
    return;
  }
  for (const KeyEvent& event : events) {
    EXPECT_GE(event.line, 1);
    EXPECT_LE(event.line, line_count(text));
  }
  std::vector<KeyEvent> longer;
  ASSERT_TRUE(parse_key_script(text + "q", longer, error)) << testing::PrintToString(text);
  ASSERT_EQ(longer.size(), events.size() + 1) << testing::PrintToString(text);
  EXPECT_EQ(longer.back().word, key_word_for_character('q'));
}

TEST(KeyScriptFuzz, RandomTextsParseOrNameAPlaceInsideThem) {
  std::mt19937 random(110101);
  std::uniform_int_distribution<int> pieces(0, 40);
  for (int round = 0; round < 20000; ++round) check_parse(random_script(random, pieces(random)));
}

TEST(KeyScriptFuzz, EveryPrefixOfAScriptParsesOrNamesAPlace) {
  // Scripts cut short anywhere: inside a brace, a name, a UTF-8 character.
  std::mt19937 random(110102);
  for (int round = 0; round < 300; ++round) {
    const std::string text = random_script(random, 30);
    for (std::size_t cut = 0; cut <= text.size(); ++cut) check_parse(text.substr(0, cut));
  }
}

TEST(KeyScriptFuzz, FarTooLongPiecesStayOneEventEach) {
  // A name, a comment and a wait far longer than any real one.
  const std::string long_name = "{" + std::string(100000, 'N') + "}";
  const std::string long_comment = "{#" + std::string(100000, 'c') + "}x";
  const std::string long_wait = "{wait " + std::string(50000, '0') + "1}";
  std::vector<KeyEvent> events;
  KeyScriptError error;
  EXPECT_FALSE(parse_key_script(long_name, events, error));
  EXPECT_EQ(error.column, 1);
  events.clear();
  ASSERT_TRUE(parse_key_script(long_comment, events, error)) << error.message;
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].column, 100004);
  events.clear();
  ASSERT_TRUE(parse_key_script(long_wait, events, error)) << error.message;
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].seconds, 1.0);
}

TEST(KeyScriptFuzz, FilesAreReadWithinTheBoundWhereverTheyEnd) {
  // The writer of a pipe the reader lets go of gets an error, not a signal.
  std::signal(SIGPIPE, SIG_IGN);
  ScratchDirectory scratch;
  std::vector<KeyEvent> events;
  std::string message;
  // A device that never ends.
  EXPECT_FALSE(load_key_script_file("/dev/zero", events, message));
  EXPECT_NE(message.find("longer than"), std::string::npos) << message;
  // A pipe whose writer ends early, one that stops at the bound, and one
  // that goes past it; the writer stops when the reader lets go. Line feeds
  // fill the pipe (they cost no memory as keys) and one key ends it.
  for (std::size_t size : {std::size_t{0}, std::size_t{5}, KeyScriptSizeLimit, KeyScriptSizeLimit + 1}) {
    const std::string fifo = scratch.file("keys.fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::thread writer([&] {
      const int fd = open(fifo.c_str(), O_WRONLY);
      if (fd < 0) return;
      const std::string chunk(64 * 1024, '\n');
      for (std::size_t left = size > 0 ? size - 1 : 0; left > 0;) {
        const std::size_t part = left < chunk.size() ? left : chunk.size();
        if (write(fd, chunk.data(), part) != static_cast<ssize_t>(part)) break;
        left -= part;
      }
      if (size > 0) (void)!write(fd, "k", 1);
      close(fd);
    });
    message.clear();
    const bool loaded = load_key_script_file(fifo, events, message);
    writer.join();
    unlink(fifo.c_str());
    EXPECT_EQ(loaded, size <= KeyScriptSizeLimit) << size << ": " << message;
    if (loaded) {
      EXPECT_EQ(events.size(), size > 0 ? 1u : 0u);
    }
  }
}

// ---- batch input ------------------------------------------------------------------------

// The batch input reports every skipped line on standard error; here those
// reports would only fill the test log, so standard error goes to
// /dev/null for the test's length.
class BatchInputFuzz : public PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    std::fflush(stderr);
    saved_stderr = dup(2);
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, 2);
    close(null);
  }
  void TearDown() override {
    stop_batch_input();
    std::fflush(stderr);
    dup2(saved_stderr, 2);
    close(saved_stderr);
    PlatformTest::TearDown();
  }
  int saved_stderr = -1;
};

constexpr std::uint16_t EndWord = 0x4300;
constexpr std::uint16_t EnterWord = 0x1C0D;

// What the batch input must type for `lines`: each line that is within the
// bound and parses gives its keys and Enter; the rest give nothing.
std::vector<std::uint16_t> expected_words(const std::vector<std::string>& lines) {
  std::vector<std::uint16_t> words;
  for (std::string line : lines) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() > BatchLineLimit) continue;
    std::vector<KeyEvent> events;
    KeyScriptError error;
    if (!parse_key_script(line, events, error)) continue;
    for (const KeyEvent& event : events) {
      if (event.kind == KeyEventKind::Key) words.push_back(event.word);
    }
    words.push_back(EnterWord);
  }
  return words;
}

// A random line of key-script pieces, on one line, without the events that
// type no word (a wait, a snapshot, which would write a file, Ctrl-Break
// and Num Lock): the words typed are the whole check. Taking the brace
// away leaves a line that does not parse.
std::string random_typed_line(std::mt19937& random, int pieces) {
  std::string text = random_script(random, pieces);
  std::erase(text, '\n');
  for (const char* untyped : {"{wait", "{snap", "{Ctrl+Break}", "{NumLock}"}) {
    for (std::size_t at; (at = text.find(untyped)) != std::string::npos;) text.erase(at, 1);
  }
  return text;
}

// A random batch line: mostly short, now and then empty, ending in CR LF,
// at the bound, or far past it.
std::string random_line(std::mt19937& random) {
  std::uniform_int_distribution<int> kind(0, 19);
  switch (kind(random)) {
    case 0: return "";
    case 1: return std::string(BatchLineLimit, 'b');
    case 2: return std::string(BatchLineLimit + 1, 'c');
    case 3: return std::string(3 * BatchLineLimit + 12345, 'd');
    case 4: return random_typed_line(random, 5) + "\r";
    default: return random_typed_line(random, 8);
  }
}

TEST_F(BatchInputFuzz, LinesAreTypedOrSkippedWholeWhereverTheInputEnds) {
  std::mt19937 random(110103);
  std::uniform_int_distribution<int> count(0, 12);
  for (int round = 0; round < 150; ++round) {
    std::vector<std::string> lines(static_cast<std::size_t>(count(random)));
    for (std::string& line : lines) line = random_line(random);
    std::string input;
    for (const std::string& line : lines) input += line + "\n";
    // Half the inputs end without their last line feed (an empty last line
    // is then no line at all).
    if (round % 2 == 1 && !input.empty()) {
      input.pop_back();
      if (lines.back().empty()) lines.pop_back();
    }

    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    std::thread writer = write_then_close(ends[1], input);
    start_batch_input(ends[0], EndWord);
    std::vector<std::uint16_t> typed;
    bool ended = false;
    for (int reads = 0; reads < 4000000 && !ended; ++reads) {
      try {
        batch_feed(true);
      } catch (const PlatformExit& exit) {
        EXPECT_EQ(exit.code, 0);
        ended = true;
        break;
      }
      while (bios_key_available()) typed.push_back(bios_read_key());
    }
    writer.join();
    close(ends[0]);
    stop_batch_input();
    EXPECT_TRUE(ended) << "round " << round;
    std::vector<std::uint16_t> expected = expected_words(lines);
    expected.push_back(EndWord);
    EXPECT_EQ(typed, expected) << "round " << round;
  }
}

// ---- console input ----------------------------------------------------------------------

class ConsoleInputFuzz : public PlatformTest {
 protected:
  void TearDown() override {
    ConsoleInputDescriptor = 0;
    PlatformTest::TearDown();
  }
};

TEST_F(ConsoleInputFuzz, EveryByteBecomesItsKeyInOrderThenTheInputEnds) {
  std::mt19937 random(110104);
  std::uniform_int_distribution<int> byte(0, 255);
  std::uniform_int_distribution<int> length(0, 3 * 4096 + 7);
  for (int round = 0; round < 100; ++round) {
    std::string input(static_cast<std::size_t>(round == 0 ? 0 : length(random)), '\0');
    for (char& c : input) c = static_cast<char>(byte(random));
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    std::thread writer = write_then_close(ends[1], input);
    ConsoleInputDescriptor = ends[0];
    ASSERT_EQ(start_console_mode(), 0);
    std::size_t at = 0;
    int exit_code = -1;
    try {
      for (;; ++at) {
        const std::uint16_t word = bios_read_key();
        ASSERT_LT(at, input.size()) << "a key past the end of the input";
        const auto c = static_cast<unsigned char>(input[at]);
        ASSERT_EQ(word, c == '\n' ? EnterWord : key_word_for_character(c)) << "byte " << at;
      }
    } catch (const PlatformExit& exit) {
      exit_code = exit.code;
    }
    writer.join();
    close(ends[0]);
    EXPECT_EQ(exit_code, 0);
    EXPECT_EQ(at, input.size()) << "round " << round;
  }
}

}  // namespace
