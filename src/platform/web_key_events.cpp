// Decoding the key events the web page posts, and typing them.
#include "platform/web_key_events.h"

namespace {

// Splits a line into exactly three fields separated by single blanks.
bool split_fields(std::string_view line, std::string_view (&fields)[3]) {
  const std::size_t first = line.find(' ');
  // Without a first blank, `second` becomes npos as well, so the one test below refuses lines with
  // no blank or only one.
  const std::size_t second = first == std::string_view::npos ? first : line.find(' ', first + 1);
  if (second == std::string_view::npos || line.find(' ', second + 1) != std::string_view::npos) return false;
  fields[0] = line.substr(0, first);
  fields[1] = line.substr(first + 1, second - first - 1);
  fields[2] = line.substr(second + 1);
  // Two blanks in a row pass the count above but leave a field empty: "Enter  -" gives "Enter", ""
  // and "-", and is refused here.
  return !fields[0].empty() && !fields[1].empty() && !fields[2].empty();
}

// Reads the modifier letters into `press`; false on an unknown or
// repeated letter.
bool read_modifiers(std::string_view field, KeyPress& press) {
  if (field == "-") return true;
  if (field.empty()) return false;
  for (char letter : field) {
    // Points at the flag the letter stands for, null for an unknown letter. A flag already set
    // means a repeat, so "cc" fails at its second c; `press` must therefore come in with its flags
    // clear.
    bool* flag = letter == 'c' ? &press.ctrl : letter == 'a' ? &press.alt : letter == 's' ? &press.shift : nullptr;
    if (!flag || *flag) return false;
    *flag = true;
  }
  return true;
}

// Reads the character code: "-" or 32..126 written without leading zeros.
bool read_character(std::string_view field, unsigned char& character) {
  character = 0;
  if (field == "-") return true;
  // Three digits at most keep `code` within 999, so the sum below cannot overflow. "065" is
  // refused here, while a lone "0" gets through and fails the range test.
  if (field.empty() || field.size() > 3 || (field.size() > 1 && field[0] == '0')) return false;
  int code = 0;
  for (char digit : field) {
    if (digit < '0' || digit > '9') return false;
    code = code * 10 + (digit - '0');
  }
  if (code < 0x20 || code > 0x7E) return false;
  character = static_cast<unsigned char>(code);
  return true;
}

// Decodes one line; an empty message when it is good.
std::string decode_line(std::string_view line, WebKeyInput& input) {
  // Clears whatever the caller's input held, since read_modifiers would take a flag left set for a
  // repeated letter.
  input = WebKeyInput{};
  std::string_view fields[3];
  if (!split_fields(line, fields)) return "not three fields NAME MODIFIERS CHARACTER";
  const std::string_view name = fields[0], modifiers = fields[1], character = fields[2];
  if (name != "-") {
    std::optional<PhysicalKey> key = physical_key_named(name);
    if (!key) return "unknown key name";
    input.press.key = *key;
  }
  if (!read_modifiers(modifiers, input.press)) return "malformed modifiers (\"-\" or letters c, a, s once each)";
  if (!read_character(character, input.character)) return "malformed character (\"-\" or a code 32..126)";
  // Shift alone does not count as a press: "- s -" is refused, while "- c -" passes.
  if (name == "-" && input.character == 0 && !input.press.ctrl && !input.press.alt) {
    return "presses no key and types nothing";
  }
  return {};
}

}  // namespace

// All or nothing: each failure empties `inputs`, so no part of a bad request can be typed. `error`
// is written only on failure.
bool decode_key_events(std::string_view body, std::vector<WebKeyInput>& inputs, std::string& error) {
  inputs.clear();
  if (body.empty()) {
    error = "no key event";
    return false;
  }
  // Drops one line feed only; a second one leaves an empty last line, which split_fields refuses.
  if (body.back() == '\n') body.remove_suffix(1);
  int line_number = 0;
  while (true) {
    ++line_number;
    const std::size_t end = body.find('\n');
    std::string_view line = body.substr(0, end);
    // Tested before the line is decoded, so the 65th line is refused for the count even when it is
    // malformed too.
    if (inputs.size() == WebKeyEventsPerRequest) {
      error = "more than " + std::to_string(WebKeyEventsPerRequest) + " key events";
      inputs.clear();
      return false;
    }
    WebKeyInput input;
    if (std::string problem = decode_line(line, input); !problem.empty()) {
      error = "key event " + std::to_string(line_number) + ": " + problem;
      inputs.clear();
      return false;
    }
    inputs.push_back(input);
    // The last line has no line feed after it; leaving here also keeps npos + 1 out of
    // remove_prefix.
    if (end == std::string_view::npos) return true;
    body.remove_prefix(end + 1);
  }
}

void apply_web_key_input(const WebKeyInput& input) {
  // The order matters: the key's action is tried first, and the character is typed only when that
  // call returns false, so one input never does both.
  if (!press_physical_key(input.press) && input.character != 0) type_printable_character(input.character);
}
