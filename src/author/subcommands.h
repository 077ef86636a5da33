// The authoring tool's subcommands: one table, one routine each.
#pragma once

#include <span>
#include <string>

struct Subcommand {
  const char* name;
  const char* usage;    // the words after the name
  const char* summary;  // one line for the help
  // Runs with the words after the name; ExitUsage after a message when
  // they break the subcommand's rules.
  int (*run)(std::span<const std::string> arguments);
};

std::span<const Subcommand> subcommands();

// The program: `velmar-author SUBCOMMAND ...`.
int run_author(int argc, char** argv);

int run_build(std::span<const std::string> arguments);
int run_list(std::span<const std::string> arguments);
int run_extract(std::span<const std::string> arguments);
int run_decode(std::span<const std::string> arguments);
int run_check(std::span<const std::string> arguments);
int run_picture(std::span<const std::string> arguments);
int run_unpicture(std::span<const std::string> arguments);
int run_import_png(std::span<const std::string> arguments);
int run_render(std::span<const std::string> arguments);
int run_asm(std::span<const std::string> arguments);
int run_dis(std::span<const std::string> arguments);
int run_users(std::span<const std::string> arguments);
