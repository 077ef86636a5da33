// Whether a course's menu tree can be reached: what the records of the
// course table need of the tables the member "menu" fills when it runs from
// offset 0. The level-1 menu is table 2 entry 1; a level-1 item b1 with
// records under it at level 2 needs table 3 entry b1; a level-2 item b2
// with records at level 3 needs table 4 entry b2, which is indexed by b2
// alone, so such a b2 may stand under one level-1 item only. Tables hold
// 39 entries.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "lessons/interpreter_state.h"

// The entry count of each table after the code of `menu` reached from
// offset 0 (falling through, jumping and calling) has run: the largest
// count any `entries` of that code gives the table.
std::array<int, EntryTableCount> tables_filled_from_start(std::span<const std::uint8_t> menu);

// One text per entry the course's records need that `filled` does not
// hold, and per b2 with level-3 records under two level-1 items.
std::vector<std::string> course_menu_findings(std::span<const std::uint8_t> table,
                                              const std::array<int, EntryTableCount>& filled);
