// The table of platform options and the command-line split.
#include "platform/options.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/web_checks.h"

PlatformOptions platform_options;

namespace {

enum class Takes { Nothing, Value, Optional };

struct OptionSpec {
  const char* name;  // without the leading "--"
  Takes takes;
  const char* help;
  // Stores the option; returns false when its value is malformed.
  bool (*store)(std::string_view value);
};

// Stores "X:DIR", the host directory standing for DOS drive X.
bool store_drive_directory(std::string_view value) {
  if (value.size() < 3 || value[1] != ':') return false;
  char letter = value[0];
  if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
  if (letter < 'A' || letter > 'Z') return false;
  platform_options.drive_directories[letter - 'A'] = std::string(value.substr(2));
  return true;
}

// Reads a whole decimal number from `text` into `number`, within [low, high].
bool read_decimal(std::string_view text, long long low, long long high, long long& number) {
  if (text.empty() || text.size() > 18) return false;
  number = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    number = number * 10 + (c - '0');
  }
  return number >= low && number <= high;
}

// Stores a file name value; an empty name is refused.
bool store_file_name(std::string& target, std::string_view value) {
  if (value.empty()) return false;
  target = std::string(value);
  return true;
}

// Stores "WxH", the desktop window's size in screen pixels.
bool store_window_size(std::string_view value) {
  auto cross = value.find('x');
  long long width, height;
  if (cross == std::string_view::npos || !read_decimal(value.substr(0, cross), 1, 16384, width) ||
      !read_decimal(value.substr(cross + 1), 1, 16384, height)) {
    return false;
  }
  platform_options.window_width = static_cast<int>(width);
  platform_options.window_height = static_cast<int>(height);
  return true;
}

constexpr OptionSpec OptionTable[] = {
    {"help", Takes::Nothing, "show the usage and this list of platform options",
     [](std::string_view) { return platform_options.help = true; }},
    {"version", Takes::Nothing, "show the program version",
     [](std::string_view) { return platform_options.version = true; }},
    {"no-keyguides", Takes::Nothing, "act as if the resident key-guide service were not loaded",
     [](std::string_view) { return platform_options.no_keyguides = true; }},
    {"lisp", Takes::Nothing, "run the LISP developer's console (DRIVER) on standard input and output",
     [](std::string_view) { return platform_options.lisp_console = true; }},
    {"batch", Takes::Nothing, "run the calculator alone, typing standard input line by line; events go to standard output",
     [](std::string_view) { return platform_options.batch = true; }},
    {"drive", Takes::Value, "A:DIR makes directory DIR stand for DOS drive A: (any letter)",
     store_drive_directory},
    {"headless", Takes::Nothing, "show no window, even when a display is there",
     [](std::string_view) { return platform_options.headless = true; }},
    {"keys", Takes::Value, "FILE is a key script typed into the program",
     [](std::string_view value) { return store_file_name(platform_options.keys_file, value); }},
    {"seed", Takes::Value, "N (0..4294967295) seeds the headless timer sequence behind random numbers",
     [](std::string_view value) {
       long long seed;
       if (!read_decimal(value, 0, 4294967295LL, seed)) return false;
       platform_options.seed = static_cast<std::uint32_t>(seed);
       return platform_options.seed_given = true;
     }},
    {"window", Takes::Value, "WxH sets the size of the desktop window in pixels", store_window_size},
    {"echo-text", Takes::Nothing, "copy every teletype character to standard error",
     [](std::string_view) { return platform_options.echo_text = true; }},
    {"snap", Takes::Value, "FILE receives a PNG of the frame buffer at the end of the run",
     [](std::string_view value) { return store_file_name(platform_options.snap_file, value); }},
    {"snap-text", Takes::Value, "FILE receives the 80x25 text screen at the end of the run",
     [](std::string_view value) { return store_file_name(platform_options.snap_text_file, value); }},
    {"printer", Takes::Value, "FILE receives every byte sent to the printer",
     [](std::string_view value) { return store_file_name(platform_options.printer_file, value); }},
    {"printer-fail-after", Takes::Value, "N makes the printer fail after N bytes",
     [](std::string_view value) {
       return read_decimal(value, 0, 0x7FFFFFFF, platform_options.printer_fail_after);
     }},
    {"teacher-recovery", Takes::Nothing,
     "Ctrl+T at the sign-on name prompt opens the teacher menu (for a teacher who forgot the name)",
     [](std::string_view) { return platform_options.teacher_recovery = true; }},
    {"test-card", Takes::Nothing, "show the test card until a key is pressed",
     [](std::string_view) { return platform_options.test_card = true; }},
    {"sdl-library", Takes::Value, "FILE (for testing) is loaded as SDL2 instead of libSDL2-2.0.so.0",
     [](std::string_view value) { return store_file_name(platform_options.sdl_library, value); }},
    {"web", Takes::Optional, "ADDRESS:PORT (default 127.0.0.1:8421; port 0 picks a free one) serves the program to a web browser",
     [](std::string_view value) {
       WebAddress address;
       if (!value.empty() && !parse_web_address(value, address)) return false;
       platform_options.web_address = std::string(value);
       return platform_options.web = true;
     }},
    {"web-allow-remote", Takes::Nothing, "let --web serve an address other machines reach (plain HTTP: see the README)",
     [](std::string_view) { return platform_options.web_allow_remote = true; }},
    {"web-library", Takes::Value, "FILE (for testing) is loaded as the web server module instead of velmar-web.so",
     [](std::string_view value) { return store_file_name(platform_options.web_library, value); }},
    {"member", Takes::Value, "NAME runs lesson member NAME of the lesson data file alone, with nobody signed on",
     [](std::string_view value) { return store_file_name(platform_options.member, value); }},
};

// One option as it was given: which setting it makes (the option's name,
// and for --drive the drive letter as well), the value it gives it and the
// argument itself.
struct GivenOption {
  std::string setting;
  std::string value;
  std::string argument;
};

// Splits "--name" or "--name=value" into the name and the value.
void split_option(std::string_view arg, std::string_view& name, std::string_view& value, bool& has_value) {
  std::string_view body = arg.substr(2);
  name = body;
  value = {};
  has_value = false;
  if (auto eq = body.find('='); eq != std::string_view::npos) {
    name = body.substr(0, eq);
    value = body.substr(eq + 1);
    has_value = true;
  }
}

// The setting an option makes and the value it gives it: --drive=a:DIR
// sets drive A to DIR, every other option sets its own name to its value.
// The option is well-formed: a --drive value has its letter and colon.
GivenOption given_option(std::string_view arg) {
  std::string_view name, value;
  bool has_value;
  split_option(arg, name, value, has_value);
  if (name == "drive") {
    char letter = value[0];
    if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
    return {std::string("drive ") + letter, std::string(value.substr(2)), std::string(arg)};
  }
  return {std::string(name), std::string(value), std::string(arg)};
}

// Applies one "--name" or "--name=value" argument; false when it is refused.
bool apply_option(std::string_view arg) {
  std::string_view name, value;
  bool has_value;
  split_option(arg, name, value, has_value);
  for (const OptionSpec& spec : OptionTable) {
    if (name != spec.name) continue;
    if (spec.takes != Takes::Optional && (spec.takes == Takes::Value) != has_value) return false;
    return spec.store(value);
  }
  return false;
}

// Refuses an option that gives a setting made before a different value;
// the same value again is harmless. Answers false after saying so.
bool consistent_with_earlier(std::string_view arg, std::vector<GivenOption>& given) {
  GivenOption option = given_option(arg);
  for (const GivenOption& earlier : given) {
    if (earlier.setting != option.setting) continue;
    if (earlier.value == option.value) return true;
    std::fprintf(stderr, "velmar: '%s' conflicts with '%s' given before\n", option.argument.c_str(),
                 earlier.argument.c_str());
    return false;
  }
  given.push_back(std::move(option));
  return true;
}

// The ways of running that exclude each other: a second one, or a key
// script for a run that takes its keys from standard input, is refused.
struct ExclusivePair {
  bool PlatformOptions::*first;
  const char* first_name;
  bool PlatformOptions::*second;
  const char* second_name;
};
constexpr ExclusivePair ExclusivePairs[] = {
    {&PlatformOptions::lisp_console, "--lisp", &PlatformOptions::batch, "--batch"},
    {&PlatformOptions::lisp_console, "--lisp", &PlatformOptions::test_card, "--test-card"},
    {&PlatformOptions::batch, "--batch", &PlatformOptions::test_card, "--test-card"},
};

// Says what is refused in the combination of options and words; answers
// PlatformUsageExit then, else 0.
int refuse_conflicts(const std::vector<std::string>& words) {
  const PlatformOptions& o = platform_options;
  for (const ExclusivePair& pair : ExclusivePairs) {
    if (o.*pair.first && o.*pair.second) {
      std::fprintf(stderr, "velmar: %s and %s cannot be used together\n", pair.first_name, pair.second_name);
      return PlatformUsageExit;
    }
  }
  if (!o.keys_file.empty() && (o.batch || o.lisp_console)) {
    std::fprintf(stderr, "velmar: --keys cannot be used with %s, which types standard input\n",
                 o.batch ? "--batch" : "--lisp");
    return PlatformUsageExit;
  }
  if (o.web && (o.batch || o.lisp_console || o.headless)) {
    std::fprintf(stderr, "velmar: --web cannot be used with %s\n",
                 o.batch ? "--batch" : o.lisp_console ? "--lisp" : "--headless");
    return PlatformUsageExit;
  }
  if (o.web_allow_remote && !o.web) {
    std::fprintf(stderr, "velmar: --web-allow-remote needs --web\n");
    return PlatformUsageExit;
  }
  if (o.web && !o.web_allow_remote) {
    WebAddress address;
    if (!o.web_address.empty() && parse_web_address(o.web_address, address) && !address.loopback) {
      std::fprintf(stderr,
                   "velmar: --web=%s is not a loopback address; other machines could reach it over plain HTTP. "
                   "Add --web-allow-remote to serve it anyway\n",
                   o.web_address.c_str());
      return PlatformUsageExit;
    }
  }
  if (!o.member.empty() && (o.lisp_console || o.batch || o.test_card)) {
    std::fprintf(stderr, "velmar: --member cannot be used with %s\n",
                 o.lisp_console ? "--lisp" : o.batch ? "--batch" : "--test-card");
    return PlatformUsageExit;
  }
  if (o.lisp_console && words.size() > 1) {
    std::fprintf(stderr, "velmar: --lisp takes no words, but '%s' was given\n", words[1].c_str());
    return PlatformUsageExit;
  }
  return 0;
}

}  // namespace

int take_platform_options(int argc, char** argv, std::vector<std::string>& words, int max_words) {
  words.clear();
  std::vector<GivenOption> given;
  for (int i = 0; i < argc; ++i) {
    const char* arg = argv[i];
    if (i > 0 && std::strncmp(arg, "--", 2) == 0) {
      if (!apply_option(arg)) {
        std::fprintf(stderr, "velmar: unknown or malformed platform option '%s' (see --help)\n", arg);
        return PlatformUsageExit;
      }
      if (!consistent_with_earlier(arg, given)) return PlatformUsageExit;
      continue;
    }
    if (static_cast<int>(words.size()) < max_words) words.emplace_back(arg);
  }
  return refuse_conflicts(words);
}

void print_platform_options() {
  std::printf("Platform options (taken out before the words are counted):\n");
  for (const OptionSpec& spec : OptionTable) {
    std::string shown = std::string("--") + spec.name + (spec.takes == Takes::Value ? "=VALUE" : "");
    if (spec.takes == Takes::Optional) shown += "[=VALUE]";
    std::printf("  %-22s %s\n", shown.c_str(), spec.help);
  }
}
