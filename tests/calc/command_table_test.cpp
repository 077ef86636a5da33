// The command table's records and the matching of typed command words with
// the abbreviation rule.
#include <cstring>
#include <string>

#include "calc/command_table.h"
#include "calc/dispatch.h"
#include "commands_fixture.h"

namespace {

// Checks the command table at two levels. The plain tests walk the records directly and call
// match_command_word and collect_command_word on strings, while the FindCommand tests put a line
// on the LISP stack and follow how far the lexer moves. The small helpers turn records into
// strings, with "" standing for no record, so that a failed expectation prints readable names.
std::string name_of(const CommandEntry& entry) { return std::string(entry.name.data()); }

std::string full_name(const CommandEntry& entry) {
  char buffer[CommandNameField];
  // The returned string is built before buffer goes out of scope, so nothing in it points into the
  // local array.
  return command_full_name(entry, buffer);
}

const CommandEntry& record(const std::string& name) {
  for (const CommandEntry& entry : command_records()) {
    if (name_of(entry) == name) return entry;
  }
  // ADD_FAILURE doesn't leave the function, so a valid reference is still needed. The header
  // record serves, and the calling test runs on with it.
  ADD_FAILURE() << "no record " << name;
  return CommandTable.front();
}

// The record a typed word selects, by name; "" for none.
std::string selected(const std::string& word, bool include_topics = false) {
  const CommandEntry* entry = match_command_word(word, include_topics);
  return entry ? name_of(*entry) : "";
}

TEST(CommandTable, HoldsTheRecordsBetweenHeaderAndEnd) {
  EXPECT_EQ(command_records().size(), 118u);
  EXPECT_NE(name_of(CommandTable.front()), "");
  EXPECT_EQ(name_of(CommandTable.back()), "");
  // The start address is checked apart from the size, since a range of 118 beginning at the header
  // would pass the count alone.
  EXPECT_EQ(&command_records().front(), &CommandTable[1]);
  int topics = 0;
  for (const CommandEntry& entry : command_records()) {
    // A record with a NIL function is a help topic. With 12 of them among 118 records, 106 have a
    // function.
    if (entry.function == NIL) ++topics;
  }
  EXPECT_EQ(topics, 12);
}

TEST(CommandTable, RecordsAreInAlphabeticalOrderOfTheirFullNames) {
  const auto records = command_records();
  for (std::size_t i = 1; i < records.size(); ++i) {
    // The comparison is strict, so duplicates fail too. The mark must be left out first: '$' sorts
    // before letters, which would put DEF$INEFUNCTION ahead of DEFE$R, whereas DEFER comes before
    // DEFINEFUNCTION.
    EXPECT_LT(full_name(records[i - 1]), full_name(records[i])) << "at record " << i;
  }
}

TEST(CommandTable, NameFieldsEndInANulAndBlanks) {
  for (const CommandEntry& entry : CommandTable) {
    const std::size_t length = std::strlen(entry.name.data());
    ASSERT_LT(length, static_cast<std::size_t>(CommandNameField));
    // The byte at length is the NUL, so the blanks start one further on. For ADD the NUL is at
    // index 3 and the blanks run from 4; for the empty end record they run from 1.
    for (std::size_t i = length + 1; i < entry.name.size(); ++i) EXPECT_EQ(entry.name[i], ' ') << name_of(entry);
  }
}

TEST(CommandTable, SpotChecksOfRecords) {
  struct Expected {
    const char* name;
    int param_count;
    int shows_result;
    LispValue function;
  };
  const Expected cases[] = {
      {"ADD", 2, 1, id::ADD},
      {"ADDR$OW", 4, 1, id::ADDROW},
      {"FAC$TOR", 1, 1, id::FACTOR},
      {"GO", 0, 0, id::GO},
      {"CLR", RestOfLine, 0, id::CLR},
      {"DEG$REES", 0, 0, id::DEGREES},
      {"ELL$IPSE", 5, 1, id::ELLIPSE},
      {"HELP", 1, 0, id::HELP},
      {"GCF$ACTOR", 1, 1, id::MFACTOR},
      {"NEX$T", RestOfLine, 0, id::HALT},
      {"TRU$NCATE", 1, 1, id::INT},
      {"RED$UCE", 1, 1, id::CANCEL},
      {"SIMPR$EDUCE", RestOfLine, 0, id::REDUCE},
      {"CON$STANT", 2, 0, id::ICONSTANT},
      {"UND$O", 0, 1, id::UNDO},
      {"MAK$E", RestOfLine, 1, id::MAKE},
      {"SQRT", 0, 0, NIL},
  };
  for (const Expected& expected : cases) {
    // The lookup compares the stored name, so the cases must spell it with its '$'.
    const CommandEntry& entry = record(expected.name);
    EXPECT_EQ(entry.param_count, expected.param_count) << expected.name;
    EXPECT_EQ(entry.shows_result, expected.shows_result) << expected.name;
    EXPECT_EQ(entry.function, expected.function) << expected.name;
  }
}

TEST(CommandTable, WordsSelectRecordsByTheAbbreviationRule) {
  struct Case {
    const char* word;
    const char* record;
  };
  const Case cases[] = {
      {"ADD", "ADD"},
      {"ADDR", "ADDR$OW"},
      {"ADDRO", "ADDR$OW"},
      {"ADDROW", "ADDR$OW"},
      {"ADDROWS", ""},
      {"AD", ""},
      {"A", ""},
      {"DEF", "DEF$INEFUNCTION"},
      {"DEFI", "DEF$INEFUNCTION"},
      {"DEFIN", "DEF$INEFUNCTION"},
      {"DEFINEFUNCTION", "DEF$INEFUNCTION"},
      {"DEFE", "DEFE$R"},
      {"DEFINT", "DEFINT"},
      {"EXP", "EXP$AND"},
      {"EX", ""},
      {"STO", "STO$RE"},
      {"STOP", "STOP"},
      {"SUB", "SUB$TRACT"},
      {"SUBS", "SUBS$TITUTE"},
      {"SOL", "SOL$VEFOR"},
      {"SOLU", "SOLU$TION"},
      {"TRAN", "TRAN$SPOSE"},
      {"TRA", "TRA$CE"},
      {"UND", "UND$O"},
      {"UNDE", "UNDE$FINE"},
      {"SIN", ""},
      {"LOG", ""},
      {"SQRT", ""},
      {"HELP", "HELP"},
      {"HEL", ""},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(selected(c.word), c.record) << "word " << c.word;
}

TEST(CommandTable, HelpMatchingAlsoFindsTopics) {
  // LOG and SQRT select nothing in the command cases above; the second argument lets topics match.
  EXPECT_EQ(selected("LOG", true), "LOG");
  EXPECT_EQ(selected("SQRT", true), "SQRT");
  EXPECT_EQ(selected("ABS", true), "ABS");
  EXPECT_EQ(selected("FAC", true), "FAC$TOR");
}

TEST(CommandTable, CollectsLettersUpperCasedUpToANonLetter) {
  std::array<char, LongestCommandWord + 2> word{};
  EXPECT_EQ(collect_command_word("add2", 0, word), 3);
  EXPECT_STREQ(word.data(), "ADD");
  // The result is the number of letters, not the position reached: starting at 2 it is 3, not 5.
  EXPECT_EQ(collect_command_word("  Fac tor", 2, word), 3);
  EXPECT_STREQ(word.data(), "FAC");
  EXPECT_EQ(collect_command_word("(x)", 0, word), 0);
  // An empty run must also clear the FAC left in the buffer by the previous call.
  EXPECT_STREQ(word.data(), "");
  const std::string overlong(60, 'a');
  EXPECT_EQ(collect_command_word(overlong, 0, word), 60);
  // The count covers the whole run of 60, but storing stops at LongestCommandWord + 1 letters,
  // which leaves the array's last element for the NUL.
  EXPECT_EQ(std::strlen(word.data()), static_cast<std::size_t>(LongestCommandWord + 1));
}

TEST(CommandTable, FullNamesLeaveOutTheMark) {
  EXPECT_EQ(full_name(record("DIF$FERENTIATE")), "DIFFERENTIATE");
  EXPECT_EQ(full_name(record("GO")), "GO");
}

// find_command reads through the lexer from the line in a ValueStack slot.
class FindCommand : public CommandsTest {
 protected:
  // The record found in `line` from `position`, and where the lexer then is.
  std::string find(const std::string& line, int position, int& after) {
    LPUSH(make_text(line.c_str()));
    // The lexer reads from the stack slot just pushed, so the text has to stay there until
    // find_command has returned.
    lexer_start(StackTop, position);
    const CommandEntry* entry = find_command();
    after = Lexer.position;
    LPOP();
    return entry ? name_of(*entry) : "";
  }
};

TEST_F(FindCommand, MovesPastTheWordOnlyOnAMatch) {
  struct Case {
    const char* line;
    int start;
    const char* record;
    int after;
  };
  // On a match the position after is the start plus the letters typed: "  fac" from 2 ends at 5.
  // Topics such as sqrt and log don't count as commands here, so the lexer stays at the word and
  // it can still be read as part of an expression.
  const Case cases[] = {
      {"ADD2", 0, "ADD", 3},
      {"add 3", 0, "ADD", 3},
      {"AD 3", 0, "", 0},
      {"exp(x)", 0, "EXP$AND", 3},
      {"sqrt(4)", 0, "", 0},
      {"log(x)", 0, "", 0},
      {"x", 0, "", 0},
      {"  fac", 2, "FAC$TOR", 5},
      {"addrows", 0, "", 0},
      {"GCF", 0, "GCF$ACTOR", 3},
  };
  for (const Case& c : cases) {
    int after = -1;
    EXPECT_EQ(find(c.line, c.start, after), c.record) << c.line;
    EXPECT_EQ(after, c.after) << c.line;
  }
}

TEST_F(FindCommand, AnOverlongRunOfLettersIsNoCommand) {
  int after = -1;
  EXPECT_EQ(find(std::string(80, 'a'), 0, after), "");
  // The position must stay at 0 even though the run is longer than the word buffer holds.
  EXPECT_EQ(after, 0);
}

}  // namespace
