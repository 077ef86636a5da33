// The title strip at the top of the screen.
#include "lessons/title_strip.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lessons_fixture.h"
#include "screen/lines.h"

namespace {

using lessons_test::LessonsTest;

using TitleStripTest = LessonsTest;

TEST_F(TitleStripTest, TheTitleIsCentredInItsStrip) {
  struct Case {
    std::string text;
    int x;
  };
  // The expected x follows (320 - 8 * length) / 2 - 1. EXIT takes 4 * 8 = 32 pixels, so it starts
  // at 144 - 1 = 143.
  const std::vector<Case> cases = {
      {"SIGN-ON", 131},
      {"EXIT", 143},
      {"TEACHER MENU", 111},
      {"CANNOT RECOVER FROM FATAL ERROR", 35},
      {"USER LIST EDITING INSTRUCTIONS  1 of 2", 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // A screen of colour 1 shows what the title paints.
    GraphicsContext paint = full_screen_context();
    set_background(paint, 1);
    clear_screen(paint);
    draw_title(MainWindow, c.text.c_str());
    EXPECT_TRUE(text_at(frame(), c.text, c.x, 194, 0, 3));
    EXPECT_EQ(find_text(frame(), c.text, 0, 3).size(), 1u);
    // Row 179 is the strip's lower edge in colour 0. Row 178 must still show the cleared colour 1,
    // which proves that the title paints nothing below its edge.
    for (int x = 0; x <= 319; ++x) {
      EXPECT_EQ(pixel(x, 179), 0) << x;
      EXPECT_EQ(pixel(x, 178), 1) << x;
    }
    EXPECT_EQ(pixel(0, 199), 3);
    EXPECT_EQ(pixel(319, 180), 3);
    EXPECT_EQ(pixel(c.x - 1, 190), 3);
  }
}

TEST_F(TitleStripTest, TheWindowKeepsItsColours) {
  set_foreground(MainWindow.context, 2);
  set_background(MainWindow.context, 1);
  // Exclusive-or drawing would mix the title with the pixels already there. The title must
  // therefore come out as plain 0 on 3 and still leave the window's own mode and colours as they
  // were.
  set_write_mode(MainWindow.context, ExclusiveOrMode);
  draw_title(MainWindow, "EXIT");
  EXPECT_EQ(MainWindow.context.foreground, 2);
  EXPECT_EQ(MainWindow.context.background, 1);
  EXPECT_EQ(MainWindow.context.write_mode, ExclusiveOrMode);
  EXPECT_TRUE(text_at(frame(), "EXIT", 143, 194, 0, 3));
}

}  // namespace
