// Arbitrary text fed to the expression parser, inside and outside the
// calculator: random bytes, random mixes of the characters and keywords of
// typed mathematics, and deep nestings. Nothing may crash, hang or overrun
// (the sanitizer build checks that), and every failure must end in one of
// the system's own paths: the throw to SMERROR, or a store or stack
// exhaustion that reports its message and throws the system restart. Every
// form that comes back must be a well-formed prefix form.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "lisp/catch.h"
#include "lisp/machine_stack.h"
#include "math/parser_support.h"

using namespace parser_support;

namespace {

// Messages of the failures that end in the system restart.
const std::set<int> RestartMessages = {144, 145, 175, 176, 177, 209};

// How a parse ended.
enum class Outcome { Parsed, SyntaxError, Restarted };

// The number of elements of the proper list x, or -1 when it is not one.
int list_length(LispValue x) {
  int n = 0;
  for (; is_pair(x); x = cdr_of(x)) ++n;
  return x == NIL ? n : -1;
}

// Element i (0-based) of the list x.
LispValue nth_element(LispValue x, int i) {
  while (i-- > 0) x = cdr_of(x);
  return car_of(x);
}

bool is_relation_identifier(LispValue r) {
  return r == id::EQC || r == id::NEC || r == id::LTC || r == id::LEC || r == id::GTC || r == id::GEC;
}

// Whether x is a prefix form the parser can build.
bool well_formed(LispValue x, int depth = 0) {
  if (depth > 20000) return false;
  if (is_integer(x)) return true;
  if (is_identifier(x)) return x != NIL && identifier_number(x) < 256;
  if (!is_pair(x)) return false;
  LispValue head = car_of(x);
  LispValue args = cdr_of(x);
  int count = list_length(args);
  auto arguments_well_formed = [&](int from) {
    for (int i = from; i < count; ++i) {
      if (!well_formed(nth_element(args, i), depth + 1)) return false;
    }
    return true;
  };
  switch (head) {
    case id::SUM:
    case id::DIF:
    case id::PROD:
    case id::QUOT:
    case id::PWR:
      return count == 2 && arguments_well_formed(0);
    case id::NEG:
    case id::FIXED_POINT:
    case id::BACK:
    case id::CYAN:
    case id::MAGENTA:
    case id::WHITE:
      return count == 1 && arguments_well_formed(0);
    case id::SENTENCE:
      return count == 3 && is_relation_identifier(car_of(args)) && arguments_well_formed(1);
    case id::FUNC: {
      // (FUNC (QUOTE (name arg ...)))
      if (count != 1) return false;
      LispValue quote = car_of(args);
      if (list_length(quote) != 2 || car_of(quote) != id::QUOTE) return false;
      LispValue application = nth_element(quote, 1);
      if (list_length(application) < 2 || !is_identifier(car_of(application))) return false;
      for (LispValue rest = cdr_of(application); rest != NIL; rest = cdr_of(rest)) {
        if (!well_formed(car_of(rest), depth + 1)) return false;
      }
      return true;
    }
    default:
      return false;
  }
}

class ParserFuzz : public ParserTest {
 protected:
  void SetUp() override {
    ParserTest::SetUp();
    init_machine_stack();
  }
  void TearDown() override {
    init_machine_stack();
    ParserTest::TearDown();
  }

  // Parses `text` as (CATCH (QUOTE SKIP) (QUOTE (EPARSE text))) would: EPARSE
  // catches the syntax errors and, in the calculator, the restart; the
  // SKIP frame takes the restart outside it. After a restart the machine is
  // laid out afresh, as a store that filled up leaves it unusable.
  Outcome run(const std::string& text, bool in_calculator) {
    // Failure messages name the text by its start.
    const std::string shown = text.size() > 60 ? text.substr(0, 60) + "..." : text;
    InCalculator = in_calculator;
    ReportedNumbers.clear();
    int depth = StackTop;
    LPUSH(id::SKIP);
    LPUSH(id::EPARSE);
    push_text(text);
    LIST2();
    CATCH();
    LispValue result = element(0);
    EXPECT_EQ(StackTop, depth + 1) << "text: " << shown;
    StackTop = depth;

    bool restarted = false;
    for (int n : ReportedNumbers) {
      if (RestartMessages.count(n)) {
        restarted = true;
        last_restart_message = n;
      } else {
        EXPECT_EQ(n, 127) << "text: " << shown;
      }
    }
    if (restarted) {
      // The calculator's restart is a throw to the innermost frame; outside
      // it goes to SKIP as a request to go back.
      EXPECT_EQ(result, in_calculator ? NIL : id::BACK_CNT) << "text: " << shown;
      InCalculator = false;
      lisp_initialise();
      bind_parser_natives();
      return Outcome::Restarted;
    }
    if (result == NIL) {
      EXPECT_EQ(ReportedNumbers.size() + ReportedTexts.size() > 0, in_calculator) << "text: " << shown;
      ReportedTexts.clear();
      return Outcome::SyntaxError;
    }
    EXPECT_TRUE(well_formed(result)) << "text: " << shown << " gave " << show(result).substr(0, 200);
    EXPECT_TRUE(ReportedTexts.empty()) << "text: " << shown;
    ReportedTexts.clear();
    return Outcome::Parsed;
  }

  // The message of the last restart a run ended in.
  int last_restart_message = 0;
};

// Random bytes 1..255 of random lengths.
TEST_F(ParserFuzz, RandomBytes) {
  std::mt19937 random(20240611);
  std::uniform_int_distribution<int> byte(1, 255);
  std::uniform_int_distribution<int> length(0, 40);
  for (int i = 0; i < 6000; ++i) {
    std::string text;
    for (int n = length(random); n > 0; --n) text += static_cast<char>(byte(random));
    run(text, i % 2 == 0);
  }
}

// Random mixes of the pieces of expressions, so that most texts get deep
// into the grammar and many of them parse.
TEST_F(ParserFuzz, RandomExpressionPieces) {
  const std::vector<std::string> pieces = {
      "0",  "1",  "2",  "9",    "12",  ".",    "E",    "E-",   "E+",   "e",   "x",   "y",   "i",   "a",
      "f",  "X",  "+",  "-",    "*",   "/",    "^",    "&",    "!",    "=",   "<",   ">",   "<=",  ">=",
      "<>", "_",  "{",  "}",    "(",   ")",    "(",    ")",    "|",    "|",   ",",   " ",   " ",   "#",
      "sin", "cos", "log", "ln", "sqrt", "min(", "max(", "cyan(", "abs", "arctan", "sign", "^2", "1.5",
      "\x10", "\x12", "\x18", "\x1b", "\x1d", "\x1f", "\xe9", "?",
  };
  std::mt19937 random(777);
  std::uniform_int_distribution<std::size_t> piece(0, pieces.size() - 1);
  std::uniform_int_distribution<int> length(0, 25);
  int parsed_count = 0;
  for (int i = 0; i < 15000; ++i) {
    std::string text;
    for (int n = length(random); n > 0; --n) text += pieces[piece(random)];
    ParamMode = i % 3 == 0;
    if (i % 500 == 0) arity_of(id::ch('f')) = static_cast<std::uint8_t>((i / 500) % 2);
    if (run(text, i % 2 == 1) == Outcome::Parsed) ++parsed_count;
  }
  // The mixes must exercise the successful paths too, not only errors.
  EXPECT_GT(parsed_count, 200);
}

// Random texts that the grammar accepts, so every one must parse: sums,
// products written both ways, signs, powers, roots, bars, functions,
// logarithms to a base, relations and numbers of every shape.
class ValidExpressions {
 public:
  explicit ValidExpressions(unsigned seed) : random_(seed) {}

  std::string expression() {
    std::string text = sum(0, false);
    if (pick(4) == 0) text += relations_[pick(relations_.size())] + sum(0, false);
    return text;
  }

 private:
  std::size_t pick(std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random_); }

  std::string sum(int depth, bool in_bars) {
    std::string text = term(depth, in_bars);
    for (std::size_t n = pick(3); n > 0; --n) text += (pick(2) ? "+" : "-") + term(depth, in_bars);
    return text;
  }

  std::string term(int depth, bool in_bars) {
    std::string text = signed_factor(depth, in_bars);
    for (std::size_t n = pick(3); n > 0; --n) {
      switch (pick(3)) {
        case 0: text += "*" + signed_factor(depth, in_bars); break;
        case 1: text += "/" + signed_factor(depth, in_bars); break;
        // A blank keeps neighbouring letters and digits apart.
        default: text += " " + power_factor(depth, in_bars, true); break;
      }
    }
    return text;
  }

  std::string signed_factor(int depth, bool in_bars) {
    std::string signs;
    for (std::size_t n = pick(4) == 0 ? pick(3) : 0; n > 0; --n) signs += pick(2) ? "-" : "+";
    return signs + power_factor(depth, in_bars, false);
  }

  // In an implicit product inside bars, a factor may not begin with a bar.
  std::string power_factor(int depth, bool in_bars, bool implicit) {
    if (pick(10) == 0) return "&" + signed_factor(depth + 1, in_bars);
    std::string text = primary(depth, in_bars, implicit);
    if (pick(5) == 0) text += "^" + signed_factor(depth + 1, in_bars);
    return text;
  }

  std::string primary(int depth, bool in_bars, bool implicit) {
    std::size_t kind = depth >= 3 ? pick(2) : pick(10);
    switch (kind) {
      case 0: return number();
      case 1: return std::string(1, "xyzabn#"[pick(7)]);
      case 2: return "(" + sum(depth + 1, in_bars) + ")";
      case 3:
        if (in_bars && implicit) return "(" + sum(depth + 1, in_bars) + ")";
        return "|" + sum(depth + 1, true) + "|";
      case 4: return functions_[pick(functions_.size())] + "(" + sum(depth + 1, in_bars) + ")";
      case 5: return "log" + number() + "(" + sum(depth + 1, in_bars) + ")";
      case 6: return (pick(2) ? "min(" : "max(") + sum(depth + 1, in_bars) + "," + sum(depth + 1, in_bars) + ")";
      case 7: return "sin^" + number() + "(" + sum(depth + 1, in_bars) + ")";
      case 8: return (pick(2) ? "cyan(" : "sqrt(") + sum(depth + 1, in_bars) + ")";
      default: return number();
    }
  }

  std::string number() {
    static const std::vector<std::string> numbers = {"0", "7", "12", "4096", "3.14", ".5", "2.", "2E3",
                                                     "1.5E-2", "1E+2", "123456789012345678901234567890"};
    return numbers[pick(numbers.size())];
  }

  std::mt19937 random_;
  const std::vector<std::string> relations_ = {"=", "<", ">", "<=", ">=", "<>", "_", "{", "}"};
  const std::vector<std::string> functions_ = {"sin", "COS", "tan", "arcsin", "ln", "log", "abs", "sign", "exp"};
};

TEST_F(ParserFuzz, RandomValidExpressions) {
  ValidExpressions generate(99);
  int longest = 0;
  for (int i = 0; i < 1000; ++i) {
    std::string text = generate.expression();
    // A text must fit in the TextArea; the rare giant is drawn again.
    while (text.size() > 3000) text = generate.expression();
    longest = std::max(longest, static_cast<int>(text.size()));
    Outcome outcome = run(text, i % 2 == 0);
    EXPECT_NE(outcome, Outcome::SyntaxError) << "text: " << text;
  }
  EXPECT_GT(longest, 200);
}

// Long texts of numbers: huge integers, long fractions and exponents end in
// an exact form or in the large-number failure's restart, never in a
// crash.
TEST_F(ParserFuzz, LongNumbers) {
  std::mt19937 random(4242);
  std::uniform_int_distribution<int> digit('0', '9');
  for (int digits : {50, 400, 3000}) {
    for (const char* shape : {"D", "D.D", ".D", "1ED", "1.5E-D", "DED"}) {
      std::string text;
      for (const char* s = shape; *s; ++s) {
        if (*s == 'D') {
          for (int n = 0; n < digits; ++n) text += static_cast<char>(digit(random));
        } else {
          text += *s;
        }
      }
      for (bool in_calculator : {false, true}) run(text, in_calculator);
    }
  }
  // An exponent just too large for the digit pool is the restart.
  for (bool in_calculator : {false, true}) {
    last_restart_message = 0;
    EXPECT_EQ(run("1E99999", in_calculator), Outcome::Restarted);
    EXPECT_EQ(last_restart_message, 145);
  }
}

// Deep nestings parse or end in the restart (the ValueStack overflows when
// every level keeps a value on it); moderate ones parse.
TEST_F(ParserFuzz, DeepNesting) {
  struct Nesting {
    std::string open, middle, close;
  };
  const std::vector<Nesting> nestings = {
      {"(", "x", ")"}, {"-", "x", ""}, {"x^", "x", ""}, {"|", "x", "|"}, {"&", "x", ""},
      {"sin(", "x", ")"}, {"log2(", "x", ")"}, {"+", "1", ""}, {"x+(", "x", ")"},
  };
  for (const Nesting& n : nestings) {
    // The deep texts stay within what the TextArea holds.
    const int deepest = static_cast<int>(6000 / (n.open.size() + n.close.size()));
    for (int depth : {50, deepest}) {
      std::string text;
      for (int i = 0; i < depth; ++i) text += n.open;
      text += n.middle;
      for (int i = 0; i < depth; ++i) text += n.close;
      for (bool in_calculator : {false, true}) {
        Outcome outcome = run(text, in_calculator);
        if (depth == 50) {
          EXPECT_EQ(outcome, Outcome::Parsed) << n.open << " x" << depth;
        } else {
          EXPECT_NE(outcome, Outcome::SyntaxError) << n.open << " x" << depth;
        }
      }
    }
  }
}

// With the machine stack's floor moved up close to the test, a deep nesting
// runs into it: the exhaustion recovery reports 209 and restarts, in and
// out of the calculator.
TEST_F(ParserFuzz, MachineStackExhaustionEndsInRestart) {
#if defined(VELMAR_SANITIZED)
  constexpr std::uintptr_t RoomForTheRestart = 256 * 1024;
#else
  constexpr std::uintptr_t RoomForTheRestart = 64 * 1024;
#endif
  const std::string text = std::string(3000, '(') + "x" + std::string(3000, ')');
  for (bool in_calculator : {false, true}) {
    auto here = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
    MachineStackFloor = here - RoomForTheRestart - 48 * 1024;
    last_restart_message = 0;
    EXPECT_EQ(run(text, in_calculator), Outcome::Restarted);
    EXPECT_EQ(last_restart_message, 209);
    init_machine_stack();
  }
  EXPECT_EQ(run(text, false), Outcome::Parsed);
}

}  // namespace
