// The calculator's command table: one record per command word (and per
// help topic), in alphabetical order, and the matching of a typed word
// against it with the abbreviation rule of the `$` mark.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "lisp/value.h"

// Width of a record's name field, terminator included.
inline constexpr int CommandNameField = 18;
// The parameter count of a command that receives the rest of its line as
// one text.
inline constexpr std::uint8_t RestOfLine = 255;
// The number of command and help-topic records.
inline constexpr int CommandCount = 118;

struct CommandEntry {
  // Upper-case name, NUL-terminated, the rest of the field blanks. A `$`
  // marks the shortest accepted abbreviation.
  std::array<char, CommandNameField> name;
  // RestOfLine, or the number of arguments counting the current
  // expression (0: none at all).
  std::uint8_t param_count;
  // 1: the result becomes the current expression.
  std::uint8_t shows_result;
  // The identifier whose native runs the command; NIL for a help topic.
  LispValue function;
};

// The header record (the title), the 118 records, and the empty-named end.
extern const std::array<CommandEntry, CommandCount + 2> CommandTable;

// The 118 records without header and end record.
std::span<const CommandEntry> command_records();

// The record's name as typed in full: the `$` left out. `buffer` must hold
// CommandNameField bytes; answers it.
const char* command_full_name(const CommandEntry& entry, char* buffer);

// Whether `entry` accepts the typed upper-case `word`: every letter of the
// word equals the name's, the word does not run past the name, and it
// reaches the `$` (or the end of a name without one).
bool command_accepts(const CommandEntry& entry, std::string_view word);

// The first record that accepts `word`, skipping help topics unless
// `include_topics`; nullptr when none does.
const CommandEntry* match_command_word(std::string_view word, bool include_topics);

// The longest command word worth collecting: no name is longer.
inline constexpr int LongestCommandWord = CommandNameField - 1;

// Collects the command word at `text[position]`: letters, turned to upper
// case, up to the first non-letter. Answers the number of letters in the
// line's run (which may exceed what fits); `word` receives at most
// LongestCommandWord + 1 of them, NUL-terminated.
int collect_command_word(std::string_view text, int position, std::array<char, LongestCommandWord + 2>& word);

// Reads the command word at the lexer's position in the line being
// scanned and answers the matching command; on a match the position moves
// past the word, otherwise it stays at the word's start.
const CommandEntry* find_command();
