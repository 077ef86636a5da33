// Arbitrary bytes fed to the reader through the file source and the list
// source, and arbitrary lists fed to IMPLODE: nothing may crash or overrun
// (the sanitizer build checks that), and every failure must end in one of
// the system's own paths: a LISP error, which returns, or a store or stack
// exhaustion, which reports its message and unwinds through the system
// restart. Each datum read is also printed and exploded and imploded again.
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <vector>

#include "lisp/builtins.h"
#include "lisp/identifiers.h"
#include "lisp/lisp_error.h"
#include "lisp/printer.h"
#include "lisp/reader.h"
#include "lisp/stores.h"
#include "lisp/value_stack.h"
#include "lisp_file_fake.h"
#include "platform/callouts.h"
#include "platform/unwind.h"

namespace {

constexpr const char* InputFile = "FUZZ.LSP";
constexpr const char* OutputFile = "FUZZ.OUT";

int ErrorCount = 0;
std::vector<int> ReportedMessages;

void count_error(const char*, LispValue) { ++ErrorCount; }
void record_report(int number) { ReportedMessages.push_back(number); }

// The messages of the exhaustion failures a read may end in.
const std::set<int> ExhaustionMessages = {144, 145, 175, 176, 177};

class ReaderFuzzTest : public ::testing::Test {
 protected:
  void SetUp() override { start_machine(); }
  void TearDown() override {
    close_lisp_input();
    close_lisp_output();
    lisp_error_observer = nullptr;
    reset_callouts();
  }

  // A fresh machine with the fake file layer and the recording hooks.
  void start_machine() {
    close_lisp_input();
    close_lisp_output();
    lisp_initialise();
    reset_callouts();
    lisp_file_fake::install();
    callouts.report_error = record_report;
    lisp_error_observer = count_error;
  }

  // Runs one feed. A failure must be the system restart's unwind (no catch
  // frame exists here, so it ends as the uncaught throw, 104) after the
  // message of an exhaustion, if any; the machine is then started afresh.
  template <typename Feed>
  void guarded(Feed feed, const std::string& input) {
    ReportedMessages.clear();
    bool unwound = false;
    try {
      feed();
    } catch (const FatalUnwind& unwind) {
      EXPECT_EQ(unwind.value, 104) << describe(input);
      unwound = true;
    } catch (...) {
      ADD_FAILURE() << "an unwind the system does not make, for " << describe(input);
      unwound = true;
    }
    for (int message : ReportedMessages) {
      EXPECT_TRUE(ExhaustionMessages.count(message)) << "message " << message << " for " << describe(input);
    }
    EXPECT_LE(NamePool.used, NamePoolSize);
    EXPECT_LE(TextArea.fill, TextAreaSize);
    if (unwound) {
      start_machine();
    } else {
      EXPECT_EQ(StackTop, 0) << describe(input);
    }
  }

  static std::string describe(const std::string& input) {
    std::string shown;
    for (unsigned char c : input.substr(0, 80)) {
      shown += (c >= 32 && c < 127) ? std::string(1, static_cast<char>(c)) : "\\x" + std::to_string(c);
    }
    return "input \"" + shown + "\"";
  }
};

// Bytes biased toward the reader's syntax, with arbitrary bytes among them.
std::string random_bytes(std::mt19937& rng, int max_length) {
  static const std::string syntax = "((()))..''\"\";\n\n  \t\r0123456789.ABCxyz_$#&*{}-+";
  std::uniform_int_distribution<int> length_of(0, max_length);
  std::uniform_int_distribution<int> choice(0, 3);
  std::uniform_int_distribution<int> any_byte(0, 255);
  std::uniform_int_distribution<std::size_t> syntax_char(0, syntax.size() - 1);
  std::string bytes;
  int length = length_of(rng);
  for (int i = 0; i < length; ++i) {
    bytes.push_back(choice(rng) == 0 ? static_cast<char>(any_byte(rng)) : syntax[syntax_char(rng)]);
  }
  return bytes;
}

// Prints the datum on top, explodes it and implodes the characters again;
// the datum stays on top.
void print_and_reread_top() {
  lisp_file_fake::Files[OutputFile].clear();
  DUP();
  PRIN1();
  LPOP();
  DUP();
  EXPLODE();
  IMPLODE();
  LPOP();
}

// Reads every datum of a file holding the bytes, printing each.
void feed_file(const std::string& bytes) {
  lisp_file_fake::Files[InputFile] = bytes;
  open_lisp_input(InputFile);
  for (std::size_t i = 0; i <= bytes.size() + 1; ++i) {
    READF();
    bool end = element(0) == id::EOFL;
    print_and_reread_top();
    LPOP();
    if (end) break;
  }
  close_lisp_input();
}

// IMPLODE of a list holding the bytes as characters, with now and then an
// element that is not a character.
void feed_list(const std::string& bytes, std::mt19937& rng) {
  std::uniform_int_distribution<int> choice(0, 40);
  LPUSH(NIL);
  for (auto it = bytes.rbegin(); it != bytes.rend(); ++it) {
    switch (choice(rng)) {
      case 0:
        LPUSH(small_int(static_cast<unsigned char>(*it)));
        break;
      case 1:
        LPUSH(id::CAR);
        break;
      case 2:
        LPUSH(make_text("T"));
        break;
      default:
        LPUSH(character(static_cast<unsigned char>(*it)));
        break;
    }
    SWAP();
    CONS();
  }
  IMPLODE();
  print_and_reread_top();
  LPOP();
}

TEST_F(ReaderFuzzTest, FileSourceSurvivesArbitraryBytes) {
  std::mt19937 rng(20240611);
  open_lisp_output(OutputFile);
  for (int round = 0; round < 5000; ++round) {
    std::string bytes = random_bytes(rng, 160);
    guarded([&] { feed_file(bytes); }, bytes);
    if (!lisp_output_open()) open_lisp_output(OutputFile);
  }
}

TEST_F(ReaderFuzzTest, FileSourceSurvivesReadFailures) {
  std::mt19937 rng(77);
  std::uniform_int_distribution<long> budget(0, 120);
  open_lisp_output(OutputFile);
  for (int round = 0; round < 2000; ++round) {
    std::string bytes = random_bytes(rng, 160);
    lisp_file_fake::ReadsLeft = budget(rng);
    guarded([&] { feed_file(bytes); }, bytes);
    lisp_file_fake::ReadsLeft = -1;
    if (!lisp_output_open()) open_lisp_output(OutputFile);
  }
}

TEST_F(ReaderFuzzTest, ListSourceSurvivesArbitraryLists) {
  std::mt19937 rng(4242);
  open_lisp_output(OutputFile);
  for (int round = 0; round < 8000; ++round) {
    std::string bytes = random_bytes(rng, 160);
    guarded([&] { feed_list(bytes, rng); }, bytes);
    if (!lisp_output_open()) open_lisp_output(OutputFile);
  }
  EXPECT_GT(ErrorCount, 0);
}

// Deep nesting, long names, long numbers and long texts reach the limits
// of the stores and the stacks.
TEST_F(ReaderFuzzTest, LimitsEndInTheSystemsOwnFailures) {
  std::mt19937 rng(9);
  std::uniform_int_distribution<int> length_of(200, 6000);
  const std::string pieces[] = {"(", "'(", "A", "9", "\"x", "(A . ", "#"};
  open_lisp_output(OutputFile);
  for (int round = 0; round < 60; ++round) {
    const std::string& piece = pieces[round % std::size(pieces)];
    std::string bytes;
    int length = length_of(rng);
    while (static_cast<int>(bytes.size()) < length) bytes += piece;
    guarded([&] { feed_file(bytes); }, bytes);
    if (!lisp_output_open()) open_lisp_output(OutputFile);
  }
}

}  // namespace
