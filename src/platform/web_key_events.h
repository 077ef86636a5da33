// The key events the web page posts: one line per key going down,
//
//   NAME MODIFIERS CHARACTER
//
// NAME is a key of the shared key table ("Enter", "KeyC", "Numpad8") or
// "-" for a key it has no row for; MODIFIERS is "-" or the letters of the
// modifiers held, each at most once (c Ctrl, a Alt, s Shift); CHARACTER is
// the decimal code (32..126) of the printable character the key typed, or
// "-". "Enter - -" is Enter, "KeyC c -" Ctrl+C, "KeyA s 65" a capital A,
// "- - 32" the space bar. A key the table handles ignores its character;
// the others type it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/physical_keys.h"

struct WebKeyInput {
  KeyPress press;
  unsigned char character = 0;  // 0: the key typed no character
};

// The most events one request may carry, and the longest body the server
// reads from any request: a line is at most some twenty bytes.
inline constexpr std::size_t WebKeyEventsPerRequest = 64;
inline constexpr std::size_t WebRequestBodyLimit = 2048;

// Decodes a body of key-event lines (the last one may lack its line
// feed). False with `error` saying what is wrong with which line when any
// line is malformed, names an unknown key, or is an event that presses no
// key and types nothing; `inputs` is then empty.
bool decode_key_events(std::string_view body, std::vector<WebKeyInput>& inputs, std::string& error);

// Applies one input to the keyboard: the key's own action, or else the
// character it typed.
void apply_web_key_input(const WebKeyInput& input);
