// The texts of the web front end's events: base64 and the frames, which
// carry exactly the pixel bytes of the two banks (or the 80x25 characters)
// with the colour select and the CRT position.
#include "platform/web_events.h"

#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <string>
#include <vector>

#include "support/test_names.h"

namespace {

struct Base64Case {
  std::string bytes, text;
};

void PrintTo(const Base64Case& c, std::ostream* os) { *os << "bytes " << c.bytes; }

class Base64 : public testing::TestWithParam<Base64Case> {};

TEST_P(Base64, EncodesAsTheStandardAlphabetWithPadding) {
  const Base64Case& c = GetParam();
  std::vector<std::uint8_t> bytes(c.bytes.begin(), c.bytes.end());
  EXPECT_EQ(base64_encode(bytes), c.text);
}

// The test vectors of the base64 standard (RFC 4648), and bytes that use
// the alphabet's last two characters.
INSTANTIATE_TEST_SUITE_P(Vectors, Base64,
                         testing::Values(Base64Case{"", ""}, Base64Case{"f", "Zg=="}, Base64Case{"fo", "Zm8="},
                                         Base64Case{"foo", "Zm9v"}, Base64Case{"foob", "Zm9vYg=="},
                                         Base64Case{"fooba", "Zm9vYmE="}, Base64Case{"foobar", "Zm9vYmFy"},
                                         Base64Case{"\xFB\xFF\xBF", "+/+/"}, Base64Case{std::string("\0\0", 2), "AAA="}),
                         NameFromPrintedCase{});

// Reads base64 back (the test's own decoder, the inverse of the standard).
std::vector<std::uint8_t> decode(const std::string& text) {
  static const std::string Alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::vector<std::uint8_t> bytes;
  unsigned buffer = 0;
  int bits = 0;
  for (char c : text) {
    if (c == '=') break;
    buffer = buffer << 6 | static_cast<unsigned>(Alphabet.find(c));
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      bytes.push_back(static_cast<std::uint8_t>(buffer >> bits));
    }
  }
  return bytes;
}

// The fields of an event's one data line.
std::vector<std::string> data_fields(const std::string& event, const std::string& name) {
  const std::string head = "event: " + name + "\ndata: ";
  EXPECT_EQ(event.substr(0, head.size()), head);
  EXPECT_EQ(event.substr(event.size() - 2), "\n\n");
  const std::string data = event.substr(head.size(), event.size() - head.size() - 2);
  EXPECT_EQ(data.find('\n'), std::string::npos) << "one data line";
  std::vector<std::string> fields;
  for (std::size_t at = 0; at <= data.size();) {
    std::size_t blank = data.find(' ', at);
    if (blank == std::string::npos) blank = data.size();
    fields.push_back(data.substr(at, blank - at));
    at = blank + 1;
  }
  return fields;
}

TEST(WebFrameEvent, CarriesThePixelBytesOfBothBanksWithTheColourSelectAndCrtPosition) {
  std::array<std::uint8_t, CgaMemorySize> memory{};
  for (std::size_t i = 0; i < memory.size(); ++i) memory[i] = static_cast<std::uint8_t>(i * 7 + 3);
  const std::vector<std::string> fields = data_fields(graphics_frame_event(memory.data(), 0x11, 43), "frame");
  ASSERT_EQ(fields.size(), 4u);
  EXPECT_EQ(fields[0], "g");
  EXPECT_EQ(fields[1], "17");
  EXPECT_EQ(fields[2], "43");
  const std::vector<std::uint8_t> pixels = decode(fields[3]);
  ASSERT_EQ(pixels.size(), 16000u);
  // Bank 0 holds the even scan lines from offset 0, bank 1 the odd ones from
  // 0x2000; the 192 bytes after each bank's 8000 are not sent.
  EXPECT_TRUE(std::equal(pixels.begin(), pixels.begin() + 8000, memory.begin()));
  EXPECT_TRUE(std::equal(pixels.begin() + 8000, pixels.end(), memory.begin() + 0x2000));
}

TEST(WebFrameEvent, InTextModeCarriesTheCharactersRowByRow) {
  TextScreenRows text{};
  for (auto& row : text) row.fill(' ');
  text[0][0] = 'V';
  text[24][79] = '\x7F';
  text[12][40] = '\xE3';
  const std::vector<std::string> fields = data_fields(text_frame_event(text, 45), "frame");
  ASSERT_EQ(fields.size(), 3u);
  EXPECT_EQ(fields[0], "t");
  EXPECT_EQ(fields[1], "45");
  const std::vector<std::uint8_t> characters = decode(fields[2]);
  ASSERT_EQ(characters.size(), 2000u);
  EXPECT_EQ(characters[0], 'V');
  EXPECT_EQ(characters[1], ' ');
  EXPECT_EQ(characters[12 * 80 + 40], 0xE3);
  EXPECT_EQ(characters[1999], 0x7F);
}

TEST(WebEvents, SmallEventsCarryTheirNumbers) {
  EXPECT_EQ(data_fields(tone_event(896, 250), "tone"), (std::vector<std::string>{"896", "250"}));
  EXPECT_EQ(data_fields(end_event(255), "end"), std::vector<std::string>{"255"});
  EXPECT_EQ(data_fields(hello_event(42), "hello"), std::vector<std::string>{"42"});
  std::vector<std::uint8_t> glyphs(2560, 0x81);
  const std::vector<std::string> font = data_fields(font_event(glyphs), "font");
  ASSERT_EQ(font.size(), 1u);
  EXPECT_EQ(decode(font[0]), glyphs);
}

}  // namespace
