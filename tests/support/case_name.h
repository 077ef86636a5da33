// Names of parameterised test cases: the case's input with every run of
// other characters turned into one '_', so that the log names each case
// readably.
#pragma once

#include <string>
#include <string_view>

inline std::string case_name(std::string_view text) {
  std::string name;
  for (char c : text) {
    const bool kept = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (kept) {
      name += c;
    } else if (!name.empty() && name.back() != '_') {
      name += '_';
    }
  }
  while (!name.empty() && name.back() == '_') name.pop_back();
  return name.empty() ? "empty" : name;
}
