// Value cells, property lists, OBLIST, ASCII and CHRVAL.
#include <string>
#include <vector>

#include "builtins_support.h"
#include "lisp/builtins.h"
#include "lisp/identifiers.h"

namespace {

using Properties = LispTest;

// SET answers the stored value. The identifier read from "X" is the same one as the character
// identifier id::ch('X'), so its cell can be inspected directly.
TEST_F(Properties, SetStoresInTheValueCell) {
  EXPECT_EQ(call(SET, {"X", "(1 2)"}), "(1 2)");
  EXPECT_EQ(printed_form(value_cell(id::ch('X'))), "(1 2)");
  EXPECT_TRUE(LispErrors.empty());
}

// SET and SETPLIST still answer the value they were given, and PLIST answers its argument. The
// error names the object that was refused.
TEST_F(Properties, ValueCellAndPropertyListOfANonIdentifier) {
  // An address object is refused like any other non-identifier.
  EXPECT_EQ(call(SET, {"(ADDRESS . 1234)", "5"}), "5");
  EXPECT_EQ(call(SET, {"7", "5"}), "5");
  EXPECT_EQ(call(PLIST, {"\"X\""}), "\"X\"");
  EXPECT_EQ(call(SETPLIST, {"(A)", "((P . 1))"}), "((P . 1))");
  const std::vector<RecordedLispError> expected = {
      {"not ID for SET", "(ADDRESS . 1234)"},
      {"not ID for SET", "7"},
      {"not ID for PLIST", "\"X\""},
      {"not ID for SETPLIST", "(A)"},
  };
  EXPECT_EQ(LispErrors, expected);
}

// The property list belongs to the identifier and lasts from call to call, so each step builds on
// the one before. PUT removes an old entry and adds the new one in front, which is why COLOR moves
// ahead of SIZE when it becomes GREEN.
TEST_F(Properties, PutReplacesAndRempropRemoves) {
  EXPECT_EQ(call(PUT, {"X", "COLOR", "RED"}), "RED");
  EXPECT_EQ(call(PUT, {"X", "COLOR", "BLUE"}), "BLUE");
  EXPECT_EQ(call(PLIST, {"X"}), "((COLOR . BLUE))");
  EXPECT_EQ(call(GET, {"X", "COLOR"}), "BLUE");
  EXPECT_EQ(call(PUT, {"X", "SIZE", "4"}), "4");
  EXPECT_EQ(call(PLIST, {"X"}), "((SIZE . 4) (COLOR . BLUE))");
  EXPECT_EQ(call(PUT, {"X", "COLOR", "GREEN"}), "GREEN");
  EXPECT_EQ(call(PLIST, {"X"}), "((COLOR . GREEN) (SIZE . 4))");
  // REMPROP answers NIL even though it removed an entry, so the effect has to be read from PLIST.
  EXPECT_EQ(call(REMPROP, {"X", "COLOR"}), "NIL");
  EXPECT_EQ(call(PLIST, {"X"}), "((SIZE . 4))");
  EXPECT_EQ(call(REMPROP, {"X", "SIZE"}), "NIL");
  EXPECT_EQ(call(PLIST, {"X"}), "NIL");
  EXPECT_EQ(call(GET, {"X", "COLOR"}), "NIL");
  EXPECT_TRUE(LispErrors.empty());
}

// The atom JUNK is passed over and cannot be found as an indicator either. The second P entry is
// hidden by the first.
TEST_F(Properties, GetFindsTheFirstEntryAndSkipsNonPairs) {
  EXPECT_EQ(call(SETPLIST, {"Y", "(JUNK (P . 1) (Q . 2) (P . 3))"}), "(JUNK (P . 1) (Q . 2) (P . 3))");
  const std::pair<const char*, const char*> cases[] = {{"P", "1"}, {"Q", "2"}, {"R", "NIL"}, {"JUNK", "NIL"}};
  for (auto [indicator, value] : cases) EXPECT_EQ(call(GET, {"Y", indicator}), value) << indicator;
  // GET of something that is not an identifier answers NIL without an error, where PLIST reports
  // one.
  EXPECT_EQ(call(GET, {"5", "COLOR"}), "NIL");
  EXPECT_EQ(call(GET, {"(A)", "COLOR"}), "NIL");
  EXPECT_TRUE(LispErrors.empty());
}

// 10000 is above 4095, the largest small integer, so every reading of it makes a separate object.
TEST_F(Properties, PutWithIndicatorsThatAreNotIdentifiers) {
  // A big-integer indicator is EQUAL to an old one but not EQ: the old
  // entry stays and the new one goes in front.
  EXPECT_EQ(call(PUT, {"Z", "10000", "A"}), "A");
  EXPECT_EQ(call(PUT, {"Z", "10000", "B"}), "B");
  EXPECT_EQ(call(PLIST, {"Z"}), "((10000 . B) (10000 . A))");
  // PUT of a non-identifier changes nothing and answers the value.
  EXPECT_EQ(call(PUT, {"7", "P", "V"}), "V");
  EXPECT_TRUE(LispErrors.empty());
}

TEST_F(Properties, PutNilWithoutAnEntryLeavesTheListAlone) {
  EXPECT_EQ(call(PUT, {"W", "P", "1"}), "1");
  LispValue before = plist_of(id::ch('W'));
  EXPECT_EQ(call(PUT, {"W", "Q", "NIL"}), "NIL");
  // The handles are compared: the list must be the same pair as before, not merely an equal copy.
  EXPECT_EQ(plist_of(id::ch('W')), before);
}

// OBLIST lists the identifiers in the order of their numbers, starting with NIL as number 0. NIL
// is therefore both the first element and the end of the list, so the loops test for a pair and
// not for the element.
TEST_F(Properties, Oblist) {
  OBLIST();
  LispValue list = element(0);
  int count = 0;
  for (LispValue l = list; is_pair(l); l = cdr_of(l), ++count) {
    ASSERT_EQ(car_of(l), identifier_value(count));
  }
  EXPECT_EQ(count, Identifiers.count);
  EXPECT_EQ(car_of(list), NIL);
  LPOP();
  intern_name("NEWNAME");
  OBLIST();
  count = 0;
  LispValue last = NIL;
  for (LispValue l = element(0); is_pair(l); l = cdr_of(l), ++count) last = car_of(l);
  // This is the total with NEWNAME included. Adding or removing a predefined identifier changes
  // it.
  EXPECT_EQ(count, 743);
  EXPECT_STREQ(identifier_name(last), "NEWNAME");
}

// ASCII takes its argument modulo 256: 321 - 256 = 65 gives A, and 256 becomes 0. Code 0 answers
// NIL instead of a character.
TEST_F(Properties, CharactersAndCodes) {
  struct Case {
    void (*native)();
    const char* argument;
    const char* result;
  };
  const Case cases[] = {
      {ASCII, "65", "A"}, {ASCII, "321", "A"}, {ASCII, "0", "NIL"},  {ASCII, "256", "NIL"},
      {ASCII, "97", "a"}, {CHRVAL, "A", "65"}, {CHRVAL, "z", "122"},
  };
  for (const Case& c : cases) EXPECT_EQ(call(c.native, {c.argument}), c.result) << c.argument;
  // Negative codes wrap modulo 256; the extremes of the small integers.
  const std::pair<int, LispValue> codes[] = {{-1, id::ch(255)}, {-191, id::ch(65)}, {4095, id::ch(255)}};
  // -1 + 256 = 255, -191 + 256 = 65, and 4095 = 15 * 256 + 255.
  for (auto [n, character] : codes) {
    LPUSH(small_int(n));
    ASCII();
    EXPECT_EQ(LPOP(), character) << n;
  }
  LPUSH(id::ch(255));
  // Read as a signed char, this code would come back as -1.
  CHRVAL();
  EXPECT_EQ(LPOP(), small_int(255));
  LPUSH(id::ch(1));
  CHRVAL();
  EXPECT_EQ(LPOP(), small_int(1));
  EXPECT_TRUE(LispErrors.empty());
}

// ASCII accepts small integers only, so 100000 is refused although it is an integer. CHRVAL
// accepts only identifiers of one character; NIL is refused even though ASCII answers it for code
// 0.
TEST_F(Properties, CharacterConversionErrorsLeaveTheArgument) {
  const std::pair<void (*)(), const char*> cases[] = {
      {ASCII, "A"}, {ASCII, "100000"}, {ASCII, "\"6\""}, {CHRVAL, "NIL"}, {CHRVAL, "AB"}, {CHRVAL, "65"},
  };
  for (auto [native, argument] : cases) EXPECT_EQ(call(native, {argument}), argument);
  const std::vector<RecordedLispError> expected = {
      {"not integer for ASCII", "A"},     {"not integer for ASCII", "100000"},
      {"not integer for ASCII", "\"6\""}, {"not character for CHRVAL", "NIL"},
      {"not character for CHRVAL", "AB"}, {"not character for CHRVAL", "65"},
  };
  EXPECT_EQ(LispErrors, expected);
}

}  // namespace
