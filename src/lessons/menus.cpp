// The menu item list and the choice of an item.
#include "lessons/menus.h"

#include "calc/lesson_variables.h"
#include "lessons/key_guide_mask.h"
#include "lessons/key_guides.h"
#include "lessons/key_reader.h"
#include "lessons/key_table.h"
#include "lisp/builtins.h"
#include "lisp/identifiers.h"
#include "lisp/native.h"
#include "lisp/value_stack.h"
#include "screen/characters.h"
#include "screen/font.h"
#include "screen/keyboard.h"

MenuItemList MenuItems{};
std::uint16_t LastMenuResult = 0;

namespace {

// The Num Lock bit of the keyboard flag byte: off while a choice is made,
// so that the keypad's arrows are arrows.
constexpr std::uint8_t NumLockFlag = 0x20;

// Items whose y lies below this stand in the key-guide strip.
constexpr int StripItemRow = 11;

// The guides the choice switches: Enter, and the blank with the arrows.
constexpr KeyMask ColumnKeys = {0x0000, 0x0003};
constexpr KeyMask RowKeys = {0x0000, 0x000C};
constexpr KeyMask GridKeys = {0x0000, 0x000F};
constexpr KeyMask RestingKeys = {0x0000, 0x002F};

// The x of item i.
int x_of(const MenuItemList& items, int i) { return items.positions[i].x; }

// The arrows the layout of the choices calls for: Up and Down for one
// column, Left and Right for one row, all four otherwise.
KeyMask direction_keys(const MenuItemList& items) {
  bool one_column = true, one_row = true;
  for (int i = 2; i < items.count; ++i) {
    one_column = one_column && items.positions[i].x == items.positions[1].x;
    one_row = one_row && items.positions[i].y == items.positions[1].y;
  }
  if (one_column) return ColumnKeys;
  if (one_row) return RowKeys;
  return GridKeys;
}

// Whether a choice lies in the key-guide strip.
bool any_item_in_strip(const MenuItemList& items) {
  for (int i = 1; i < items.count; ++i) {
    if (items.positions[i].y < StripItemRow) return true;
  }
  return false;
}

// Puts the window's text cursor on item i.
void cursor_to_item(Window& window, const MenuItemList& items, int i) {
  move_cursor(window.context, items.positions[i].x, items.positions[i].y);
}

// Down or blank among columns: the next item below in the same column,
// else the top of the next column to the right, else item 1.
int next_in_columns(int sel, const MenuItemList& items) {
  const int n = items.count;
  for (int i = sel + 1; i < n; ++i) {
    if (x_of(items, i) == x_of(items, sel)) return i;
  }
  for (int i = 1; i < n; ++i) {
    if (x_of(items, i) > x_of(items, sel)) return i;
  }
  return 1;
}

// Up among columns: the nearest item above in the same column, else the
// bottom of the nearest column to the left (looking no further left than
// the resting place), else the bottom of the rightmost column.
int previous_in_columns(int sel, const MenuItemList& items) {
  const int n = items.count;
  for (int i = sel - 1; i >= 1; --i) {
    if (x_of(items, i) == x_of(items, sel)) return i;
  }
  // Items in item order: the last one seen of the best column is its
  // bottom.
  int column_x = x_of(items, 0);
  int found = 0;
  for (int i = 1; i < n; ++i) {
    const int x = x_of(items, i);
    if (x < x_of(items, sel) && x >= column_x) {
      column_x = x;
      found = i;
    }
  }
  if (found != 0) return found;
  int rightmost = 1;
  for (int i = 1; i < n; ++i) {
    if (x_of(items, i) >= x_of(items, rightmost)) rightmost = i;
  }
  return rightmost;
}

}  // namespace

// A marker beyond the capacity is ignored.
void add_menu_item(MenuItemList& items, int x, int y) {
  if (items.count >= MenuItemCapacity) return;
  items.positions[items.count] = {static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)};
  ++items.count;
}

// The string writer's entry for the marker byte 0x8D.
void record_menu_item(int x, int y) { add_menu_item(MenuItems, x, y); }

// The next marker becomes the resting place of a new menu.
void clear_menu_items() { MenuItems.count = 0; }

// Any other key leaves sel where it is, within the wrap.
int menu_move(int sel, std::uint8_t key, const MenuItemList& items) {
  const int n = items.count;
  if (n < 2) return 0;
  if (sel < 0 || sel >= n) sel = 0;
  const bool grid = (KeyGuideMask.low & GridKeys.low) == GridKeys.low;
  if (!grid) {
    if (key == key::Down || key == ' ') key = key::Right;
    if (key == key::Up) key = key::Left;
  }
  if (key == key::Right) {
    ++sel;
  } else if (key == key::Left) {
    --sel;
  } else if (key == key::Down || key == ' ') {
    sel = next_in_columns(sel, items);
  } else if (key == key::Up) {
    sel = previous_in_columns(sel, items);
  }
  if (sel < 1) return n - 1;
  if (sel >= n) return 1;
  return sel;
}

// The boxes are drawn at every choice, the block cursor waits at the
// current one, and the chosen one is left marked with the block.
int choose_menu_item(Window& window, int default_item, const MenuItemList& list) {
  const bool num_lock = (read_keyboard_flags() & NumLockFlag) != 0;
  clear_keyboard_flags(NumLockFlag);
  // A list of the resting place alone offers nothing to choose either.
  if (list.count < 2) {
    if (num_lock) set_keyboard_flags(NumLockFlag);
    return 0;
  }
  // The choice works on its own copy: a help page shown meanwhile may
  // write a menu of its own.
  const MenuItemList items = list;
  const KeyMask remembered_mask = KeyGuideMask;
  const int cursor_x = window.context.cursor_x, cursor_y = window.context.cursor_y;
  const int mode = set_write_mode(window.context, ReplaceMode);
  MenuCoversStrip = any_item_in_strip(items);
  const KeyMask directions = direction_keys(items);

  for (int i = 1; i < items.count; ++i) {
    cursor_to_item(window, items, i);
    put_character(window.context, glyph::MenuBox);
  }
  flush_keys();

  int sel = default_item >= 0 && default_item < items.count ? default_item : 0;
  for (;;) {
    cursor_to_item(window, items, sel);
    if (sel == 0) {
      switch_keys_off(keys::Enter);
      switch_keys_on(RestingKeys);
    } else {
      switch_keys_off(keys::Arrows);
      switch_keys_on(mask_or(directions, keys::Blank));
      switch_keys_on(keys::Enter);
    }
    if (MenuCoversStrip) DrawnKeyGuideMask = KeyGuideMask;
    const std::uint8_t key = read_guided_key(window, true, true, false);
    if (key == key::Enter) break;
    if (key == 'Y' || key == 'y') {
      sel = 1;
      break;
    }
    if ((key == 'N' || key == 'n') && items.count > 2) {
      sel = 2;
      break;
    }
    sel = menu_move(sel, key, items);
  }

  cursor_to_item(window, items, sel);
  set_write_mode(window.context, ExclusiveOrMode);
  put_character(window.context, glyph::InsertCursor);
  KeyGuideMask = remembered_mask;
  move_cursor(window.context, cursor_x, cursor_y);
  set_write_mode(window.context, mode);
  MenuCoversStrip = false;
  if (num_lock) set_keyboard_flags(NumLockFlag);
  return sel;
}

// The lesson's menu: the choice becomes MENU_RESULT.
void DO_MENU() {
  const int base = native_enter(0);
  const int sel = choose_menu_item(MainWindow, 0, MenuItems);
  LastMenuResult = static_cast<std::uint16_t>(sel);
  LPUSH(id::MENU_RESULT);
  LPUSH(small_int(sel));
  assign_lesson_variable();
  native_return(base, LPOP());
}

// EQ of the value of x and the small integer of the last choice.
void MENU_TEST() {
  const int base = native_enter(1);
  LPUSH(frame_slot(base, 0));
  GET_EVAL();
  LPUSH(small_int(LastMenuResult));
  EQ();
  native_return(base, LPOP());
}
