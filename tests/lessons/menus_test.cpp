// Menus: recording items from the marker byte, moving in a column, a row
// and a grid, and the choice itself with its keys, cursor and restores.
#include "lessons/menus.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lessons/key_table.h"
#include "lessons_fixture.h"
#include "lisp/builtins.h"
#include "screen/font.h"
#include "screen/text_writer.h"

namespace {

using lessons_test::break_views;
using lessons_test::LessonsTest;

using MenuTest = LessonsTest;

// A list from item positions, item 0 first.
MenuItemList list_of(const std::vector<MenuPosition>& positions) {
  MenuItemList items{};
  for (const MenuPosition& p : positions) add_menu_item(items, p.x, p.y);
  return items;
}

// Five items in one column at x 24, the resting place 16 pixels left of it.
const MenuItemList Column = list_of({{8, 150}, {24, 150}, {24, 140}, {24, 130}, {24, 120}, {24, 110}});
// Three items in one row.
const MenuItemList Row = list_of({{8, 100}, {40, 100}, {80, 100}, {120, 100}});
// Two columns of three.
const MenuItemList Grid = list_of({{8, 150}, {40, 150}, {40, 140}, {40, 130}, {160, 150}, {160, 140}, {160, 130}});
// Three columns of two.
const MenuItemList ThreeColumns =
    list_of({{8, 150}, {40, 150}, {40, 140}, {120, 150}, {120, 140}, {200, 150}, {200, 140}});

constexpr std::uint8_t Up = 0xC8, Down = 0xD0, Left = 0xCB, Right = 0xCD;

TEST_F(MenuTest, MovesFollowTheLayout) {
  struct Case {
    const char* layout;
    const MenuItemList* items;
    KeyMask mask;  // the arrows live at the time
    int from;
    std::uint8_t key;
    int to;
  };
  const KeyMask column = {0, 0x0023}, row = {0, 0x002C}, all = {0, 0x002F};
  const std::vector<Case> cases = {
      // A column: Down and blank go on, Up goes back, both wrap.
      {"column", &Column, column, 1, Down, 2},
      {"column", &Column, column, 5, Down, 1},
      {"column", &Column, column, 1, Up, 5},
      {"column", &Column, column, 3, ' ', 4},
      {"column", &Column, column, 4, Up, 3},
      // From the resting place, with all four arrows live.
      {"column", &Column, all, 0, Down, 1},
      {"column", &Column, all, 0, ' ', 1},
      {"column", &Column, all, 0, Right, 1},
      {"column", &Column, all, 0, Left, 5},
      {"column", &Column, all, 0, Up, 5},
      // A row: Right and Left, wrapping; Down and blank act as Right.
      {"row", &Row, row, 1, Right, 2},
      {"row", &Row, row, 3, Right, 1},
      {"row", &Row, row, 1, Left, 3},
      {"row", &Row, row, 2, ' ', 3},
      {"row", &Row, row, 3, Down, 1},
      {"row", &Row, row, 2, Up, 1},
      // A grid: down a column, then on to the top of the next.
      {"grid", &Grid, all, 1, Down, 2},
      {"grid", &Grid, all, 3, Down, 4},
      {"grid", &Grid, all, 3, ' ', 4},
      {"grid", &Grid, all, 6, Down, 1},
      {"grid", &Grid, all, 5, Up, 4},
      {"grid", &Grid, all, 4, Up, 3},
      {"grid", &Grid, all, 1, Up, 6},
      {"grid", &Grid, all, 3, Right, 4},
      {"grid", &Grid, all, 6, Right, 1},
      {"grid", &Grid, all, 1, Left, 6},
      {"grid", &Grid, all, 0, Down, 1},
      // Up from a column's top goes to the bottom of the nearest column left.
      {"three columns", &ThreeColumns, all, 5, Up, 4},
      {"three columns", &ThreeColumns, all, 3, Up, 2},
      {"three columns", &ThreeColumns, all, 1, Up, 6},
      {"three columns", &ThreeColumns, all, 4, Down, 5},
      {"three columns", &ThreeColumns, all, 6, Down, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.layout << " from " << c.from << " key " << std::hex << int(c.key));
    KeyGuideMask = c.mask;
    EXPECT_EQ(menu_move(c.from, c.key, *c.items), c.to);
  }
}

TEST_F(MenuTest, TheMarkerByteRecordsItemsUpToTheLimit) {
  move_cursor(MainWindow.context, 0, 100);
  write_string(MainWindow.context, std::string(25, '\x8D').c_str());
  ASSERT_EQ(MenuItems.count, MenuItemCapacity);
  for (int i = 0; i < MenuItemCapacity; ++i) {
    EXPECT_EQ(MenuItems.positions[i].x, 8 * i);
    EXPECT_EQ(MenuItems.positions[i].y, 100);
  }
  // The marker writes a blank; the cursor moved past all 25.
  EXPECT_EQ(MainWindow.context.cursor_x, 200);
  clear_menu_items();
  EXPECT_EQ(MenuItems.count, 0);
}

class MenuChoiceTest : public LessonsTest {
 protected:
  // A menu of five in one column, written with the marker byte: the resting
  // place at the top left, then one item a line.
  void write_column_menu() {
    clear_menu_items();
    move_cursor(MainWindow.context, 8, 180);
    write_string(MainWindow.context, "\x8D\n \x8D One\n \x8D Two\n \x8D Three\n \x8D Four\n \x8D Five");
    ASSERT_EQ(MenuItems.count, 6);
  }

  // Whether the 8x10 cell at (x, y) shows `code` in colour 3 on 0.
  static bool glyph_shown(const std::uint8_t* shown, std::uint8_t code, int x, int y) {
    return text_at(shown, std::string(1, static_cast<char>(code)), x, y, 3, 0);
  }
};

TEST_F(MenuChoiceTest, ArrowsAndEnterChooseAnItem) {
  struct Case {
    std::string typed;
    int chosen;
  };
  const std::vector<Case> cases = {
      {"{Down}{Enter}", 1},
      // Enter on the resting place is refused.
      {"{Enter}{Down}{Down}{Enter}", 2},
      // Left and Right are dead in a column once an item is reached.
      {"{Down}{Right}{Left}{Down}{Enter}", 2},
      {"{Up}{Enter}", 5},
      {"{Down}{Up}{Enter}", 5},
      {"{Down}{Down}{Down}{Down}{Down}{Down}{Enter}", 1},
      {"{Space}{Space}{Enter}", 2},
      // Y and N are dead unless the caller made them live.
      {"y{Down}{Enter}", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    write_column_menu();
    type_keys(c.typed);
    EXPECT_EQ(choose_menu_item(MainWindow, 0, MenuItems), c.chosen);
    EXPECT_FALSE(key_available());
  }
}

TEST_F(MenuChoiceTest, TheChosenItemStaysMarked) {
  CgaMemory.fill(0);
  write_column_menu();
  const MenuItemList items = MenuItems;
  type_keys("{Down}{Down}{Down}{Enter}");
  ASSERT_EQ(choose_menu_item(MainWindow, 0, MenuItems), 3);
  for (int i = 1; i < items.count; ++i) {
    SCOPED_TRACE(i);
    const int x = items.positions[i].x, y = items.positions[i].y;
    if (i == 3) {
      // The box with the block over it by exclusive-or.
      int differing = 0;
      const std::uint8_t* box = font_glyph(0x8D);
      const std::uint8_t* block = font_glyph(0x7F);
      for (int r = 0; r < 10; ++r) {
        for (int col = 0; col < 8; ++col) {
          const bool ink = ((box[r] ^ block[r]) >> (7 - col)) & 1;
          differing += pixel(x + col, y - r) != (ink ? 3 : 0);
        }
      }
      EXPECT_EQ(differing, 0);
    } else {
      EXPECT_TRUE(glyph_shown(frame(), 0x8D, x, y));
    }
  }
  // The resting place is never drawn as a choice.
  EXPECT_FALSE(glyph_shown(frame(), 0x8D, items.positions[0].x, items.positions[0].y));
}

TEST_F(MenuChoiceTest, TheBlockCursorBlinksAtTheCurrentItem) {
  write_column_menu();
  const MenuItemList items = MenuItems;
  type_keys("{Ctrl+Break}{Down}{wait 0.01}{Ctrl+Break}{Enter}");
  ASSERT_EQ(choose_menu_item(MainWindow, 0, MenuItems), 1);
  ASSERT_EQ(break_views.size(), 2u);
  // At the resting place the block stands on a blank; on item 1, over the box.
  EXPECT_TRUE(glyph_shown(break_views[0].frame.data(), 0x7F, items.positions[0].x, items.positions[0].y));
  EXPECT_TRUE(glyph_shown(break_views[0].frame.data(), 0x8D, items.positions[1].x, items.positions[1].y));
  EXPECT_FALSE(glyph_shown(break_views[1].frame.data(), 0x8D, items.positions[1].x, items.positions[1].y));
  // The keys live at each place: every arrow and the blank at rest, then the
  // column's Up and Down, the blank and Enter.
  EXPECT_EQ(break_views[0].mask, (KeyMask{0x0000, 0x002F}));
  EXPECT_EQ(break_views[1].mask, (KeyMask{0x0002, 0x0023}));
}

TEST_F(MenuChoiceTest, TheCallersStateComesBack) {
  write_column_menu();
  const KeyMask before = {0x0103, 0x0F4C};
  KeyGuideMask = before;
  move_cursor(MainWindow.context, 100, 60);
  set_write_mode(MainWindow.context, TransparentMode);
  bios_set_keyboard_flags(0x20 | 0x40);
  type_keys("{Ctrl+Break}{Down}{Enter}");
  EXPECT_EQ(choose_menu_item(MainWindow, 2, MenuItems), 3);
  ASSERT_EQ(break_views.size(), 1u);
  // Num Lock was off while the choice was made, Caps Lock left alone.
  EXPECT_EQ(break_views[0].keyboard_flags, 0x40);
  EXPECT_FALSE(break_views[0].menu_covers_strip);
  // The other live keys stay live during the choice.
  EXPECT_EQ(break_views[0].mask, (KeyMask{0x0103, 0x0F63}));
  EXPECT_EQ(bios_keyboard_flags(), 0x60);
  EXPECT_EQ(KeyGuideMask, before);
  EXPECT_EQ(MainWindow.context.cursor_x, 100);
  EXPECT_EQ(MainWindow.context.cursor_y, 60);
  EXPECT_EQ(MainWindow.context.write_mode, TransparentMode);
  // Without Num Lock before, none after.
  bios_set_keyboard_flags(0);
  type_keys("{Down}{Enter}");
  choose_menu_item(MainWindow, 0, MenuItems);
  EXPECT_EQ(bios_keyboard_flags(), 0);
}

TEST_F(MenuChoiceTest, YAndNChooseAtOnceWhenLive) {
  struct Case {
    std::string typed;
    int chosen;
  };
  const std::vector<Case> cases = {{"y", 1}, {"Y", 1}, {"n", 2}, {"N", 2}, {"{Down}{Down}{Down}y", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    write_column_menu();
    KeyGuideMask = keys::YesNo;
    type_keys(c.typed);
    EXPECT_EQ(choose_menu_item(MainWindow, 0, MenuItems), c.chosen);
  }
}

TEST_F(MenuChoiceTest, AListWithoutChoicesReadsNoKey) {
  type_keys("");
  bios_set_keyboard_flags(0x20);
  MenuItemList items{};
  EXPECT_EQ(choose_menu_item(MainWindow, 0, items), 0);
  add_menu_item(items, 8, 100);
  EXPECT_EQ(choose_menu_item(MainWindow, 0, items), 0);
  EXPECT_EQ(bios_keyboard_flags(), 0x20);
}

TEST_F(MenuChoiceTest, ItemsInTheStripKeepTheStripFromBeingDrawn) {
  MenuItemList items = list_of({{8, 10}, {40, 10}, {80, 10}});
  KeyGuideMask = keys::Help;
  type_keys("{Ctrl+Break}{Right}{Enter}");
  EXPECT_EQ(choose_menu_item(MainWindow, 0, items), 1);
  ASSERT_EQ(break_views.size(), 1u);
  EXPECT_TRUE(break_views[0].menu_covers_strip);
  EXPECT_TRUE(find_text(break_views[0].frame.data(), "HELP", 0, 3).empty());
  EXPECT_FALSE(MenuCoversStrip);
}

TEST_F(MenuChoiceTest, DoMenuStoresTheChoice) {
  write_column_menu();
  type_keys("{Down}{Down}{Enter}");
  const int depth = StackTop;
  DO_MENU();
  EXPECT_EQ(LPOP(), small_int(2));
  EXPECT_EQ(StackTop, depth);
  EXPECT_EQ(LastMenuResult, 2);
  LPUSH(id::MENU_RESULT);
  LPUSH(id::PEXPR);
  GET();
  EXPECT_EQ(LPOP(), small_int(2));
  EXPECT_EQ(function_cell(id::DO_MENU), DO_MENU);
  EXPECT_EQ(function_cell(id::MENU_TEST), MENU_TEST);
}

TEST_F(MenuChoiceTest, MenuTestComparesWithTheLastChoice) {
  LastMenuResult = 3;
  struct Case {
    LispValue x;
    LispValue result;
  };
  const std::vector<Case> cases = {{small_int(3), id::YES}, {small_int(2), NIL}, {NIL, NIL}};
  for (const Case& c : cases) {
    const int depth = StackTop;
    LPUSH(c.x);
    MENU_TEST();
    EXPECT_EQ(LPOP(), c.result) << c.x;
    EXPECT_EQ(StackTop, depth);
  }
  EXPECT_TRUE(lessons_test::lisp_errors.empty());
}

}  // namespace
