// The user-list editing instructions.
#include "driver/editing_instructions.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "driver/screen_writing.h"
#include "lessons/key_guide_mask.h"
#include "lessons/key_guides.h"
#include "lessons/key_reader.h"
#include "lessons/key_table.h"
#include "lessons/title_strip.h"
#include "screen/frame_buffer.h"
#include "screen/keyboard.h"
#include "screen/windows.h"

namespace {

// Shows two fixed pages of help text over whatever is on the screen and then puts that screen
// back. The frame buffer and both key-guide masks are saved first, the pages alternate in a loop
// until Enter is read on the second, and the saved state is restored last. Each page goes through
// one routine that sets its live keys before it clears and draws.
constexpr char PageOne[] =
    " The USER LIST holds up to 50 names and\n"
    " bookmarks.  You may CHANGE, ADD or\n"
    " ERASE entries in this list.\n"
    "\n"
    "* To CHANGE an entry, move the cursor\n"
    "  to the user name/bookmark you want to\n"
    "  change.  Press \x8A\x8B.  The cursor will\n"
    "  appear at the beginning of the user\n"
    "  name; type over it, then press \x8A\x8B.\n"
    "\n"
    "  The cursor will move to the bookmark,\n"
    "  which you may edit if you wish. When\n"
    "  you press \x8A\x8B again, the cursor will\n"
    "  move back to the left margin.\n";

// The pair \x8A\x8B stands for the Enter key in the text. A hex escape runs on through every hex
// digit after it, so a digit or a letter from a to f must not directly follow \x8B.
constexpr char PageTwo[] =
    "* To ADD an entry, move the cursor to\n"
    "  a blank line, press \x8A\x8B, and type the\n"
    "  user name.  Press \x8A\x8B.  Type the\n"
    "  bookmark if desired (optional).  Then\n"
    "  press \x8A\x8B.\n"
    "\n"
    "* To ERASE an entry, move the cursor\n"
    "  to the user name you want to erase,\n"
    "  then press \x8A\x8B.  Type spaces over\n"
    "  the name, then press \x8A\x8B to return\n"
    "  the cursor to the left margin.\n"
    "\n"
    "  When you're done editing, place the\n"
    "  cursor in the 'Finished' box. Press\n"
    "  \x8A\x8B. The USER LIST will be updated.\n";

constexpr int PageX = 0;
// Screen y grows upwards, so this is near the top and the text runs down towards the key-guide
// strip.
constexpr int PageY = 169;
constexpr int PageInk = 0;
constexpr int PagePaper = 1;
// The lesson area: the screen above the key-guide strip.
constexpr int LessonAreaBottom = 12;

// Page 1 lets EXIT through the wait for Enter; page 2 Esc, Enter and BACK.
constexpr KeyMask PageOneKeys = {0x0100, 0x0000};
constexpr KeyMask PageTwoKeys = {0x0102, 0x0200};

// One page: its keys, a clean main window, the title and the text.
void show_page(KeyMask keys_live, const char* title, const char* text) {
  set_key_guide_mask(keys_live.high, keys_live.low);
  clear_key_guides();
  // Going back from page 2 draws page 1 again, so the old text must go first.
  clear_window(MainWindow.context);
  draw_title(MainWindow, title);
  write_at(PageX, PageY, text);
}

}  // namespace

void show_editing_instructions() {
  // The screen the pages cover, put back when they are done.
  static std::array<std::uint8_t, FrameBufferSize> covered;
  // Must come before anything is drawn; the single static buffer holds one screen, so calls cannot
  // nest.
  std::copy_n(display_memory(), FrameBufferSize, covered.begin());
  const KeyMask remembered = KeyGuideMask;
  const KeyMask remembered_drawn = DrawnKeyGuideMask;
  // The clearing below fills with the background colour, so the colours are set first.
  set_foreground(MainWindow.context, PageInk);
  set_background(MainWindow.context, PagePaper);
  clear_rectangle(MainWindow.context, 0, LessonAreaBottom, ScreenRight, ScreenTop);
  for (;;) {
    show_page(PageOneKeys, "USER LIST EDITING INSTRUCTIONS  1 of 2", PageOne);
    wait_for_enter();
    show_page(PageTwoKeys, "USER LIST EDITING INSTRUCTIONS  2 of 2", PageTwo);
    // Drops keys typed ahead, so that an extra Enter from page 1 does not close page 2 unread.
    flush_keys();
    if (read_guided_key(MainWindow, false) == key::Enter) break;
  }
  std::copy(covered.begin(), covered.end(), display_memory());
  KeyGuideMask = remembered;
  // This mask tells what the strip shows, so it goes back together with the strip's pixels.
  DrawnKeyGuideMask = remembered_drawn;
}
