// Options of the stand-in platform. Every program argument that begins with
// "--" belongs to the platform, not to the system; they are taken out before
// the system counts its words. Values follow "=" (--keys=FILE).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// Exit code of every refusal of the platform layer (a usage error).
inline constexpr int PlatformUsageExit = 64;

struct PlatformOptions {
  bool help = false;
  bool version = false;
  // The resident key-guide service is absent (tests the start-up refusal).
  bool no_keyguides = false;
  // ---- front ends, keys, clock, snapshots and printer ----
  // --headless: no window even when a display is there.
  bool headless = false;
  // --keys=FILE: the key script typed into the program.
  std::string keys_file;
  // --seed=N: seed of the headless timer sequence (random numbers).
  bool seed_given = false;
  std::uint32_t seed = 0;
  // --window=WxH: the desktop window's size (0: the default size).
  int window_width = 0, window_height = 0;
  // --echo-text: every teletype character is also copied to standard error.
  bool echo_text = false;
  // --snap=FILE, --snap-text=FILE: snapshots written at the end of the run.
  std::string snap_file, snap_text_file;
  // --printer=FILE: the printer is a file; --printer-fail-after=N: it fails
  // after N bytes (-1: never).
  std::string printer_file;
  long long printer_fail_after = -1;
  // --test-card: show the diagnostic screen until a key is pressed.
  bool test_card = false;
  // --member=NAME: run lesson member NAME of the lesson data file alone,
  // with nobody signed on, and end.
  std::string member;
  // --lisp: the LISP developer's console on standard input and output.
  bool lisp_console = false;
  // --batch: the calculator alone, headless, standard input typed as keys
  // line by line, its events written to standard output.
  bool batch = false;
  // --drive=A:DIR: the host directory that stands for each DOS drive letter
  // A..Z; empty means the current directory.
  std::array<std::string, 26> drive_directories;
  // --sdl-library=FILE (for tests): the SDL2 library the desktop window
  // loads instead of libSDL2-2.0.so.0.
  std::string sdl_library;
  // --web[=ADDRESS:PORT]: the web front end instead of the desktop window,
  // on `web_address` (empty: 127.0.0.1:8421); --web-allow-remote lets it
  // serve a non-loopback address; --web-library=FILE (for tests) is loaded
  // as its server module.
  bool web = false;
  std::string web_address;
  bool web_allow_remote = false;
  std::string web_library;
  // --teacher-recovery: Ctrl+T at the sign-on name prompt opens the teacher
  // menu without the teacher's name, for a teacher who forgot it.
  bool teacher_recovery = false;
};

extern PlatformOptions platform_options;

// Splits argv into the platform options, stored in platform_options, and the
// system's words (word 0 is the program name, at most `max_words` are kept).
// Returns 0, or PlatformUsageExit after naming on stderr a refused option:
// unknown or malformed, one that gives a setting made before a different
// value (--drive sets one drive letter), or a combination that cannot run
// (--lisp, --batch and --test-card with each other, --keys with --batch or
// --lisp, --lisp with words, --web with --batch, --lisp or --headless, a
// non-loopback --web address without --web-allow-remote, --member with
// --lisp, --batch or --test-card).
int take_platform_options(int argc, char** argv, std::vector<std::string>& words, int max_words);

// Writes the list of platform options, one per line, to standard output.
void print_platform_options();
