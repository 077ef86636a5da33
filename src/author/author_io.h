// What every subcommand of the authoring tool shares: exit codes, messages
// on standard error, whole files in and out (outputs replaced only once
// they are complete), and the reading of the command line.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

inline constexpr int ExitDone = 0;
inline constexpr int ExitRefused = 1;
inline constexpr int ExitUsage = 64;

// Writes one message line on standard error.
void report(const std::string& message);
// A printf-style text.
std::string text_of(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The whole file at `path`; false with a message written when it cannot be
// read or is larger than `limit` bytes.
bool read_whole_file(const std::string& path, std::vector<std::uint8_t>& bytes, std::size_t limit);
inline constexpr std::size_t LargestInputFile = 64u << 20;

// Writes `bytes` to `path` through a temporary file beside it that is
// renamed into place once complete, or to standard output when `path` is
// empty; false with a message written on failure.
bool write_output(const std::string& path, std::span<const std::uint8_t> bytes);
bool write_output(const std::string& path, std::string_view text);
// The same for a writer of its own (a PNG): `write` gets the temporary
// path and answers whether it wrote it.
bool write_output_with(const std::string& path, bool (*write)(const std::string& path, const void* context),
                       const void* context);

// A temporary name beside `path` that no file has yet, created empty.
bool create_temporary_beside(const std::string& path, std::string& temporary);

// The command line of one subcommand: positional words, `-o FILE`,
// `--at=X,Y` and `--blue`, as the subcommand allows them.
struct Invocation {
  std::vector<std::string> words;
  std::string output;  // empty: standard output
  bool output_given = false;
  int at_x = 0, at_y = 199;
  bool blue = false;
};

struct ArgumentRules {
  int least_words, most_words;
  bool takes_output, needs_output;
  bool takes_at, takes_blue;
};

// Reads `arguments` by `rules`; false with a message when they break them.
bool read_invocation(std::span<const std::string> arguments, const ArgumentRules& rules, Invocation& invocation);

// Whether `name` ends in `extension` (".pic"), letters compared case-blind.
bool has_extension(std::string_view name, std::string_view extension);
