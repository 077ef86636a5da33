// Readable names for the cases of parameterised suites: a case's input
// turned into letters, digits and '_', so that the log names each case and
// --gtest_filter can pick it.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <cstddef>
#include <set>
#include <string>
#include <string_view>

// `text` with every run of characters other than letters and digits made
// one '_', without a '_' at either end; "empty" for a text with neither,
// and cut to `longest` characters so that a long input stays a short name.
// A sign before a number is spelt "minus", a decimal point "p" (-0.5 is
// minus0p5), so that numbers that differ only there keep apart.
inline std::string test_name_from(std::string_view text, std::size_t longest = 72) {
  std::string name;
  bool gap = false;
  const auto digit_at = [&text](std::size_t i) {
    return i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]));
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const bool after_word = i > 0 && std::isalnum(static_cast<unsigned char>(text[i - 1]));
    if (c == '-' && !after_word && digit_at(i + 1)) {
      if (gap && !name.empty()) name += '_';
      name += "minus";
      gap = false;
    } else if (c == '.' && i > 0 && digit_at(i - 1) && digit_at(i + 1)) {
      name += 'p';
    } else if (std::isalnum(static_cast<unsigned char>(c))) {
      if (gap && !name.empty()) name += '_';
      name += c;
      gap = false;
    } else {
      gap = true;
    }
    if (name.size() >= longest) break;
  }
  return name.empty() ? "empty" : name;
}

// The name generator of every parameterised suite: the case as its PrintTo
// writes it, made a name. Two cases can give the same name (their forms
// differ only in signs or parentheses); the later one gets its index
// appended. gtest asks for the names of one instantiation in order from
// index 0, which starts the record of names taken afresh.
struct NameFromPrintedCase {
  template <typename Param>
  std::string operator()(const testing::TestParamInfo<Param>& info) const {
    static std::set<std::string> taken;
    if (info.index == 0) taken.clear();
    std::string name = test_name_from(testing::PrintToString(info.param));
    if (!taken.insert(name).second) {
      name += "_" + std::to_string(info.index);
      taken.insert(name);
    }
    return name;
  }
};
