// The teacher's screens' writing on the main window.
#include "driver/screen_writing.h"

#include "screen/text_writer.h"
#include "screen/windows.h"

namespace {

constexpr int RestingPlaceShift = 16;

}  // namespace

void write_at(int x, int y, const char* text) {
  move_cursor(MainWindow.context, x, y);
  write_string(MainWindow.context, text);
}

void write_on(int paper, int x, int y, const char* text) {
  // The setter answers the old background, which is what lets it be put back below.
  const int previous = set_background(MainWindow.context, paper);
  write_at(x, y, text);
  set_background(MainWindow.context, previous);
}

MenuItemList write_menu(int x, int y, const char* text) {
  clear_menu_items();
  // Holds number 0 before the text is written, so the first mark becomes item 1.
  add_menu_item(MenuItems, 0, 0);
  write_at(x, y, text);
  // Item 1's place is known only after writing. With item 1 at x = 24, item 0 goes to x = 8; a
  // text without marks leaves it at (0, 0).
  if (MenuItems.count > 1) {
    MenuItems.positions[0] = {static_cast<std::int16_t>(MenuItems.positions[1].x - RestingPlaceShift),
                              MenuItems.positions[1].y};
  }
  return MenuItems;
}
