// The Yes/No question in the bottom line.
#include "lessons/yes_no.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "lessons/key_guides.h"
#include "lessons_fixture.h"

namespace {

using lessons_test::break_views;
using lessons_test::LessonsTest;

using YesNoTest = LessonsTest;

TEST_F(YesNoTest, LettersAnswerAtOnceAndArrowsMoveBetweenTheAnswers) {
  struct Case {
    std::string typed;
    bool yes;
  };
  const std::vector<Case> cases = {
      {"y", true},
      {"Y", true},
      {"n", false},
      {"N", false},
      {"{Right}{Enter}", true},
      {"{Right}{Right}{Enter}", false},
      {"{Right}{Right}{Right}{Enter}", true},
      {"{Left}{Enter}", false},
      {"{Right}{Left}{Enter}", false},
      {"{Left}{Left}{Enter}", true},
      // Enter on the resting place, and keys that are not live, are refused.
      {"{Enter}{Esc}{F1}x{Right}{Enter}", true},
      {"{Down}{Enter}", true},
      {"{Space}{Space}{Enter}", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    type_keys(c.typed);
    EXPECT_EQ(ask_yes_no(MenuQuestion), c.yes);
    EXPECT_FALSE(key_available());
  }
}

TEST_F(YesNoTest, TheQuestionStandsInTheInverseBottomLine) {
  // A strip of guides under the question is back afterwards.
  KeyGuideMask = {0x0400, 0x0100};
  draw_key_guides();
  const auto strip_before = CgaMemory;
  type_keys("{Ctrl+Break}{Right}{wait 0.01}{Ctrl+Break}{Enter}");
  EXPECT_TRUE(ask_yes_no(SaveDefersQuestion));
  ASSERT_EQ(break_views.size(), 2u);
  const std::uint8_t* asked = break_views[0].frame.data();
  const int end = 1 + 8 * static_cast<int>(std::strlen(SaveDefersQuestion));
  EXPECT_TRUE(text_at(asked, SaveDefersQuestion, 1, 10, 0, 2));
  EXPECT_TRUE(text_at(asked, "Yes", end + 48, 10, 0, 2));
  EXPECT_TRUE(text_at(asked, "No", end + 96, 10, 0, 2));
  // The answers' boxes, and the frame of the line.
  EXPECT_TRUE(text_at(asked, "\x8D", end + 80, 10, 0, 2));
  EXPECT_EQ(pixel_at(asked, 0, 0), 2);
  EXPECT_EQ(pixel_at(asked, 319, 11), 2);
  // Only the letters, the moves and (away from the resting place) Enter.
  EXPECT_EQ(break_views[0].mask, (KeyMask{0x1000, 0x002F}));
  EXPECT_EQ(break_views[1].mask, (KeyMask{0x1002, 0x002C}));
  EXPECT_TRUE(break_views[0].menu_covers_strip);
  EXPECT_EQ(KeyGuideMask, (KeyMask{0x0400, 0x0100}));
  EXPECT_FALSE(BottomLineInverse.open);
  EXPECT_TRUE(CgaMemory == strip_before);
}

TEST_F(YesNoTest, TheFourQuestions) {
  EXPECT_STREQ(MenuQuestion, "MENU: Are you sure?");
  EXPECT_STREQ(ExitQuestion, "EXIT: Are you sure?");
  EXPECT_STREQ(SaveDefersQuestion, "Want to save defers?");
  EXPECT_STREQ(ContinueQuestion, "Want to continue?");
}

}  // namespace
