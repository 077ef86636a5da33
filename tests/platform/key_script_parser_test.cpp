// The key-script syntax: what a text types, and where a bad one is refused.
#include <gtest/gtest.h>

#include <vector>

#include "platform/key_script.h"
#include "platform_fixture.h"

namespace {

// Feeds short texts to parse_key_script and compares the events, or the refusal, with tables
// written out by hand. Accepted texts go through parse_ok, and words_of cuts its events down to
// bare key words; refused ones call the parser directly, because they need the KeyScriptError it
// fills. The last tests cover load_key_script_file, which puts the path before the position, and
// key_word_for_character, which works on one byte. A text refused in parse_ok is reported without
// stopping the test, and the events parsed so far are still returned.
std::vector<KeyEvent> parse_ok(const std::string& text) {
  std::vector<KeyEvent> events;
  KeyScriptError error;
  EXPECT_TRUE(parse_key_script(text, events, error)) << text << " refused: " << error.message;
  return events;
}

// The key words a text types, ignoring every event that is not a key.
std::vector<std::uint16_t> words_of(const std::string& text) {
  std::vector<std::uint16_t> words;
  for (const KeyEvent& event : parse_ok(text)) {
    if (event.kind == KeyEventKind::Key) words.push_back(event.word);
  }
  return words;
}

struct TypedCase {
  const char* text;
  std::vector<std::uint16_t> words;
};

// A word holds the scan code in its high byte and the character in its low one: a is 0x1E with
// 0x61, giving 0x1E61. Keys without a character, such as {Up} or an Alt combination, have a low
// byte of zero. A doubled brace types one brace, so {{}} gives two words.
TEST(KeyScriptParser, TypesPlainCharactersAndNamedKeys) {
  const TypedCase cases[] = {
      {"aZ1 ", {0x1E61, 0x2C5A, 0x0231, 0x3920}},
      {"#", {0x0423}},  // the pi key
      {"x\ny", {0x2D78, 0x1579}},  // a line feed types nothing
      {"x\r\ny", {0x2D78, 0x1579}},
      {"{{}}", {0x1A7B, 0x1B7D}},
      {"\t", {0x0F09}},
      {"{Enter}{Esc}{Backspace}{Tab}", {0x1C0D, 0x011B, 0x0E08, 0x0F09}},
      {"{Up}{Down}{Left}{Right}", {0x4800, 0x5000, 0x4B00, 0x4D00}},
      {"{PgUp}{PgDn}{Home}{End}{Ins}{Del}", {0x4900, 0x5100, 0x4700, 0x4F00, 0x5200, 0x5300}},
      {"{F1}{F10}{Shift+F10}", {0x3B00, 0x4400, 0x5D00}},
      {"{Alt+F1}{Alt+F2}{Alt+F3}", {0x6800, 0x6900, 0x6A00}},
      {"{Alt+G}{Alt+a}{Alt+Z}{Alt+1}{Alt+0}", {0x2200, 0x1E00, 0x2C00, 0x7800, 0x8100}},
      {"{Ctrl+Left}{Ctrl+Backspace}", {0x7300, 0x0E7F}},
      {"{Ctrl+T}{Ctrl+L}{Ctrl+R}", {0x1414, 0x260C, 0x1312}},
      {"{enter}{ESC}", {0x1C0D, 0x011B}},  // names ignore case
      {"a{# a comment with { and spaces}b", {0x1E61, 0x3062}},
  };
  for (const TypedCase& c : cases) EXPECT_EQ(words_of(c.text), c.words) << c.text;
}

TEST(KeyScriptParser, WaitSnapBreakAndNumLockAreEventsInOrder) {
  std::vector<KeyEvent> events = parse_ok("a{wait 2.5}{snap first shot}{Ctrl+Break}{NumLock}{wait 0}");
  // The checks below index the vector, so a wrong count has to stop the test here.
  ASSERT_EQ(events.size(), 6u);
  EXPECT_EQ(events[0].kind, KeyEventKind::Key);
  EXPECT_EQ(events[1].kind, KeyEventKind::Wait);
  EXPECT_DOUBLE_EQ(events[1].seconds, 2.5);
  EXPECT_EQ(events[2].kind, KeyEventKind::Snap);
  EXPECT_EQ(events[2].name, "first shot");
  EXPECT_EQ(events[3].kind, KeyEventKind::CtrlBreak);
  EXPECT_EQ(events[4].kind, KeyEventKind::NumLock);
  EXPECT_EQ(events[5].kind, KeyEventKind::Wait);
  EXPECT_EQ(events[5].seconds, 0.0);
  EXPECT_EQ(events[3].line, 1);
  // Columns count from 1 and mark the opening brace: a is column 1, {wait 2.5} takes 2 to 11 and
  // {snap first shot} 12 to 28, so {Ctrl+Break} starts at 29.
  EXPECT_EQ(events[3].column, 29);
}

// The position is where the offending item starts, not where the parser gave up; an unclosed brace
// is reported at the brace itself. Only a part of the message is compared, so its wording around
// that part may change.
struct RefusedCase {
  const char* text;
  int line, column;
  const char* message_part;
};

// In the row with the two-byte character, the comment takes columns 1 to 5 and x column 6, so
// {Bad} is at 7; counting bytes would give 8. A brace must close on its own line, which is why
// {Enter, a line feed and } are refused.
TEST(KeyScriptParser, RefusesBadTextWithLineAndColumn) {
  const RefusedCase cases[] = {
      {"ab{Foo}", 1, 3, "unknown key name {Foo}"},
      {"a\n  {F11}", 2, 3, "unknown key name"},
      {"{Enter", 1, 1, "unclosed brace"},
      {"{Enter\n}", 1, 1, "unclosed brace"},
      {"x}y", 1, 2, "lone '}'"},
      {"{}", 1, 1, "empty braces"},
      {"{wait}", 1, 1, "malformed {wait S}"},
      {"{wait -1}", 1, 1, "malformed {wait S}"},
      {"{wait 1s}", 1, 1, "malformed {wait S}"},
      {"{snap}", 1, 1, "file name is missing"},
      {"{# \xCF\x80}x{Bad}", 1, 7, "unknown key name"},  // columns count characters, not bytes
      {"a\xCF\x80", 1, 2, "U+03C0 is not a key"},
      {"a\x01", 1, 2, "U+0001 is not a key"},
      {"a\xFF", 1, 2, "not UTF-8"},
      {"{# comment}\n\n{Ctrl+F}x{Alt+Q}{Shift+A}", 3, 17, "unknown key name {Shift+A}"},
  };
  for (const RefusedCase& c : cases) {
    std::vector<KeyEvent> events;
    KeyScriptError error;
    EXPECT_FALSE(parse_key_script(c.text, events, error)) << c.text;
    EXPECT_EQ(error.line, c.line) << c.text;
    EXPECT_EQ(error.column, c.column) << c.text;
    EXPECT_NE(error.message.find(c.message_part), std::string::npos) << c.text << ": " << error.message;
  }
}

TEST(KeyScriptParser, NumbersLinesFromTheGivenFirstLine) {
  std::vector<KeyEvent> events;
  KeyScriptError error;
  EXPECT_FALSE(parse_key_script("ok {Nope}", events, error, 7));
  EXPECT_EQ(error.line, 7);
  EXPECT_EQ(error.column, 4);
  // The o, the k and the space; a refusal leaves the events already parsed in the vector.
  ASSERT_EQ(events.size(), 3u);  // what came before the error
}

TEST(KeyScriptParser, FileErrorsNameTheFileLineAndColumn) {
  ScratchDirectory scratch;
  std::string path = scratch.file("keys.txt");
  write_whole_file(path, "abc\nd{Bogus}\n");
  std::vector<KeyEvent> events;
  std::string message;
  EXPECT_FALSE(load_key_script_file(path, events, message));
  EXPECT_EQ(message, path + ":2:2: unknown key name {Bogus}");
  EXPECT_FALSE(load_key_script_file(scratch.file("missing.txt"), events, message));
  EXPECT_NE(message.find("cannot read"), std::string::npos);
  // On Linux a directory can be opened for reading and only the read fails, so checking the open
  // alone would not refuse it.
  EXPECT_FALSE(load_key_script_file(scratch.path.string(), events, message));  // a directory
}

// Control bytes with a key of their own get that key's word: 0x08 is Backspace, 0x0E08. Others get
// the Ctrl combination, as 0x14 gives the 0x1414 of {Ctrl+T}. A high byte such as 0xE3 has scan
// code zero.
TEST(KeyScriptParser, CharacterWordsCoverControlsAndHighBytes) {
  const std::pair<unsigned char, std::uint16_t> cases[] = {
      {'\r', 0x1C0D}, {0x1B, 0x011B}, {0x08, 0x0E08}, {0x7F, 0x0E7F}, {0x03, 0x2E03},
      {0x00, 0x0300}, {0x14, 0x1414}, {0xE3, 0x00E3}, {'~', 0x297E}, {'?', 0x353F},
  };
  for (auto [ch, word] : cases) EXPECT_EQ(key_word_for_character(ch), word) << int(ch);
}

}  // namespace
