// The table of platform options and the command-line split.
#include "platform/options.h"

#include <cstdio>
#include <cstring>
#include <string_view>

PlatformOptions platform_options;

namespace {

enum class Takes { Nothing, Value };

struct OptionSpec {
  const char* name;  // without the leading "--"
  Takes takes;
  const char* help;
  // Stores the option; returns false when its value is malformed.
  bool (*store)(std::string_view value);
};

constexpr OptionSpec OptionTable[] = {
    {"help", Takes::Nothing, "show the usage and this list of platform options",
     [](std::string_view) { return platform_options.help = true; }},
    {"version", Takes::Nothing, "show the program version",
     [](std::string_view) { return platform_options.version = true; }},
    {"no-keyguides", Takes::Nothing, "act as if the resident key-guide service were not loaded",
     [](std::string_view) { return platform_options.no_keyguides = true; }},
};

// Applies one "--name" or "--name=value" argument; false when it is refused.
bool apply_option(std::string_view arg) {
  std::string_view body = arg.substr(2);
  std::string_view name = body, value;
  bool has_value = false;
  if (auto eq = body.find('='); eq != std::string_view::npos) {
    name = body.substr(0, eq);
    value = body.substr(eq + 1);
    has_value = true;
  }
  for (const OptionSpec& spec : OptionTable) {
    if (name != spec.name) continue;
    if ((spec.takes == Takes::Value) != has_value) return false;
    return spec.store(value);
  }
  return false;
}

}  // namespace

int take_platform_options(int argc, char** argv, std::vector<std::string>& words, int max_words) {
  words.clear();
  for (int i = 0; i < argc; ++i) {
    const char* arg = argv[i];
    if (i > 0 && std::strncmp(arg, "--", 2) == 0) {
      if (!apply_option(arg)) {
        std::fprintf(stderr, "velmar: unknown or malformed platform option '%s' (see --help)\n", arg);
        return PlatformUsageExit;
      }
      continue;
    }
    if (static_cast<int>(words.size()) < max_words) words.emplace_back(arg);
  }
  return 0;
}

void print_platform_options() {
  std::printf("Platform options (taken out before the words are counted):\n");
  for (const OptionSpec& spec : OptionTable) {
    std::string shown = std::string("--") + spec.name + (spec.takes == Takes::Value ? "=VALUE" : "");
    std::printf("  %-22s %s\n", shown.c_str(), spec.help);
  }
}
