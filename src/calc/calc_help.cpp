// The help viewer's calculator side: which member to show, the pop-up
// window it is shown in, and the listing of commands by their first letter.
#include "calc/calc_help.h"

#include <array>
#include <cstdio>
#include <string_view>

#include "calc/command_table.h"
#include "calc/dispatch.h"
#include "lisp/native.h"
#include "platform/callouts.h"
#include "screen/characters.h"
#include "screen/graphics_context.h"
#include "screen/keyboard.h"
#include "screen/windows.h"

namespace {

constexpr int MsgNoHelp = 166;

// The pop-up window's standard rectangle, where help pages are shown.
constexpr int HelpLeft = 0;
constexpr int HelpTop = 199;
constexpr int HelpRight = 319;
constexpr int HelpBottom = 24;

// Esc and Ctrl-Break are off while a help member runs.
constexpr std::uint16_t HelpOffKeysHigh = 0x8100;

// The listing: one column up to this many names, else two.
constexpr int OneColumnLimit = 10;
constexpr int ColumnWidth = 136;
constexpr int ListTop = 197;
constexpr int RowHeight = 10;
constexpr int ListTextInset = 4;
constexpr int AbbreviationColour = 1;
constexpr int RestColour = 3;

constexpr int HelpMemberLength = 8;

// Whether the window lies where help pages are shown.
bool has_standard_rectangle(const Window& window) {
  return window.frame_left == HelpLeft && window.frame_top == HelpTop && window.frame_right == HelpRight &&
         window.frame_bottom == HelpBottom;
}

// a-z as A-Z; other characters as they are.
char upper_case(unsigned char c) { return static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c); }

// The general help from its first page.
void show_general_help() {
  callouts.set_help_page(0);
  show_help("help0");
}

// Writes the command's name at the cursor: the letters to be typed in one
// colour, the rest in another, the `$` left out.
void write_listed_name(GraphicsContext& context, const CommandEntry& entry) {
  set_foreground(context, AbbreviationColour);
  for (int i = 0; i < CommandNameField && entry.name[i] != '\0'; ++i) {
    if (entry.name[i] == '$') {
      set_foreground(context, RestColour);
      continue;
    }
    put_character(context, static_cast<std::uint8_t>(entry.name[i]));
  }
  set_foreground(context, RestColour);
}

// Lists the commands whose names begin with `letter`, in table order, the
// first column filled before the second.
void list_commands_beginning_with(char letter, int count) {
  const int columns = count <= OneColumnLimit ? 1 : 2;
  const int rows = columns == 1 ? count : (count + 1) / 2;
  set_window_rectangle(PopupWindow, HelpLeft, HelpTop, ColumnWidth * columns, ListTop - RowHeight * rows);
  open_window(PopupWindow);
  clear_window(PopupWindow.context);
  int listed = 0;
  for (const CommandEntry& entry : command_records()) {
    if (entry.name[0] != letter) continue;
    const int column = listed / rows;
    const int row = listed % rows;
    move_cursor(PopupWindow.context, ColumnWidth * column + ListTextInset, ListTop - RowHeight * row);
    write_listed_name(PopupWindow.context, entry);
    ++listed;
  }
}

}  // namespace

// Copies the name without its mark, at most eight characters.
void help_member_name(const char* name, char (&member)[9]) {
  int length = 0;
  for (int i = 0; name[i] != '\0' && length < HelpMemberLength; ++i) {
    if (name[i] != '$') member[length++] = name[i];
  }
  member[length] = '\0';
}

// (current) -> NIL: the general help.
void HELP() {
  const int base = native_enter(1);
  show_general_help();
  native_return(base, NIL);
}

// The member is loaded before anything of the lesson is put aside, and the
// break poll comes first, so that neither a missing member nor a break
// leaves the lesson's code displaced.
void show_help(const char* member) {
  if (MessageBox.open) raise_window(MessageBox);
  if (!(PopupWindow.open && has_standard_rectangle(PopupWindow))) raise_window(PopupWindow);
  const std::uint32_t remembered = callouts.key_guide_mask();
  if (BreakFlag) callouts.poll_break();
  if (!callouts.load_help_member(member)) {
    report_error(MsgNoHelp);
    return;
  }
  callouts.set_key_guide_mask(static_cast<std::uint16_t>((remembered >> 16) & ~HelpOffKeysHigh),
                              static_cast<std::uint16_t>(remembered & 0xFFFF));
  if (!PopupWindow.open) {
    set_window_rectangle(PopupWindow, HelpLeft, HelpTop, HelpRight, HelpBottom);
    open_window(PopupWindow);
  } else {
    clear_window(PopupWindow.context);
  }
  set_foreground(PopupWindow.context, 3);
  callouts.run_help_member();
  callouts.set_key_guide_mask(static_cast<std::uint16_t>(remembered >> 16),
                              static_cast<std::uint16_t>(remembered & 0xFFFF));
}

// F1 on a typed line: the word's help member, or the commands that begin
// with its first letter.
void command_help(const char* line) {
  if (PopupWindow.open) close_window(PopupWindow);
  const std::string_view text(line);
  std::size_t start = 0;
  while (start < text.size() && text[start] == ' ') ++start;
  if (start == text.size()) return;

  std::array<char, LongestCommandWord + 2> word{};
  const int count = collect_command_word(text, static_cast<int>(start), word);
  const std::string_view typed(word.data(), count <= LongestCommandWord ? count : 0);
  if (typed == "HELP") {
    show_general_help();
    return;
  }
  if (const CommandEntry* entry = count > 0 && count <= LongestCommandWord ? match_command_word(typed, true) : nullptr) {
    char member[9];
    help_member_name(entry->name.data(), member);
    show_help(member);
    return;
  }

  const char letter = upper_case(static_cast<unsigned char>(text[start]));
  int beginning = 0;
  for (const CommandEntry& entry : command_records()) {
    if (entry.name[0] == letter) ++beginning;
  }
  if (beginning == 0) {
    char message[40];
    std::snprintf(message, sizeof message, "No command begins with %c.", text[start]);
    report_error_text(message);
    return;
  }
  list_commands_beginning_with(letter, beginning);
}
