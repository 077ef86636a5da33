// The lesson disassembler: a member's decoded bytes as lesson source that
// assembles to the same bytes again. The code is followed as the walk
// follows it; every place the code names gets a label (a `NAME:` line where
// an instruction starts there, a `NAME = OFFSET` line otherwise); each
// instruction is written in its readable form when that form assembles to
// its very bytes, and as `bytes` otherwise, as is every byte the walk does
// not reach.
#pragma once

#include <cstdint>
#include <span>
#include <string>

std::string disassemble_lesson(std::span<const std::uint8_t> member);
