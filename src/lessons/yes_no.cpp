// ask_yes_no: a menu of two in the inverse bottom line.
#include "lessons/yes_no.h"

#include "lessons/key_guide_mask.h"
#include "lessons/menus.h"
#include "platform/callouts.h"
#include "screen/frame_buffer.h"
#include "screen/text_writer.h"
#include "screen/windows.h"

namespace {

// Where the question starts in the bottom line.
constexpr int QuestionX = 1;
constexpr int QuestionY = 10;
// The answers follow the question; their boxes and the resting place lie
// at these distances from the question's end.
constexpr const char* Answers = "      Yes   No";
constexpr int RestingOffset = 8;
constexpr int YesOffset = 32;
constexpr int NoOffset = 80;

// Only Y and N (and the moves and Enter the menu adds) are live.
constexpr KeyMask QuestionKeys = {0x1000, 0x0000};

}  // namespace

// The question covers the key-guide strip until it is answered.
bool ask_yes_no(const char* question) {
  Window& line = BottomLineInverse;
  open_window(line);
  clear_window(line.context);
  move_cursor(line.context, QuestionX, QuestionY);
  write_string(line.context, question);
  const int end = line.context.cursor_x;
  write_string(line.context, Answers);

  MenuItemList answers{};
  add_menu_item(answers, end + RestingOffset, QuestionY);
  add_menu_item(answers, end + YesOffset, QuestionY);
  add_menu_item(answers, end + NoOffset, QuestionY);

  const KeyMask remembered = KeyGuideMask;
  KeyGuideMask = QuestionKeys;
  callouts.batch_event('?', question);
  const int answer = choose_menu_item(line, 0, answers);
  KeyGuideMask = remembered;
  close_window(line);
  return answer == 1;
}
