// Program-wide values set up at start-up and alive for the whole run.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "lessons/load_areas.h"
#include "lessons/mode_flags.h"

struct ProgramArguments {
  std::string lesson_file;     // DatArchive path
  std::string user_list_file;  // BookmarkFile path
  std::string defer_path;      // DeferPath, ends in ':' or '\'
  std::string user_name;       // after U= / u=, empty when not given
  bool enhanced_keyboard = false;
};

extern ProgramArguments Arguments;

// The BIOS model byte negated (0xFF gives 1); published as SYSTYPE.
extern std::uint8_t MachineType;

// WindowBuffer and LessonSegment: lessons/load_areas.h, beside the loads
// that fill them.

extern bool SignedOnOnce;
// MenuActive and SigningOn: lessons/mode_flags.h, beside the key reader
// that reads them.
