// The stores: initial identifiers, interning, integers and their
// normalisation, floating numbers, texts and every exhaustion failure.
#include <cmath>
#include <cstring>
#include <string>

#include "lisp/builtins.h"
#include "lisp/identifiers.h"
#include "lisp/machine_flags.h"
#include "lisp/value_stack.h"
#include "lisp_fixture.h"

namespace {

using Stores = LispTest;

TEST_F(Stores, EncodingsOfSmallIntegers) {
  const std::pair<int, LispValue> cases[] = {
      {0, 0x3000}, {1, 0x3001}, {2, 0x3002}, {10, 0x300A}, {-1, 0x2FFF}, {4095, 0x3FFF}, {-4095, 0x2001},
  };
  for (auto [n, word] : cases) {
    EXPECT_EQ(make_integer(n), word) << n;
    EXPECT_EQ(small_int_value(word), n);
  }
}

TEST_F(Stores, InitialIdentifiers) {
  const std::pair<int, const char*> cases[] = {
      {0, "NIL"},        {1, "\x01"},        {65, "A"},          {84, "T"},       {255, "\xff"},
      {256, "AND"},      {288, "EOFL"},      {311, "LIST"},      {340, "QUIT"},   {341, "QUOTE"},
      {361, "SETQ"},     {369, "TRACE"},     {371, "YES"},       {484, "BACK_CNT"}, {526, "PARSE_EXPR_LIST"},
      {627, "HISTORY"},  {636, "HISTORY9"},  {676, "SKIP"},      {741, "VERTICAL_LABEL"},
  };
  for (auto [number, name] : cases) {
    EXPECT_STREQ(identifier_name(identifier_value(number)), name) << number;
    EXPECT_EQ(lookup_identifier(name), number) << name;
  }
  EXPECT_EQ(Identifiers.count, 742);
  EXPECT_EQ(NamePool.used, 3741);
  for (int n = 0; n < 742; ++n) {
    LispValue expected = n == id::TRACE ? NIL : identifier_value(n);
    ASSERT_EQ(Identifiers.value[n], expected) << n;
    ASSERT_EQ(Identifiers.plist[n], NIL) << n;
  }
  EXPECT_EQ(lookup_identifier("NO_SUCH_NAME"), -1);
}

TEST_F(Stores, InternFindsOrCreates) {
  EXPECT_EQ(intern_name("NIL"), id::NIL);
  EXPECT_EQ(intern_name("A"), id::ch('A'));
  LispValue fresh = intern_name("FRESH");
  EXPECT_EQ(fresh, 742);
  EXPECT_EQ(value_cell(fresh), fresh);
  EXPECT_EQ(plist_of(fresh), NIL);
  EXPECT_EQ(function_cell(fresh), nullptr);
  EXPECT_EQ(intern_name("FRESH"), fresh);
  // Names are case-sensitive.
  EXPECT_NE(intern_name("fresh"), fresh);
}

TEST_F(Stores, InternCandidateAtThePoolEnd) {
  // The reader's way: the candidate is written at the free end first and is
  // left as scratch when it names an existing identifier.
  int position = NamePool.used;
  std::strcpy(&NamePool.bytes[position], "QUOTE");
  EXPECT_EQ(intern(position), id::QUOTE);
  EXPECT_EQ(NamePool.used, position);
  std::strcpy(&NamePool.bytes[position], "NEWONE");
  EXPECT_EQ(intern(position), 742);
  EXPECT_EQ(NamePool.used, position + 7);
}

TEST_F(Stores, IdentifierTableFails) {
  int made = 0;
  EXPECT_TRUE(ends_in_restart([&] {
    for (;;) {
      intern_name(("I" + std::to_string(made)).c_str());
      ++made;
    }
  }));
  // The name pool (259 free bytes) runs out long before 1024 identifiers.
  EXPECT_LT(Identifiers.count, IdentifierCapacity);
  EXPECT_LT(NamePool.used, NamePoolSize + 1);
  EXPECT_TRUE(ReportedErrors.empty());
}

TEST_F(Stores, NamePoolNeverOverflows) {
  // A name longer than the free part of the pool fails before it is written.
  std::string huge(NamePoolSize, 'Q');
  int used = NamePool.used;
  EXPECT_TRUE(ends_in_restart([&] { intern_name(huge.c_str()); }));
  EXPECT_EQ(NamePool.used, used);
  EXPECT_EQ(Identifiers.count, 742);
  // Existing names are still found when the pool is full.
  EXPECT_EQ(intern_name("QUOTE"), id::QUOTE);
}

TEST_F(Stores, NamePoolFailsWhenFull) {
  // Filling the pool exactly to 4000 bytes fails (the used count reached 4000).
  int room = NamePoolSize - NamePool.used;  // 259
  std::string exact(static_cast<std::size_t>(room - 1), 'Z');
  EXPECT_TRUE(ends_in_restart([&] { intern_name(exact.c_str()); }));
  EXPECT_EQ(Identifiers.count, 742);
}

TEST_F(Stores, IdentifierCountLimit) {
  // Short names until 1024 identifiers exist; the name pool is refilled by
  // hand so that only the identifier limit can fail.
  Identifiers.count = IdentifierCapacity - 1;
  EXPECT_EQ(intern_name("LAST"), IdentifierCapacity - 1);
  EXPECT_TRUE(ends_in_restart([&] { intern_name("ONE_TOO_MANY"); }));
  EXPECT_EQ(Identifiers.count, IdentifierCapacity);
}

struct BigCase {
  long value;
  std::vector<std::uint8_t> digits;
  bool negative;
};

TEST_F(Stores, BigIntegers) {
  const BigCase cases[] = {
      {4096, {0x00, 0x10}, false},
      {-4096, {0x00, 0x10}, true},
      {65535, {0xFF, 0xFF}, false},
      {65536, {0x00, 0x00, 0x01}, false},
      {16777216, {0x00, 0x00, 0x00, 0x01}, false},
      {-2147483647, {0xFF, 0xFF, 0xFF, 0x7F}, true},
  };
  for (const BigCase& c : cases) {
    LispValue big = make_integer(c.value);
    ASSERT_TRUE(is_big_int(big)) << c.value;
    const BigDescriptor& d = big_descriptor(big);
    EXPECT_EQ(d.sign, c.negative ? 1 : 0);
    ASSERT_EQ(d.length, c.digits.size());
    for (std::size_t i = 0; i < c.digits.size(); ++i) EXPECT_EQ(big_digits(big)[i], c.digits[i]);
    EXPECT_EQ(big2long(big), c.value);
    EXPECT_EQ(integer_to_double(big), static_cast<double>(c.value));
    EXPECT_EQ(std::string(big_to_decimal(big)), std::to_string(c.value));
  }
}

TEST_F(Stores, MagnitudesNormalise) {
  const std::uint8_t small_two[] = {0xFF, 0x0F, 0x00, 0x00};  // 4095 with high zero bytes
  EXPECT_EQ(make_integer_from_magnitude(small_two, 4, true), small_int(-4095));
  const std::uint8_t zero[] = {0, 0, 0};
  EXPECT_EQ(make_integer_from_magnitude(zero, 3, true), small_int(0));
  const std::uint8_t big[] = {0x00, 0x10, 0x00};
  LispValue v = make_integer_from_magnitude(big, 3, false);
  ASSERT_TRUE(is_big_int(v));
  EXPECT_EQ(big_descriptor(v).length, 2);
}

TEST_F(Stores, MagnitudeLongerThanThePoolFails) {
  std::vector<std::uint8_t> bytes(BigDigitPoolSize + 10, 0x01);
  EXPECT_TRUE(ends_in_restart([&] { make_integer_from_magnitude(bytes.data(), BigDigitPoolSize + 10, false); }));
  EXPECT_EQ(ReportedErrors, std::vector<int>{145});
}

TEST_F(Stores, IntegersFromDoubles) {
  const std::pair<double, const char*> cases[] = {
      {2.9, "2"},
      {-2.9, "-2"},
      {4096.5, "4096"},
      {2147483647.0, "2147483647"},
      {-2147483648.0, "-2147483648"},
      {1e20, "100000000000000000000"},
      {-18446744073709551616.0, "-18446744073709551616"},
  };
  for (auto [d, decimal] : cases) {
    LispValue v = make_integer_from_double(d);
    std::string text = is_small_int(v) ? std::to_string(small_int_value(v)) : big_to_decimal(v);
    EXPECT_EQ(text, decimal) << d;
  }
}

TEST_F(Stores, NonFiniteDoublesAreTheLargeNumberFailure) {
  for (double d : {std::nan(""), HUGE_VAL, -HUGE_VAL}) {
    ReportedErrors.clear();
    EXPECT_TRUE(ends_in_restart([&] { make_integer_from_double(d); }));
    EXPECT_EQ(ReportedErrors, std::vector<int>{144});
  }
}

TEST_F(Stores, Big2LongOfALongNumber) {
  // 2^40 + 5: more than four digit bytes shows message 103 and keeps the
  // low 32 bits of the magnitude, with the sign applied.
  LispValue v = make_integer_from_double(-1099511627781.0);
  EXPECT_EQ(big2long(v), -5);
  EXPECT_EQ(ShownMessages, std::vector<int>{103});
}

TEST_F(Stores, DecimalOfAHugeBigInteger) {
  std::vector<std::uint8_t> nines(200, 0xFF);  // 256^200 - 1
  LispValue v = make_integer_from_magnitude(nines.data(), 200, false);
  std::string decimal = big_to_decimal(v);
  EXPECT_EQ(decimal.size(), 482u);
  EXPECT_EQ(decimal.substr(decimal.size() - 4), "5375");  // 2^1600 - 1 ends in ...5375
}

TEST_F(Stores, BigDescriptorsRunOut) {
  // Every big integer kept reachable: the 513th needs a descriptor that
  // INTGC cannot free.
  for (int i = 0; i < BigDescriptorCount; ++i) LPUSH(make_integer(5000 + i));
  EXPECT_TRUE(ends_in_restart([] { make_integer(99999); }));
  EXPECT_EQ(ReportedErrors, std::vector<int>{144});
}

TEST_F(Stores, BigDigitPoolFailsBeforeDescriptors) {
  // One reachable number fills most of the pool; a number that needs more
  // bytes than remain takes the pool failure (145) although descriptors
  // are free, after a RECLAIM.
  std::vector<std::uint8_t> bytes(2000, 0x11);
  LPUSH(make_integer_from_magnitude(bytes.data(), 2000, false));
  int reclaims = CollectorRunCount.reclaim;
  std::vector<std::uint8_t> more(100, 0x22);
  EXPECT_TRUE(ends_in_restart([&] { make_integer_from_magnitude(more.data(), 100, false); }));
  EXPECT_EQ(ReportedErrors, std::vector<int>{145});
  EXPECT_EQ(CollectorRunCount.reclaim, reclaims + 1);
}

TEST_F(Stores, UnreachableBigIntegersAreCollected) {
  for (int i = 0; i < 3 * BigDescriptorCount; ++i) make_integer(100000 + i);
  LispValue kept = make_integer(123456);
  LPUSH(kept);
  EXPECT_EQ(big2long(element(0)), 123456);
  EXPECT_GT(CollectorRunCount.intgc, 0);
}

TEST_F(Stores, FloatingNumbers) {
  for (int i = 0; i < FloatCellCount; ++i) LPUSH(make_float(i + 0.5));
  // All 32 cells are reachable: the next one is the orderly failure.
  EXPECT_TRUE(ends_in_restart([] { make_float(1.0); }));
  EXPECT_EQ(ReportedErrors, std::vector<int>{144});

  lisp_initialise();
  LispValue kept = make_float(2.5);
  LPUSH(kept);
  for (int i = 0; i < 100; ++i) make_float(i);
  EXPECT_EQ(float_value(element(0)), 2.5);
  EXPECT_EQ(element(0), kept);
}

TEST_F(Stores, TextsAndTheCalculatorReserve) {
  LispValue hello = make_text("hello");
  EXPECT_TRUE(is_text(hello));
  EXPECT_STREQ(text_chars(hello), "hello");
  EXPECT_EQ(TextArea.fill, 6);

  // 8192 - fill = 600 with the calculator running.
  const std::string filler(8192 - 600 - 1 - 6, 'f');
  value_cell(id::ch('F')) = make_text(filler.c_str());
  value_cell(id::ch('H')) = hello;
  ASSERT_EQ(TextAreaSize - TextArea.fill, 600);
  InCalculator = true;
  int compactions = CollectorRunCount.text;
  make_text(std::string(99, 'a').c_str());  // n = 100: fits without compaction
  EXPECT_EQ(CollectorRunCount.text, compactions);

  // The same with the filler unreachable, so that the compaction makes room.
  lisp_initialise();
  make_text(std::string(8192 - 600 - 1, 'f').c_str());
  ASSERT_EQ(TextAreaSize - TextArea.fill, 600);
  compactions = CollectorRunCount.text;
  make_text(std::string(100, 'a').c_str());  // n = 101: compaction first
  EXPECT_EQ(CollectorRunCount.text, compactions + 1);
  InCalculator = false;
}

TEST_F(Stores, TextSpaceRunsOut) {
  value_cell(id::ch('F')) = make_text(std::string(8000, 'f').c_str());
  EXPECT_TRUE(ends_in_restart([] { make_text(std::string(300, 'g').c_str()); }));
  EXPECT_EQ(ReportedErrors, std::vector<int>{177});
}

TEST_F(Stores, TextFromTheTextAreaSurvivesCompaction) {
  // Making a copy of an existing text whose bytes move in the compaction.
  make_text(std::string(4000, 'x').c_str());  // garbage
  value_cell(id::ch('K')) = make_text("keep me");
  make_text(std::string(4180, 'y').c_str());  // garbage: 2 bytes stay free
  ASSERT_EQ(TextAreaSize - TextArea.fill, 2);
  LispValue copy = make_text(text_chars(value_cell(id::ch('K'))));
  EXPECT_STREQ(text_chars(copy), "keep me");
}

}  // namespace
