// The lesson assembler: lesson source (.les) into the decoded bytes of a
// lesson or help member. One instruction a line, `#` comments outside
// texts and braces, `name:` labels (alone or before an instruction),
// `NAME = OFFSET` labels at a given offset, numbers in decimal or 0x hex,
// the mnemonics of the opcode table, and the blocks `problems` … `end`,
// `rules` … `end` and `picture` … `end`. docs/authoring.md describes it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "author/lesson_encoding.h"

struct LessonSourceError {
  int line, column;  // from 1; the column counts characters
  std::string message;
};

// The largest lesson member, and the largest help page.
inline constexpr int LessonMemberLimit = 65535;
inline constexpr int HelpPageLimit = 5000;

struct AssemblyOptions {
  // The course directory whose pictures/NAME `picture NAME` compiles;
  // empty when there is none.
  std::string course_directory;
  int limit = LessonMemberLimit;
};

struct Assembly {
  CodeBytes bytes;
  std::vector<LessonSourceError> errors;  // in line order; bytes mean nothing then
};

Assembly assemble_lesson(std::string_view source, const AssemblyOptions& options);

// "FILE:LINE:COLUMN: message".
std::string lesson_source_error_line(const std::string& file, const LessonSourceError& error);

// Assembles the lesson source file at `path` (with the options its place
// gives it) into `bytes`; false after one message per error.
bool assemble_lesson_file(const std::string& path, CodeBytes& bytes);

// The course directory a lesson source belongs to (the folder above its
// lessons/ or help/ folder) and the limit of its member: help pages are
// those under help/.
AssemblyOptions assembly_options_for(const std::string& path);
