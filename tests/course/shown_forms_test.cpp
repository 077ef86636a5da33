// The forms the sample course shows, checked as forms: every member of the
// course runs in-process over many seeds, each page and problem taken in
// turn by a key script that answers every problem wrongly twice (so that
// its hint and its worked answer are shown too) and leaves CALC with F9,
// and every expression the screen draws is handed to the test before it is
// drawn. Where a dealt value reaches a form (a lesson variable put in, or
// the calculator's own lines), the form must read as written mathematics:
// no factor 1, -1 or 0 (1x, -1x, 0x), no exponent 1, no sum or difference
// whose second term starts with a minus sign (x+-3, x-(-3)), no 0 added or
// taken away, and in a row of texts and forms no 1 or -1 standing before a
// letter or a form, and no sign before a negative number or 0. Forms the
// lesson writes out whole (the worked examples of a page) are the author's
// and are not looked at.
#include <cctype>
#include <filesystem>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "calc/lesson_variables.h"
#include "lessons/lesson_run_fixture.h"
#include "lisp/identifiers.h"
#include "lisp/stores.h"
#include "lisp/value_stack.h"
#include "math/display.h"
#include "support/test_names.h"

namespace {

// What a form shows that no written mathematics would.
std::vector<std::string> Faults;

// The value a lesson variable stands for, looked through as the display
// looks through it (which computes and stores its substituted form, as the
// drawing right after would); any other value itself.
LispValue looked_through(LispValue x) {
  for (int step = 0; step < 64 && is_lesson_variable(x); ++step) {
    LPUSH(x);
    GET_SUBST();
    x = LPOP();
  }
  return x;
}

bool is_small(LispValue x, int n) { return is_small_int(x) && small_int_value(x) == n; }
bool is_one_or_minus_one(LispValue x) { return is_small(x, 1) || is_small(x, -1); }

// The one-line text of a form, for the report.
std::string line_text(LispValue form) {
  std::string text;
  return expr_line_whole_text(form, text) ? text : "(a form without a one-line text)";
}

std::string text_of(LispValue x) { return is_text(x) ? text_chars(x) : ""; }

void note(const std::string& fault, LispValue form) { Faults.push_back(fault + ": " + line_text(form)); }

// The faults of one operator node whose operands are looked through.
void check_node(LispValue node) {
  const LispValue head = car_of(node);
  const LispValue first = looked_through(car_or_self(cdr_or_nil(node)));
  const LispValue second = looked_through(car_or_self(cdr_or_nil(cdr_or_nil(node))));
  switch (head) {
    case id::PROD:
      // A 1 after a number is a value put in (4*1 when x is 1), no factor.
      if (is_one_or_minus_one(first) || (is_one_or_minus_one(second) && !is_number(first))) {
        note("a factor of 1 or -1", node);
      }
      if (is_small(first, 0) || is_small(second, 0)) note("a factor of 0", node);
      return;
    case id::PWR:
      if (is_small(second, 1)) note("an exponent of 1", node);
      return;
    case id::SUM:
    case id::DIF:
      if (starts_with_minus(second)) note("a sign before a minus sign", node);
      if (is_small(first, 0) || is_small(second, 0)) note("a 0 added or taken away", node);
      return;
    case id::NEG:
      if (starts_with_minus(first)) note("a minus sign before a minus sign", node);
      return;
    default:
      return;
  }
}

// The faults of a row of texts and forms (a WRITE_FORM's items): a number
// 1 or -1 written before a letter or a form, a sign before a negative
// number or 0.
void check_row(LispValue write_form, LispValue items) {
  LispValue before = NIL;
  for (int i = 0; i < 100 && is_pair(items); ++i, items = cdr_of(items)) {
    const LispValue item = looked_through(car_of(items));
    const std::string earlier = text_of(before);
    if (is_one_or_minus_one(before) && !is_text(item) && !is_small(item, 0)) {
      note("a 1 written before a form", write_form);
    }
    if (is_one_or_minus_one(before) && is_text(item) && std::isalpha(static_cast<unsigned char>(text_of(item)[0]))) {
      note("a 1 written before a letter", write_form);
    }
    if (!earlier.empty() && (earlier.back() == '+' || earlier.back() == '-') &&
        (starts_with_minus(item) || is_small(item, 0))) {
      note("a sign written before a negative number or 0", write_form);
    }
    before = item;
  }
}

// Walks a drawn form. `dealt` is set below a lesson variable, where every
// node is checked; above it a node is checked when one of its operands is
// a lesson variable.
void check_form(LispValue x, bool dealt, int depth) {
  if (depth > 64) return;
  if (is_lesson_variable(x)) {
    x = looked_through(x);
    dealt = true;
  }
  if (!is_pair(x)) return;
  bool has_variable_operand = false;
  for (LispValue rest = cdr_of(x); is_pair(rest); rest = cdr_of(rest)) {
    has_variable_operand = has_variable_operand || is_lesson_variable(car_of(rest));
  }
  if (dealt || has_variable_operand) check_node(x);
  if (car_of(x) == id::WRITE_FORM) {
    const LispValue quoted = car_or_self(cdr_or_nil(x));
    const LispValue items = car_or_self(cdr_or_nil(quoted));
    check_row(x, items);
    for (LispValue rest = items; is_pair(rest); rest = cdr_of(rest)) check_form(car_of(rest), dealt, depth + 1);
    return;
  }
  for (LispValue rest = cdr_of(x); is_pair(rest); rest = cdr_of(rest)) check_form(car_of(rest), dealt, depth + 1);
}

// The calculator's lines show what was handed to it (its starting
// expression) and what its commands made of it: every node counts there.
void check_drawn(LispValue expression) { check_form(expression, InCalculator, 0); }

// The key script: each piece after a pause, so that no key meets the flush
// of a page still drawing. A wrong answer (one number, then two) and Enter
// in turn take a problem to its hint, its worked answer and on, an empty
// answer is refused as unreadable, Enter turns pages, and F9 leaves the
// calculator a page opened (or opens it on a page, and the next F9 leaves).
std::string walk_keys(const std::vector<std::string>& first, int rounds) {
  std::string keys;
  for (const std::string& piece : first) keys += "{wait 5}" + piece;
  for (int i = 0; i < rounds; ++i) {
    for (const char* piece : {"98765{Enter}", "{Enter}", "98765, 98764{Enter}", "{Enter}", "{F9}"}) {
      keys += std::string("{wait 5}") + piece;
    }
  }
  return keys;
}

// A member, and the keys that take its walk past what wrong answers
// cannot pass (a table filled in cell by cell, each cell until it is right).
struct MemberCase {
  const char* member;
  std::vector<std::string> first_keys;
};

void PrintTo(const MemberCase& c, std::ostream* os) { *os << c.member; }

// Runs in the directory of the lesson data file, which the file layer
// finds by its name there.
class ShownForms : public lesson_run::LessonRunTest, public testing::WithParamInterface<MemberCase> {
 protected:
  void SetUp() override {
    earlier_directory = std::filesystem::current_path();
    std::filesystem::current_path(std::filesystem::path(VELMAR_SAMPLE_COURSE).parent_path());
  }
  void TearDown() override {
    drawn_expression_observer = nullptr;
    LessonRunTest::TearDown();
    std::filesystem::current_path(earlier_directory);
  }
  std::filesystem::path earlier_directory;
};

constexpr int Seeds = 64;

TEST_P(ShownForms, HoldNoCoefficientOrExponentOfOneNoDoubleSignsAndNoAddedZero) {
  std::set<std::string> faults;
  for (int seed = 1; seed <= Seeds; ++seed) {
    start_system({}, walk_keys(GetParam().first_keys, 60), static_cast<std::uint32_t>(seed));
    set_lesson_file_name(std::filesystem::path(VELMAR_SAMPLE_COURSE).filename().string());
    CurrentMemberName.fill('\0');
    Faults.clear();
    drawn_expression_observer = check_drawn;
    const int ended = run_member(GetParam().member);
    drawn_expression_observer = nullptr;
    EXPECT_EQ(ended, 0) << "seed " << seed << ": the walk did not reach the member's end";
    EXPECT_TRUE(lesson_run::LispErrors.empty()) << "seed " << seed << ": " << lesson_run::LispErrors.front();
    for (const std::string& f : Faults) faults.insert(f);
  }
  for (const std::string& f : faults) ADD_FAILURE() << GetParam().member << ": " << f;
}

// Conics fills in the y values of y = x^2 - 1 for x = -2 .. 2 first.
const MemberCase Members[] = {
    {"usecalc", {}},  {"defers", {}},   {"liketerm", {}}, {"fraction", {}}, {"radicals", {}},
    {"lineareq", {}}, {"polyfact", {}}, {"quadeq", {}},   {"graphlin", {}},
    {"conics", {"{Enter}", "3{Enter}", "0{Enter}", "-1{Enter}", "0{Enter}", "3{Enter}"}},
    {"derivs", {}},   {"integrls", {}}, {"matrices", {}},
};

INSTANTIATE_TEST_SUITE_P(SampleCourse, ShownForms, testing::ValuesIn(Members), NameFromPrintedCase());

}  // namespace
