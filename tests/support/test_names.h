// Readable names for the cases of parameterised suites: a case's input
// turned into letters, digits and '_', so that the log names each case and
// --gtest_filter can pick it.
#pragma once

#include <cctype>
#include <cstddef>
#include <string>
#include <string_view>

// `text` with every run of characters other than letters and digits made
// one '_', without a '_' at either end; "empty" for a text with neither,
// and cut to `longest` characters so that a long input stays a short name.
inline std::string test_name_from(std::string_view text, std::size_t longest = 60) {
  std::string name;
  bool gap = false;
  for (char c : text) {
    if (std::isalnum(static_cast<unsigned char>(c))) {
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

// A name generator for suites whose case names a text `field` of its record:
// INSTANTIATE_TEST_SUITE_P(..., NameFromField<&Case::input>{}).
template <auto Field>
struct NameFromField {
  template <typename Info>
  std::string operator()(const Info& info) const {
    return test_name_from(info.param.*Field);
  }
};
