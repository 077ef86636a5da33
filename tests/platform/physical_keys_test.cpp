// The shared key table: neutral key names, and the BIOS key words a press
// gives with Shift, Ctrl and Alt, the keypad under Num Lock and the lock
// and break keys, as a real BIOS gives them.
#include "platform/physical_keys.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/bios.h"
#include "platform_fixture.h"
#include "support/test_names.h"

namespace {

// Presses keys through press_physical_key and checks what reaches the BIOS side: the words in the
// key buffer, the keyboard flag byte and the calls of the Ctrl-Break handler. A table of PressCase
// rows drives KeyPresses, one test per row, while the lock and break keys have tests of their own.
// Buffer, flags and this counter are shared state, so SetUp resets the platform and the counter
// before each fixture test. The PhysicalKeyNames tests only look names and characters up and need
// no fixture.
int BreaksSeen = 0;

class PhysicalKeys : public PlatformTest {
 protected:
  void SetUp() override {
    // This comes first because it resets the callouts, which could otherwise undo the handler
    // installed below.
    PlatformTest::SetUp();
    BreaksSeen = 0;
    ctrl_break_handler = [] { ++BreaksSeen; };
  }
};

// The words a press (and, when it is not handled, the text it typed) left
// in the buffer.
std::vector<BiosKeyWord> words_of(const KeyPress& press, char typed = 0) {
  // The character is typed only if the press reports itself unhandled. A combination that gives no
  // word must therefore still count as handled: Ctrl with 5 carries the text '5' in the table and
  // expects an empty buffer. The cast keeps characters above 0x7F from turning negative.
  if (!press_physical_key(press) && typed) type_printable_character(static_cast<unsigned char>(typed));
  // The loop asks before it reads, since a read with no key waiting and no script ends the run
  // with a PlatformExit. It empties the buffer, so the next call sees only its own words.
  std::vector<BiosKeyWord> words;
  while (bios_key_available()) words.push_back(bios_read_key());
  return words;
}

// One press and the words it must leave, in order; an empty list means the press types nothing.
// The name "-" stands for PhysicalKey::Other, which has no name to look up.
struct PressCase {
  std::string name;
  std::string modifiers;  // letters c, a, s
  char typed;             // the text the key would type, 0 for none
  bool num_lock;
  std::vector<BiosKeyWord> words;
};

// GoogleTest finds this function through the namespace of PressCase, so the two must stay
// together. The typed character is not printed, so rows that differ only in it would look alike.
void PrintTo(const PressCase& c, std::ostream* os) {
  *os << c.modifiers << " " << c.name << (c.num_lock ? " numlock" : "");
}

// PhysicalKeys already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class KeyPresses : public PhysicalKeys, public testing::WithParamInterface<PressCase> {};

TEST_P(KeyPresses, GiveTheWordsOfARealBios) {
  const PressCase& c = GetParam();
  std::optional<PhysicalKey> key = c.name == "-" ? PhysicalKey::Other : physical_key_named(c.name);
  // A misspelt name in the table stops here, before the empty optional is dereferenced below.
  ASSERT_TRUE(key) << c.name;
  if (c.num_lock) bios_set_keyboard_flags(0x20);
  KeyPress press;
  press.key = *key;
  press.ctrl = c.modifiers.find('c') != std::string::npos;
  press.alt = c.modifiers.find('a') != std::string::npos;
  press.shift = c.modifiers.find('s') != std::string::npos;
  EXPECT_EQ(words_of(press, c.typed), c.words);
}

// Where modifiers meet, Alt wins over Ctrl and Shift: F1 with all three gives 0x6800, the word of
// Alt+F1. Shift beats Ctrl on Tab, but Ctrl beats Shift on Backspace. On the keypad, Shift
// reverses Num Lock: Numpad4 gives 0x4B34, scan code 0x4B with '4', under Num Lock alone, and the
// cursor word 0x4B00 with Shift added. Ctrl gives 0x7300 there despite Num Lock.
INSTANTIATE_TEST_SUITE_P(
    Table, KeyPresses,
    testing::Values(
        PressCase{"KeyA", "", 'a', false, {0x1E61}}, PressCase{"KeyA", "s", 'A', false, {0x1E41}},
        PressCase{"KeyT", "c", 0, false, {0x1414}}, PressCase{"KeyL", "c", 0, false, {0x260C}},
        PressCase{"KeyR", "c", 0, false, {0x1312}}, PressCase{"KeyG", "a", 'g', false, {0x2200}},
        PressCase{"KeyZ", "ca", 0, false, {0x2C00}}, PressCase{"Digit3", "s", '#', false, {0x0423}},
        PressCase{"Digit2", "c", 0, false, {0x0300}}, PressCase{"Digit6", "c", 0, false, {0x071E}},
        PressCase{"Minus", "c", 0, false, {0x0C1F}}, PressCase{"BracketLeft", "c", 0, false, {0x1A1B}},
        PressCase{"BracketRight", "c", 0, false, {0x1B1D}}, PressCase{"Backslash", "c", 0, false, {0x2B1C}},
        PressCase{"Digit5", "c", '5', false, {}}, PressCase{"Digit1", "a", '1', false, {0x7800}},
        PressCase{"Digit9", "a", 0, false, {0x8000}}, PressCase{"Digit0", "a", 0, false, {0x8100}},
        PressCase{"Minus", "a", 0, false, {0x8200}}, PressCase{"Equal", "a", 0, false, {0x8300}},
        PressCase{"BracketLeft", "a", 0, false, {}}, PressCase{"-", "", ' ', false, {0x3920}},
        PressCase{"-", "c", ' ', false, {}}, PressCase{"-", "a", '.', false, {}},
        PressCase{"Enter", "", 0, false, {0x1C0D}}, PressCase{"NumpadEnter", "s", 0, false, {0x1C0D}},
        PressCase{"Enter", "c", 0, false, {0x1C0A}}, PressCase{"Escape", "c", 0, false, {0x011B}},
        PressCase{"Backspace", "", 0, false, {0x0E08}}, PressCase{"Backspace", "cs", 0, false, {0x0E7F}},
        PressCase{"Tab", "", 0, false, {0x0F09}}, PressCase{"Tab", "s", 0, false, {0x0F00}},
        PressCase{"Tab", "cs", 0, false, {0x0F00}}, PressCase{"NumpadAdd", "", '+', false, {0x4E2B}},
        PressCase{"NumpadSubtract", "", '-', false, {0x4A2D}},
        PressCase{"NumpadMultiply", "", '*', false, {0x372A}},
        PressCase{"NumpadDivide", "", '/', false, {0x352F}}, PressCase{"F1", "", 0, false, {0x3B00}},
        PressCase{"F10", "", 0, false, {0x4400}}, PressCase{"F10", "s", 0, false, {0x5D00}},
        PressCase{"F3", "c", 0, false, {0x6000}}, PressCase{"F2", "a", 0, false, {0x6900}},
        PressCase{"F1", "cas", 0, false, {0x6800}}, PressCase{"ArrowUp", "", 0, false, {0x4800}},
        PressCase{"ArrowLeft", "c", 0, false, {0x7300}}, PressCase{"ArrowRight", "c", 0, false, {0x7400}},
        PressCase{"Home", "c", 0, false, {0x7700}}, PressCase{"End", "c", 0, false, {0x7500}},
        PressCase{"PageUp", "", 0, false, {0x4900}}, PressCase{"PageUp", "c", 0, false, {0x8400}},
        PressCase{"PageDown", "c", 0, false, {0x7600}}, PressCase{"Delete", "", 0, false, {0x5300}},
        // The grey keys stay cursor keys under Num Lock; the keypad types digits.
        PressCase{"ArrowLeft", "", 0, true, {0x4B00}}, PressCase{"Numpad8", "", '8', false, {0x4800}},
        PressCase{"Numpad8", "s", '8', false, {0x4838}}, PressCase{"Numpad4", "", '4', true, {0x4B34}},
        PressCase{"Numpad4", "s", '4', true, {0x4B00}}, PressCase{"Numpad4", "c", 0, true, {0x7300}},
        PressCase{"NumpadDecimal", "", '.', true, {0x532E}}, PressCase{"Numpad5", "", '5', false, {}},
        PressCase{"Numpad5", "", '5', true, {0x4C35}}),
    NameFromPrintedCase{});

// Each key is pressed twice, to set its flag and to clear it. The whole flag byte is compared, so
// a press that also changed another bit would fail. Insert and Numpad0 share the flag 0x80.
TEST_F(PhysicalKeys, LockKeysToggleTheirFlagsAndInsTogglesInsert) {
  const struct {
    const char* name;
    std::uint8_t flag;
  } locks[] = {{"NumLock", 0x20}, {"CapsLock", 0x40}, {"ScrollLock", 0x10}, {"Insert", 0x80}, {"Numpad0", 0x80}};
  for (const auto& lock : locks) {
    const KeyPress press{*physical_key_named(lock.name)};
    press_physical_key(press);
    EXPECT_EQ(bios_keyboard_flags(), lock.flag) << lock.name;
    press_physical_key(press);
    EXPECT_EQ(bios_keyboard_flags(), 0) << lock.name;
    // Insert can leave key words as well as toggle its flag; they are dropped so that they do not
    // pile up over the rows.
    bios_flush_keys();
  }
}

TEST_F(PhysicalKeys, PauseAndCtrlCAreCtrlBreak) {
  const KeyPress breaks[] = {{PhysicalKey::Pause}, {PhysicalKey::Pause, true}, {PhysicalKey::KeyC, true}};
  for (const KeyPress& press : breaks) {
    EXPECT_TRUE(press_is_ctrl_break(press));
    EXPECT_EQ(words_of(press), std::vector<BiosKeyWord>{0x0000});
  }
  // One strike for each of the three presses. Asking press_is_ctrl_break must not strike by
  // itself, or the count would be higher.
  EXPECT_EQ(BreaksSeen, 3);
  const KeyPress others[] = {{PhysicalKey::KeyC}, {PhysicalKey::KeyC, true, true}, {PhysicalKey::KeyB, true}};
  for (const KeyPress& press : others) EXPECT_FALSE(press_is_ctrl_break(press));
}

// The named keys are numbered from 1 to PhysicalKeyCount without gaps, and the loop relies on
// that. The round trip also catches two keys with the same name, since the lookup could return
// only one of them.
TEST(PhysicalKeyNames, EveryKeyIsFoundByItsOwnNameAndNoOther) {
  for (int index = 1; index <= PhysicalKeyCount; ++index) {
    const auto key = static_cast<PhysicalKey>(index);
    const std::string name(physical_key_name(key));
    EXPECT_EQ(physical_key_named(name), key) << name;
    std::string lower = name;
    // tolower is undefined for negative values, hence the cast through unsigned char.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // A name already in lower case would rightly be found, so it is left out of this check.
    if (lower != name) {
      EXPECT_FALSE(physical_key_named(lower)) << "names keep their case: " << lower;
    }
  }
  // Near misses: a bare prefix, a trailing space and a function key past F10 must fail, so a
  // lookup has to match the whole name.
  for (const char* unknown : {"", "-", "Space", "F11", "KeyÄ", "Key", "ShiftLeft", "Enter "}) {
    EXPECT_FALSE(physical_key_named(unknown)) << unknown;
  }
}

// Letters give their key in either case, but '#' needs Shift on Digit3 and so counts as Other, as
// do characters whose key has no name here, such as the space.
TEST(PhysicalKeyNames, CharactersNameTheKeyThatTypesThemUnshifted) {
  const struct {
    char character;
    PhysicalKey key;
  } cases[] = {{'a', PhysicalKey::KeyA}, {'Z', PhysicalKey::KeyZ}, {'0', PhysicalKey::Digit0},
               {'9', PhysicalKey::Digit9}, {'-', PhysicalKey::Minus}, {'=', PhysicalKey::Equal},
               {'[', PhysicalKey::BracketLeft}, {']', PhysicalKey::BracketRight}, {'\\', PhysicalKey::Backslash},
               {' ', PhysicalKey::Other}, {'#', PhysicalKey::Other}, {'.', PhysicalKey::Other},
               {'\0', PhysicalKey::Other}};
  for (const auto& c : cases) EXPECT_EQ(physical_key_of_character(c.character), c.key) << int(c.character);
}

}  // namespace
