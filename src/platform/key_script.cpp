// The key-script parser and the key words of plain characters and named keys.
#include "platform/key_script.h"

#include <sys/stat.h>

#include <array>
#include <cctype>
#include <charconv>
#include <string>
#include <utility>
#include <cmath>
#include <cstdio>

namespace {

// Scan codes of the letters a..z on a US keyboard.
constexpr std::array<std::uint8_t, 26> LetterScan = {
    0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,
    0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C,
};

// Scan codes of the printable characters 0x20..0x7E; 0 stands for a letter.
constexpr std::array<std::uint8_t, 95> PrintableScan = {
    0x39, 0x02, 0x28, 0x04, 0x05, 0x06, 0x08, 0x28, 0x0A, 0x0B, 0x09, 0x0D, 0x33, 0x0C, 0x34, 0x35,  // ' '../
    0x0B, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A,                                      // 0..9
    0x27, 0x27, 0x33, 0x0D, 0x34, 0x35, 0x03,                                                        // :..@
    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,
    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,                       // A..Z
    0x1A, 0x2B, 0x1B, 0x07, 0x0C, 0x29,                                                              // [..`
    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,
    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,                       // a..z
    0x1A, 0x2B, 0x1B, 0x29,                                                                          // {..~
};

// A key word from its scan code and character.
constexpr std::uint16_t word_of(std::uint8_t scan, std::uint8_t character) {
  return static_cast<std::uint16_t>(scan << 8 | character);
}

struct NamedKey {
  const char* name;
  std::uint16_t word;
};

// The named keys that are not part of a family (F keys, Alt and Ctrl letters).
constexpr NamedKey NamedKeys[] = {
    {"Enter", 0x1C0D},        {"Esc", 0x011B},         {"Backspace", 0x0E08},   {"Tab", 0x0F09},
    {"Shift+Tab", 0x0F00},    {"Space", 0x3920},       {"Up", 0x4800},          {"Down", 0x5000},
    {"Left", 0x4B00},         {"Right", 0x4D00},       {"PgUp", 0x4900},        {"PgDn", 0x5100},
    {"Home", 0x4700},         {"End", 0x4F00},         {"Ins", 0x5200},         {"Del", 0x5300},
    {"Ctrl+Left", 0x7300},    {"Ctrl+Right", 0x7400},  {"Ctrl+Home", 0x7700},   {"Ctrl+End", 0x7500},
    {"Ctrl+PgUp", 0x8400},    {"Ctrl+PgDn", 0x7600},   {"Ctrl+Backspace", 0x0E7F},
    {"Ctrl+Enter", 0x1C0A},
};

// Whether two key names are the same, ignoring case.
bool same_name(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

// Strips a leading modifier ("Alt+", ...) from `name` when it is there.
bool take_prefix(std::string_view& name, std::string_view prefix) {
  if (name.size() < prefix.size() || !same_name(name.substr(0, prefix.size()), prefix)) return false;
  name.remove_prefix(prefix.size());
  return true;
}

// F1..F10 as a number, or 0.
int function_key_number(std::string_view name) {
  if (name.size() < 2 || (name[0] != 'F' && name[0] != 'f')) return 0;
  int number = 0;
  for (char c : name.substr(1)) {
    if (c < '0' || c > '9') return 0;
    number = number * 10 + (c - '0');
    if (number > 10) return 0;
  }
  return number;
}

// A single letter a..z (any case) as 0..25, or -1.
int letter_index(std::string_view name) {
  if (name.size() != 1 || !std::isalpha(static_cast<unsigned char>(name[0]))) return -1;
  return std::tolower(static_cast<unsigned char>(name[0])) - 'a';
}

// The event for a {Name}; false when no key has that name.
bool named_key_event(std::string_view name, KeyEvent& event) {
  if (same_name(name, "Ctrl+Break")) {
    event.kind = KeyEventKind::CtrlBreak;
    return true;
  }
  if (same_name(name, "NumLock")) {
    event.kind = KeyEventKind::NumLock;
    return true;
  }
  event.kind = KeyEventKind::Key;
  for (const NamedKey& key : NamedKeys) {
    if (same_name(name, key.name)) {
      event.word = key.word;
      return true;
    }
  }
  // Function keys: plain 0x3B.., Shift 0x54.., Ctrl 0x5E.., Alt 0x68...
  std::string_view rest = name;
  std::uint8_t function_base = 0x3B;
  bool alt = false, ctrl = false;
  if (take_prefix(rest, "Shift+")) {
    function_base = 0x54;
  } else if (take_prefix(rest, "Ctrl+")) {
    function_base = 0x5E;
    ctrl = true;
  } else if (take_prefix(rest, "Alt+")) {
    function_base = 0x68;
    alt = true;
  }
  if (int number = function_key_number(rest)) {
    event.word = word_of(static_cast<std::uint8_t>(function_base + number - 1), 0);
    return true;
  }
  if (int letter = letter_index(rest); letter >= 0 && (alt || ctrl)) {
    std::uint8_t character = ctrl ? static_cast<std::uint8_t>(letter + 1) : 0;
    event.word = word_of(LetterScan[letter], character);
    return true;
  }
  // Alt with the digits of the top row: Alt+1 0x78 .. Alt+9 0x80, Alt+0 0x81.
  if (alt && rest.size() == 1 && rest[0] >= '0' && rest[0] <= '9') {
    int digit = rest[0] - '0';
    event.word = word_of(static_cast<std::uint8_t>(digit == 0 ? 0x81 : 0x77 + digit), 0);
    return true;
  }
  return false;
}

// Decodes one UTF-8 character at `at`; its length, or 0 when malformed.
int decode_utf8(std::string_view text, std::size_t at, std::uint32_t& code) {
  auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  unsigned char first = byte(at);
  int length = first < 0x80 ? 1 : (first >> 5) == 0x6 ? 2 : (first >> 4) == 0xE ? 3 : (first >> 3) == 0x1E ? 4 : 0;
  if (length == 0 || at + length > text.size()) return 0;
  code = length == 1 ? first : first & (0x7F >> length);
  for (int i = 1; i < length; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) return 0;
    code = code << 6 | (byte(at + i) & 0x3F);
  }
  return length;
}

// The value of {wait S}: a plain decimal number of seconds.
bool parse_seconds(std::string_view text, double& seconds) {
  if (text.empty() || !(std::isdigit(static_cast<unsigned char>(text[0])) || text[0] == '.')) return false;
  auto [end, status] = std::from_chars(text.data(), text.data() + text.size(), seconds, std::chars_format::fixed);
  return status == std::errc() && end == text.data() + text.size() && std::isfinite(seconds) &&
         seconds <= 1.0e6;
}

// `text` without its leading and trailing blanks.
std::string_view trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// Reads brace groups `{...}` of one text, reporting into `error`.
struct BraceScanner {
  std::string_view text;
  KeyScriptError& error;

  // Sets the error and answers npos.
  std::size_t fail(int line, int column, std::string message) {
    error = KeyScriptError{line, column, std::move(message)};
    return std::string_view::npos;
  }

  // Reads the group whose opening brace is at `at` into `event` (or finds a
  // comment); answers the offset after the closing brace, or npos.
  std::size_t scan(std::size_t at, int line, int column, KeyEvent& event, bool& is_comment) {
    std::size_t close = at + 1;
    while (close < text.size() && text[close] != '}' && text[close] != '\n') ++close;
    if (close >= text.size() || text[close] != '}') return fail(line, column, "unclosed brace: '{' without '}' on its line");
    std::string_view body = text.substr(at + 1, close - at - 1);
    is_comment = !body.empty() && body[0] == '#';
    if (is_comment) return close + 1;
    std::string_view word = trim(body);
    if (word.empty()) return fail(line, column, "empty braces (write {{ for a brace)");
    event = KeyEvent{};
    event.line = line;
    event.column = column;
    std::string_view rest = word;
    if (take_prefix(rest, "wait") && (rest.empty() || rest[0] == ' ' || rest[0] == '\t')) {
      event.kind = KeyEventKind::Wait;
      if (!parse_seconds(trim(rest), event.seconds)) {
        return fail(line, column, "malformed {wait S}: S must be a number of seconds from 0 to 1000000");
      }
      return close + 1;
    }
    rest = word;
    if (take_prefix(rest, "snap") && (rest.empty() || rest[0] == ' ' || rest[0] == '\t')) {
      event.kind = KeyEventKind::Snap;
      event.name = std::string(trim(rest));
      if (event.name.empty()) return fail(line, column, "malformed {snap NAME}: the file name is missing");
      return close + 1;
    }
    if (!named_key_event(word, event)) return fail(line, column, "unknown key name {" + std::string(word) + "}");
    return close + 1;
  }
};

}  // namespace

std::uint16_t key_word_for_character(unsigned char ch) {
  if (ch >= 0x20 && ch <= 0x7E) {
    std::uint8_t scan = PrintableScan[ch - 0x20];
    if (scan == 0) scan = LetterScan[std::tolower(ch) - 'a'];
    return word_of(scan, ch);
  }
  switch (ch) {
    case 0x00: return 0x0300;  // Ctrl+2
    case 0x08: return 0x0E08;  // Backspace
    case 0x09: return 0x0F09;  // Tab
    case 0x0A: return 0x1C0A;  // Ctrl+Enter
    case 0x0D: return 0x1C0D;  // Enter
    case 0x1B: return 0x011B;  // Esc
    case 0x1C: return 0x2B1C;  // Ctrl+backslash
    case 0x1D: return 0x1B1D;  // Ctrl+]
    case 0x1E: return 0x071E;  // Ctrl+6
    case 0x1F: return 0x0C1F;  // Ctrl+-
    case 0x7F: return 0x0E7F;  // Ctrl+Backspace
    default: break;
  }
  if (ch < 0x1B) return word_of(LetterScan[ch - 1], ch);  // Ctrl+letter
  return ch;  // 128..255: typed on the keypad with Alt, no scan code
}

bool parse_key_script(std::string_view text, std::vector<KeyEvent>& events, KeyScriptError& error,
                      int first_line) {
  BraceScanner braces{text, error};
  int line = first_line, column = 1;
  std::size_t at = 0;
  if (text.substr(0, 3) == "\xEF\xBB\xBF") at = 3;  // a byte-order mark is not a key
  auto add_key = [&](std::uint16_t word) {
    KeyEvent event;
    event.word = word;
    event.line = line;
    event.column = column;
    events.push_back(event);
  };
  while (at < text.size()) {
    char c = text[at];
    if (c == '\n') {
      ++line;
      column = 1;
      ++at;
      continue;
    }
    if (c == '\r' && at + 1 < text.size() && text[at + 1] == '\n') {
      ++at;
      continue;
    }
    if (c == '{' && at + 1 < text.size() && text[at + 1] == '{') {
      add_key(key_word_for_character('{'));
      at += 2;
      column += 2;
      continue;
    }
    if (c == '}') {
      if (at + 1 < text.size() && text[at + 1] == '}') {
        add_key(key_word_for_character('}'));
        at += 2;
        column += 2;
        continue;
      }
      error = KeyScriptError{line, column, "a lone '}' (write }} for a brace)"};
      return false;
    }
    if (c == '{') {
      KeyEvent event;
      bool is_comment = false;
      std::size_t next = braces.scan(at, line, column, event, is_comment);
      if (next == std::string_view::npos) return false;
      if (!is_comment) events.push_back(event);
      for (; at < next; ++at) {
        if ((static_cast<unsigned char>(text[at]) & 0xC0) != 0x80) ++column;
      }
      continue;
    }
    std::uint32_t code = 0;
    int length = decode_utf8(text, at, code);
    if (length == 0) {
      error = KeyScriptError{line, column, "the text is not UTF-8"};
      return false;
    }
    if (!((code >= 0x20 && code <= 0x7E) || code == '\t')) {
      char shown[64];
      std::snprintf(shown, sizeof shown, "character U+%04X is not a key (use a {Name})", static_cast<unsigned>(code));
      error = KeyScriptError{line, column, shown};
      return false;
    }
    add_key(key_word_for_character(static_cast<unsigned char>(code)));
    at += length;
    ++column;
  }
  return true;
}

bool load_key_script_file(const std::string& path, std::vector<KeyEvent>& events, std::string& message) {
  std::string contents;
  bool too_long = false;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  bool read_well = file != nullptr;
  if (file) {
    // A regular file is measured first; a device or a pipe is read up to
    // one byte past the bound, so that an endless stream is refused at once.
    struct stat status;
    if (fstat(fileno(file), &status) == 0 && S_ISREG(status.st_mode) &&
        static_cast<unsigned long long>(status.st_size) > KeyScriptSizeLimit) {
      too_long = true;
    }
    char buffer[4096];
    while (!too_long) {
      const std::size_t count = std::fread(buffer, 1, sizeof buffer, file);
      if (count == 0) break;
      contents.append(buffer, count);
      too_long = contents.size() > KeyScriptSizeLimit;
    }
    read_well = !std::ferror(file);
    std::fclose(file);
  }
  if (too_long) {
    message = path + ": the key script is longer than " + std::to_string(KeyScriptSizeLimit) + " bytes (" +
              std::to_string(KeyScriptSizeLimit >> 20) + " MiB), the most a key script may hold";
    return false;
  }
  if (!read_well) {
    message = path + ": cannot read the key script";
    return false;
  }
  KeyScriptError error;
  events.clear();
  if (!parse_key_script(contents, events, error)) {
    message = path + ":" + std::to_string(error.line) + ":" + std::to_string(error.column) + ": " + error.message;
    return false;
  }
  return true;
}
