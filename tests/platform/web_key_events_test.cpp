// Decoding the key events the web page posts: good lines become presses
// with their character, and anything else refuses the whole request.
#include "platform/web_key_events.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "support/test_names.h"

namespace {

// A decoded input, written as a line would have given it.
std::string shown(const WebKeyInput& input) {
  // A key of Other prints as "-", the sign the body format itself uses for no key, so an accepted
  // line can be compared with its own text.
  std::string text = input.press.key == PhysicalKey::Other ? "-" : std::string(physical_key_name(input.press.key));
  text += ' ';
  // The letters come out in the fixed order c, a, s whatever order the line had, which is why
  // "KeyA sac 65" is expected back as "KeyA cas 65".
  std::string modifiers = std::string(input.press.ctrl ? "c" : "") + (input.press.alt ? "a" : "") +
                          (input.press.shift ? "s" : "");
  text += modifiers.empty() ? "-" : modifiers;
  text += ' ';
  // A character of 0 means the press types nothing and prints as "-"; otherwise the decimal code
  // is shown, so 'A' gives "65".
  text += input.character ? std::to_string(input.character) : "-";
  return text;
}

// An empty error marks a body that must be accepted, so a refused case has to name some part of
// its message or it would be taken for a good one.
struct BodyCase {
  std::string body;
  std::vector<std::string> inputs;  // as shown(), when accepted
  std::string error = {};           // a part of the message, when refused
};

void PrintTo(const BodyCase& c, std::ostream* os) { *os << c.body; }

class KeyEventBodies : public testing::TestWithParam<BodyCase> {};

TEST_P(KeyEventBodies, DecodeToTheirPressesOrAreRefusedWhole) {
  const BodyCase& c = GetParam();
  std::vector<WebKeyInput> inputs;
  std::string error;
  const bool accepted = decode_key_events(c.body, inputs, error);
  // Stops the case on a wrong verdict, because the checks below depend on which way the decoding
  // went.
  ASSERT_EQ(accepted, c.error.empty()) << error;
  if (!accepted) {
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
    // Holds even when earlier lines were good: "Enter - -\nKeyQQ - -" fails at its second line and
    // the first press must not remain.
    EXPECT_TRUE(inputs.empty());
    return;
  }
  std::vector<std::string> decoded;
  for (const WebKeyInput& input : inputs) decoded.push_back(shown(input));
  EXPECT_EQ(decoded, c.inputs);
}

// One final newline is optional and adds no event. A character may come without a key ("- - 32")
// and a modifier without a character ("- c -"); 32 and 126 are the lowest and highest codes tried
// here.
INSTANTIATE_TEST_SUITE_P(
    Accepted, KeyEventBodies,
    testing::Values(BodyCase{"Enter - -", {"Enter - -"}}, BodyCase{"Enter - -\n", {"Enter - -"}},
                    BodyCase{"KeyC c -", {"KeyC c -"}}, BodyCase{"KeyA s 65", {"KeyA s 65"}},
                    BodyCase{"KeyA sac 65", {"KeyA cas 65"}}, BodyCase{"- - 32", {"- - 32"}},
                    BodyCase{"- c -", {"- c -"}}, BodyCase{"- - 126", {"- - 126"}},
                    BodyCase{"Digit2 - 50\nDigit2 s 64\nEnter - -", {"Digit2 - 50", "Digit2 s 64", "Enter - -"}},
                    BodyCase{"F10 a -", {"F10 a -"}}, BodyCase{"NumpadDecimal - 46", {"NumpadDecimal - 46"}}),
    NameFromPrintedCase{});

// The codes 31 and 127 lie just outside the accepted range, and "097" shows that a leading zero is
// refused too. An empty line counts as an event, so "Enter - -\n\n" fails at event 2. The explicit
// length 9 keeps the NUL and what follows it in the string; without it the body would end after
// "Enter" and repeat an earlier case.
INSTANTIATE_TEST_SUITE_P(
    Refused, KeyEventBodies,
    testing::Values(BodyCase{"", {}, "no key event"}, BodyCase{"\n", {}, "key event 1: not three fields"},
                    BodyCase{"Enter - -\n\n", {}, "key event 2: not three fields"},
                    BodyCase{"Enter", {}, "not three fields"}, BodyCase{"Enter -", {}, "not three fields"},
                    BodyCase{"Enter - - -", {}, "not three fields"}, BodyCase{"Enter  - -", {}, "not three fields"},
                    BodyCase{"Enter - - ", {}, "not three fields"}, BodyCase{"Enter\t- -", {}, "not three fields"},
                    BodyCase{"Enter - -\r\n", {}, "malformed character"},
                    BodyCase{"Space - 32", {}, "unknown key name"}, BodyCase{"enter - -", {}, "unknown key name"},
                    BodyCase{"Enter - -\nKeyQQ - -", {}, "key event 2: unknown key name"},
                    BodyCase{"Enter x -", {}, "malformed modifiers"}, BodyCase{"Enter cc -", {}, "malformed modifiers"},
                    BodyCase{"Enter C -", {}, "malformed modifiers"}, BodyCase{"Enter c- -", {}, "malformed modifiers"},
                    BodyCase{"KeyA - 31", {}, "malformed character"}, BodyCase{"KeyA - 127", {}, "malformed character"},
                    BodyCase{"KeyA - 097", {}, "malformed character"}, BodyCase{"KeyA - 9a", {}, "malformed character"},
                    BodyCase{"KeyA - 1000", {}, "malformed character"}, BodyCase{"KeyA - +97", {}, "malformed character"},
                    BodyCase{"- - -", {}, "presses no key and types nothing"},
                    BodyCase{"- s -", {}, "presses no key and types nothing"},
                    BodyCase{std::string("Enter\0- -", 9), {}, "not three fields"}),
    NameFromPrintedCase{});

// Fills a request exactly to its bound, then adds one event. Each line is 10 bytes with its
// newline, so the 64 events named in the message take 640 bytes.
TEST(KeyEventBodies, HoldAtMostTheirBoundOfEvents) {
  std::string body;
  for (std::size_t i = 0; i < WebKeyEventsPerRequest; ++i) body += "KeyA - 97\n";
  std::vector<WebKeyInput> inputs;
  std::string error;
  ASSERT_TRUE(decode_key_events(body, inputs, error)) << error;
  EXPECT_EQ(inputs.size(), WebKeyEventsPerRequest);
  EXPECT_LE(body.size(), WebRequestBodyLimit) << "a full request fits the body bound";
  // The body already ends in a newline, so this starts a new event instead of lengthening the last
  // one. The vector still holds the accepted events, so finding it empty afterwards shows that a
  // refusal clears it.
  body += "KeyA - 97";
  EXPECT_FALSE(decode_key_events(body, inputs, error));
  EXPECT_NE(error.find("more than 64 key events"), std::string::npos) << error;
  EXPECT_TRUE(inputs.empty());
}

}  // namespace
