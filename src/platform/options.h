// Options of the stand-in platform. Every program argument that begins with
// "--" belongs to the platform, not to the system; they are taken out before
// the system counts its words. Values follow "=" (--keys=FILE).
#pragma once

#include <string>
#include <vector>

// Exit code of every refusal of the platform layer (a usage error).
inline constexpr int PlatformUsageExit = 64;

struct PlatformOptions {
  bool help = false;
  bool version = false;
  // The resident key-guide service is absent (tests the start-up refusal).
  bool no_keyguides = false;
};

extern PlatformOptions platform_options;

// Splits argv into the platform options, stored in platform_options, and the
// system's words (word 0 is the program name, at most `max_words` are kept).
// Returns 0, or PlatformUsageExit after naming a refused option on stderr.
int take_platform_options(int argc, char** argv, std::vector<std::string>& words, int max_words);

// Writes the list of platform options, one per line, to standard output.
void print_platform_options();
