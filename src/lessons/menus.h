// Menus: the list of item positions that a screen's menu markers make, and
// the choice among them with a block cursor, the arrow keys and Enter.
#pragma once

#include <array>
#include <cstdint>

#include "screen/windows.h"

// At most this many positions are kept; a further marker is ignored.
inline constexpr int MenuItemCapacity = 22;

// One item: the window's text cursor when the item was recorded.
struct MenuPosition {
  std::int16_t x, y;
};

// Item 0 is the resting place, where the cursor waits before anything is
// chosen; items 1 .. count - 1 are the choices.
struct MenuItemList {
  std::uint16_t count;
  std::array<MenuPosition, MenuItemCapacity> positions;
};

// The items of the screen now showing: the string writer records one for
// every menu marker byte 0x8D, lesson code and callers add their own.
extern MenuItemList MenuItems;
// The last choice made by DO_MENU.
extern std::uint16_t LastMenuResult;

// Adds the position (x, y) to `items`; nothing when the list is full.
void add_menu_item(MenuItemList& items, int x, int y);
// Adds (x, y) to MenuItems: the string writer's entry for the marker byte.
void record_menu_item(int x, int y);
// Empties MenuItems before a new menu is written.
void clear_menu_items();

// Lets the student choose among `items` in `window`, starting on item
// `default_item`, and answers the item chosen (1 .. count - 1), or 0 when
// the list has no choice. With the Y/N letters live, Y or y chooses item 1
// and N or n item 2 at once.
int choose_menu_item(Window& window, int default_item, const MenuItemList& items);

// The item that `key` moves to from item `sel`. Unless all four arrows are
// live, Down and blank move to the next item and Up to the one before;
// with all four they move within a column and on to the next or previous
// column. Moves wrap around the choices.
int menu_move(int sel, std::uint8_t key, const MenuItemList& items);

// LISP function (): the choice among MenuItems in the main window, stored
// as LastMenuResult and assigned to the lesson variable MENU_RESULT.
void DO_MENU();
// LISP function (x): YES when the value of x is the last DO_MENU choice.
void MENU_TEST();
