// Key scripts: a UTF-8 text of keys typed in order. Plain characters stand
// for themselves, {Name} is a named key, {wait S} lets S seconds of clock
// time pass, {snap NAME} writes a picture of the frame buffer, {{ and }} are
// literal braces, {# ...} is a comment and a line feed is not a key.
// The parser stands on its own so that anything that types text (the key
// script player, a line-by-line batch mode) shares one syntax.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

enum class KeyEventKind : std::uint8_t {
  Key,        // a key word typed into the keyboard buffer
  Wait,       // clock time that passes before the next event
  Snap,       // a snapshot of the frame buffer when the program next asks
  CtrlBreak,  // the Ctrl-Break handler runs and the word 0x0000 is queued
  NumLock,    // the Num Lock state of the keyboard flag byte toggles
};

struct KeyEvent {
  KeyEventKind kind = KeyEventKind::Key;
  std::uint16_t word = 0;      // Key: scan code high, character low
  double seconds = 0;          // Wait
  std::string name;            // Snap: the file to write
  int line = 0, column = 0;    // where it stands in the text (1-based)
};

struct KeyScriptError {
  int line = 0, column = 0;  // 1-based; the column counts characters
  std::string message;
};

// Parses `text` into `events`. `first_line` numbers the text's first line
// (a batch mode parses one line at a time). False with `error` filled when
// the text holds an unknown name, a malformed brace or a character no key
// types; `events` then holds what came before it.
bool parse_key_script(std::string_view text, std::vector<KeyEvent>& events, KeyScriptError& error,
                      int first_line = 1);

// The most bytes a key script may hold (4 MiB): four million keys, far
// beyond any script a person writes, while every parsed key costs some
// sixty bytes of memory, so that the bound also bounds the memory.
inline constexpr std::size_t KeyScriptSizeLimit = std::size_t{4} << 20;

// Reads and parses a key-script file: a regular file, a pipe or a device
// that ends within KeyScriptSizeLimit bytes. False with `message` ready to
// show ("FILE:LINE:COLUMN: what is wrong", that the file cannot be read, or
// that it is longer than the bound, which an endless stream always is).
bool load_key_script_file(const std::string& path, std::vector<KeyEvent>& events, std::string& message);

// The key word a byte is typed as on a US keyboard: printable characters
// with their key's scan code, control characters as their Ctrl keys (13 is
// Enter, 27 Esc, 8 Backspace), 128..255 with no scan code (typed on the
// keypad with Alt). Shared by the key scripts, the console and the desktop
// window's text input.
std::uint16_t key_word_for_character(unsigned char ch);
