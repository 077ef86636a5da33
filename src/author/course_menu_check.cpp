// The menu tree of a course against the tables its "menu" member fills.
#include "author/course_menu_check.h"

#include <algorithm>
#include <map>
#include <set>

#include "author/author_io.h"
#include "author/lesson_code_walk.h"
#include "lessons/course_table.h"
#include "lessons/opcode_table.h"

namespace {

// Compares what the activity records of a course table need with what the menu code fills.
// tables_filled_from_start follows the code from offset 0 without running it, taking both ways at
// a conditional jump, and keeps the largest entry count for each table. course_menu_findings takes
// those counts and walks the records before the end, writing a text for each need that is not met.
constexpr int EntriesOpcode = 25;
constexpr int CallOpcode = 28;
constexpr int EndProblemsOpcode = 35;
constexpr int JumpOpcode = 59;
constexpr int JumpIfNilOpcode = 60;

// These numbers index `filled` and are the values the first operand of an entries instruction
// gives.
constexpr int LevelOneTable = 2;
constexpr int LevelTwoTable = 3;
constexpr int LevelThreeTable = 4;

// Whether the code goes on after `item` to the next instruction.
bool falls_through(const WalkedItem& item) {
  // A call and a conditional jump are not listed, so the walk goes on behind them as well as at
  // their targets.
  return item.opcode != ReturnOpcode && item.opcode != JumpOpcode && item.opcode != EndProblemsOpcode;
}

// Whether `item` runs the code its targets name before the code after it
// is reached (a jump, or a call that comes back).
bool runs_targets(const WalkedItem& item) {
  return item.opcode == JumpOpcode || item.opcode == JumpIfNilOpcode || item.opcode == CallOpcode;
}

std::string levels_of(const std::uint8_t* record) {
  return text_of("%u-%u-%u", record[1], record[2], record[3]);
}

}  // namespace

std::array<int, EntryTableCount> tables_filled_from_start(std::span<const std::uint8_t> menu) {
  std::array<int, EntryTableCount> filled{};
  const CodeWalk walk = walk_lesson_code(menu);
  // The map points into walk.items, so `walk` must stay alive and unchanged while it is used. A
  // target that is not the start of an instruction is not found here, and that path simply ends.
  std::map<int, const WalkedItem*> at;
  for (const WalkedItem& item : walk.items) {
    if (item.kind == WalkedKind::Instruction) at[item.offset] = &item;
  }
  std::vector<int> pending = {0};
  std::set<int> seen;
  while (!pending.empty()) {
    const int offset = pending.back();
    pending.pop_back();
    const auto found = at.find(offset);
    // The offset is marked as seen before anything else, so a loop in the menu code is walked once
    // and the search ends.
    if (!seen.insert(offset).second || found == at.end()) continue;
    const WalkedItem& item = *found->second;
    if (item.opcode == EntriesOpcode && item.operands.size() >= 2) {
      const long table = item.operands[0].value;
      if (table >= 0 && table < EntryTableCount) {
        int& count = filled[static_cast<std::size_t>(table)];
        // Taking the maximum makes the order of the walk irrelevant: counts of 5 and 8 for one
        // table give 8 either way.
        count = std::max(count, static_cast<int>(item.operands[1].value));
      }
    }
    if (runs_targets(item)) {
      for (const WalkedOperand& operand : item.operands) {
        if (operand.kind == 'j') pending.push_back(static_cast<int>(operand.value));
      }
    }
    if (falls_through(item)) pending.push_back(item.end);
  }
  return filled;
}

std::vector<std::string> course_menu_findings(std::span<const std::uint8_t> table,
                                              const std::array<int, EntryTableCount>& filled) {
  std::vector<std::string> findings;
  int activities = activities_before_end(table);
  // A negative result means there is no end to stop at, so every record of the table is checked.
  if (activities < 0) activities = ActivityRecordCount;
  if (activities == 0) return findings;
  if (filled[LevelOneTable] < 1) findings.push_back("the level-1 menu, table 2 entry 1, is not filled by \"menu\"");
  // Each table entry named once, at the first record that needs it.
  std::set<std::pair<int, int>> reported;
  std::map<int, int> level_one_of_level_two;  // b2 -> the b1 its level-3 records stand under
  const auto need = [&](int t, int entry, int record, const char* menu_name) {
    // With 5 entries filled, entry 5 passes and entry 6 is reported. An entry outside 1 to
    // EntryTableCapacity fails whatever the count is.
    if (entry >= 1 && entry <= EntryTableCapacity && entry <= filled[static_cast<std::size_t>(t)]) return;
    if (!reported.insert({t, entry}).second) return;
    const std::uint8_t* r = activity_record(table, record);
    if (entry < 1 || entry > EntryTableCapacity) {
      findings.push_back(text_of("record %d (%s) needs %s %d, which table %d cannot hold (entries 1 to %d)", record + 1,
                                 levels_of(r).c_str(), menu_name, entry, t, EntryTableCapacity));
    } else {
      findings.push_back(text_of("record %d (%s) needs %s %d, table %d entry %d, which \"menu\" does not fill",
                                 record + 1, levels_of(r).c_str(), menu_name, entry, t, entry));
    }
  };
  for (int i = 0; i < activities; ++i) {
    const std::uint8_t* r = activity_record(table, i);
    // A record 2-1-0 needs entry 2 of table 3; a record 2-1-3 needs that and entry 1 of table 4
    // too.
    if (r[2] != 0) need(LevelTwoTable, r[1], i, "the level-2 menu under level-1 item");
    if (r[3] == 0) continue;
    need(LevelThreeTable, r[2], i, "the level-3 menu under level-2 item");
    const auto [under, fresh] = level_one_of_level_two.emplace(r[2], r[1]);
    // emplace kept the first b1, so 1-4-1 followed by 2-4-1 compares 1 with 2 and is reported. The
    // key -1 is no table number, so these marks cannot mix with those `need` sets.
    if (!fresh && under->second != r[1] && reported.insert({-1, r[2]}).second) {
      findings.push_back(text_of("record %d (%s): level-2 item %d has level-3 records under level-1 items %d and %d, "
                                 "but table 4 has one level-3 menu for each level-2 item",
                                 i + 1, levels_of(r).c_str(), r[2], under->second, r[1]));
    }
  }
  return findings;
}
