// The check of a lesson data file: everything the system would refuse or
// could not reach, as findings of the header, the directory or a member.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "lessons/member_loader.h"

struct Finding {
  int entry;          // the directory entry concerned, -1 for header and directory
  std::string where;  // "header", "directory" or the member's name
  bool error;         // else a warning
  std::string text;
};
using Findings = std::vector<Finding>;

Findings check_lesson_file(std::span<const std::uint8_t> file);

// "WHERE: error: TEXT" or "WHERE: warning: TEXT".
std::string finding_line(const Finding& finding);
bool has_errors(const Findings& findings);

// Writes on standard error the errors of the header, the directory and of
// the entry `entry` (every entry when -1, none when -2); answers whether
// there was one.
bool report_errors(const Findings& findings, int entry);
inline constexpr int EveryEntry = -1;
inline constexpr int NoEntry = -2;

// Why the loader refuses a member, in words.
std::string load_fault_text(const LoadOutcome& outcome);
