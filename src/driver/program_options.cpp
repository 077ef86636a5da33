// The options screen.
#include "driver/program_options.h"

#include <array>

#include "driver/course_records.h"
#include "driver/screen_writing.h"
#include "driver/user_list.h"
#include "lessons/menus.h"
#include "lessons/title_strip.h"
#include "screen/sound.h"
#include "screen/windows.h"

namespace {

// Each \x8D mark becomes a menu item as the text is written, numbered from 1 in order of
// appearance. The first four must keep the order of OptionLines, and the fifth is FinishedChoice.
constexpr char OptionsText[] =
    "   Selection of an option by \x8A\x8B will\n"
    "   toggle the state of that option,\n"
    "   i.e., YES will change to NO.\n"
    "\n"
    "   \x8D Students can add new names to\n"
    "       the USER LIST\n"
    "   \x8D Students can erase names from\n"
    "       a full USER LIST\n"
    "   \x8D Give students the option to print\n"
    "       lesson score\n"
    "   \x8D Error BEEP\n"
    "\n"
    "   \x8D Finished";

constexpr int TextX = 0, TextY = 169;
constexpr int OnWordX = 208, OffWordX = 256;
constexpr int Paper = 1, CurrentPaper = 3;
constexpr int FinishedChoice = 5;

// One option: its header byte, the line its state is shown on and its two
// words.
struct OptionLine {
  int header_byte;
  // Must match the text's layout: lines run down from TextY in steps of 10, so the sixth line,
  // where the first option's wording ends, is at 169 - 50 = 119.
  int y;
  const char* on_word;
  const char* off_word;
};
// Indexed by menu choice less one; toggle_option also relies on the last two places being
// print-score and beep.
constexpr std::array<OptionLine, 4> OptionLines = {{
    {AddNamesOption, 119, "YES", "NO"},
    {EraseNamesOption, 99, "YES", "NO"},
    {PrintScoreOption, 79, "YES", "NO"},
    {ErrorBeepOption, 69, "ON", "OFF"},
}};

// Both words of every option, the current one highlighted.
void show_option_states(const UserListImage& list) {
  for (const OptionLine& line : OptionLines) {
    // Any nonzero byte counts as on.
    const bool on = user_slot(list, TeacherSlot)[line.header_byte] != 0;
    write_on(on ? CurrentPaper : Paper, OnWordX, line.y, line.on_word);
    // Both words are rewritten each time, so the highlight leaves the old word as it reaches the
    // new one.
    write_on(on ? Paper : CurrentPaper, OffWordX, line.y, line.off_word);
  }
}

// Toggles option `choice` (1..4); the print-score and beep options reach
// the signed-on user at once.
void toggle_option(UserListImage& list, int choice) {
  // `choice` must be 1 to 4, which change_options checks; choice 3 picks entry 2, the print-score
  // byte.
  std::uint8_t& option = user_slot(list, TeacherSlot)[OptionLines[static_cast<std::size_t>(choice - 1)].header_byte];
  option = option != 0 ? 0 : 1;
  if (choice == 3) CurrentUser.print_score = option;
  if (choice == 4) {
    CurrentUser.error_beep = option;
    ErrorBeepEnabled = option != 0;
  }
}

}  // namespace

void change_options(UserListImage& list) {
  clear_window(MainWindow.context);
  draw_title(MainWindow, "CHANGE PROGRAM OPTIONS");
  const MenuItemList items = write_menu(TextX, TextY, OptionsText);
  bool changed = false;
  int last_choice = 0;
  for (;;) {
    // Drawn at the top of every pass, so a toggle shows before the next choice is awaited.
    show_option_states(list);
    // The first pass hands over item 0, the resting place; later passes hand over the item last
    // chosen.
    const int choice = choose_menu_item(MainWindow, last_choice, items);
    last_choice = choice;
    if (choice == FinishedChoice) break;
    // Any number outside 1 to 5 changes nothing and the menu is offered again.
    if (choice >= 1 && choice < FinishedChoice) {
      toggle_option(list, choice);
      changed = true;
    }
  }
  // An option toggled twice is back at its old state but still causes a write.
  if (changed) write_user_list(list);
}
