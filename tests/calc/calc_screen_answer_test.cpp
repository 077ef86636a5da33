// The answer input of lesson exercises: the typed line parsed into
// STUDENT_INPUT and STUDENT_INPUT2 and shown light on dark in the box.
#include "calc/calc_screen_fixture.h"
#include "calc/lesson_variables.h"
#include "math/display.h"
#include "math/parser_support.h"

using parser_support::show;

class CalcScreenAnswerTest : public CalcScreenTest {
 protected:
  void SetUp() override {
    CalcScreenTest::SetUp();
    InCalculator = false;
    StudentInputBox = full_screen_context();
    set_clip(StudentInputBox, 40, 100, 200, 89);
  }

  // The answer typed as `line`: what the two lesson variables receive.
  static std::pair<std::string, std::string> answer(const std::string& line) {
    calc_screen_test::TypedLine = line;
    run(read_student_answer, {});
    LPUSH(id::STUDENT_INPUT);
    GET_ALGREAD();
    std::string first = show(LPOP());
    LPUSH(id::STUDENT_INPUT2);
    GET_ALGREAD();
    return {first, show(LPOP())};
  }
};

TEST_F(CalcScreenAnswerTest, AnswersAreParsedIntoTheTwoLessonVariables) {
  struct Case {
    std::string line, first, second;
  };
  const Case cases[] = {
      {"x+1", "(SUM x 1)", "NIL"},
      {"2, 3", "2", "3"},
      {"1,2,3", "NIL", "NIL"},
      {"", "NIL", "NIL"},
      {std::string("x") + static_cast<char>(0x80 | '2'), "(PWR x 2)", "NIL"},
      {std::string("x") + static_cast<char>(0x80 | '2') + "+1", "(SUM (PWR x 2) 1)", "NIL"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(answer(c.line), std::make_pair(c.first, c.second)) << c.line;
  }
}

TEST_F(CalcScreenAnswerTest, TheLineIsShownAsTypedLightOnDark) {
  answer("y=2");
  EXPECT_TRUE(shows("y=2", 40, 100, 3));
  EXPECT_EQ(pixel_at(screen(), 150, 95), 0) << "the box is cleared to colour 0";
}
