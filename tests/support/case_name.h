// Names for the cases of parameterised suites: the case's input sanitised
// to letters, digits and '_', so that the log names each case readably.
#pragma once

#include <cctype>
#include <string>
#include <string_view>

// `input` with every other character turned into '_', and `index` after
// it, which keeps the names unique and never empty.
inline std::string case_name(std::string_view input, std::size_t index) {
  std::string name;
  for (char c : input) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return name + "_" + std::to_string(index);
}
