// The checks every request to the web front end passes: the --web address,
// the start-up key and its constant-time comparison, the query and cookie
// texts it travels in, and the Host and Origin headers.
#include "platform/web_checks.h"

#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>

#include "support/test_names.h"

namespace {

// ---- --web=ADDRESS:PORT ------------------------------------------------------------------

struct AddressCase {
  std::string text;
  bool accepted = false;
  // The defaults let a refused case be written as its text and false. The fields from here on are
  // compared only for accepted texts.
  std::string bind_host = {}, url_host = {};
  int port = 0;
  bool loopback = false, wildcard = false;
};

void PrintTo(const AddressCase& c, std::ostream* os) { *os << c.text; }

class WebAddressText : public testing::TestWithParam<AddressCase> {};

TEST_P(WebAddressText, IsReadAsTheAddressItNames) {
  const AddressCase& c = GetParam();
  WebAddress address;
  // A wrong verdict ends the test, since the fields of an address that was not read say nothing.
  // For a text that is rightly refused they are left unchecked.
  ASSERT_EQ(parse_web_address(c.text, address), c.accepted);
  if (!c.accepted) return;
  EXPECT_EQ(address.bind_host, c.bind_host);
  EXPECT_EQ(address.url_host, c.url_host);
  EXPECT_EQ(address.port, c.port);
  EXPECT_EQ(address.loopback, c.loopback);
  EXPECT_EQ(address.wildcard, c.wildcard);
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, WebAddressText,
    testing::Values(AddressCase{"127.0.0.1:8421", true, "127.0.0.1", "127.0.0.1", 8421, true, false},
                    AddressCase{"127.1.2.3:0", true, "127.1.2.3", "127.1.2.3", 0, true, false},
                    AddressCase{"localhost:65535", true, "127.0.0.1", "127.0.0.1", 65535, true, false},
                    AddressCase{"LocalHost:80", true, "127.0.0.1", "127.0.0.1", 80, true, false},
                    AddressCase{"[::1]:8421", true, "::1", "[::1]", 8421, true, false},
                    AddressCase{"[0:0:0:0:0:0:0:1]:1", true, "::1", "[::1]", 1, true, false},
                    AddressCase{"[::ffff:127.0.0.1]:9", true, "::ffff:127.0.0.1", "[::ffff:127.0.0.1]", 9, true, false},
                    AddressCase{"0.0.0.0:8421", true, "0.0.0.0", "0.0.0.0", 8421, false, true},
                    AddressCase{"[::]:8421", true, "::", "[::]", 8421, false, true},
                    AddressCase{"192.168.1.20:8421", true, "192.168.1.20", "192.168.1.20", 8421, false, false},
                    AddressCase{"127.0.0.1", false},
                    AddressCase{"127.0.0.1:", false},
                    AddressCase{":8421", false},
                    AddressCase{"127.0.0.1:65536", false},
                    AddressCase{"127.0.0.1:-1", false},
                    AddressCase{"127.0.0.1:84x1", false},
                    AddressCase{"127.0.0.1:000008421", false},
                    AddressCase{"127.0.0:8421", false},
                    AddressCase{"127.0.0.256:8421", false},
                    AddressCase{"::1:8421", false},
                    AddressCase{"[::1:8421", false},
                    AddressCase{"[::1]8421", false},
                    AddressCase{"[127.0.0.1]:8421", false},
                    AddressCase{"velmar.example:8421", false},
                    AddressCase{"", false}),
    NameFromPrintedCase{});

// ---- the key -----------------------------------------------------------------------------

TEST(WebKey, IsThirtyTwoHexDigitsFreshEachTime) {
  std::set<std::string> seen;
  for (int i = 0; i < 8; ++i) {
    std::string token;
    ASSERT_TRUE(make_web_token(token));
    ASSERT_EQ(token.size(), WebTokenLength);
    // No character may lie outside the lower-case hex digits. Each of the 32 carries 4 bits, which
    // makes up the 128.
    EXPECT_EQ(token.find_first_not_of("0123456789abcdef"), std::string::npos) << token;
    seen.insert(token);
  }
  EXPECT_EQ(seen.size(), 8u) << "128 random bits never repeat";
}

struct SecretCase {
  std::string given, secret;
  bool same;
};

void PrintTo(const SecretCase& c, std::ostream* os) { *os << "given " << c.given << " secret " << c.secret; }

class SecretComparison : public testing::TestWithParam<SecretCase> {};

TEST_P(SecretComparison, IsEqualityOfTheWholeTexts) {
  const SecretCase& c = GetParam();
  // Only the result is checked here; how long the comparison takes is not measured.
  EXPECT_EQ(same_secret(c.given, c.secret), c.same);
}

// The near misses change the first character, the last one, the letter case, or the length by one
// either way, so a comparison that looks at only part of the texts gives a wrong true somewhere.
// The case with the zero byte needs the explicit length 3, as a string built from the bare literal
// would end at the zero and equal the secret.
INSTANTIATE_TEST_SUITE_P(
    Secrets, SecretComparison,
    testing::Values(SecretCase{"0123456789abcdef0123456789abcdef", "0123456789abcdef0123456789abcdef", true},
                    SecretCase{"1123456789abcdef0123456789abcdef", "0123456789abcdef0123456789abcdef", false},
                    SecretCase{"0123456789abcdef0123456789abcdee", "0123456789abcdef0123456789abcdef", false},
                    SecretCase{"0123456789ABCDEF0123456789ABCDEF", "0123456789abcdef0123456789abcdef", false},
                    SecretCase{"0123456789abcdef0123456789abcde", "0123456789abcdef0123456789abcdef", false},
                    SecretCase{"0123456789abcdef0123456789abcdef0", "0123456789abcdef0123456789abcdef", false},
                    // A prefix padded with what the comparison reads past its end.
                    SecretCase{std::string("ab\0", 3), "ab", false},
                    SecretCase{"", "0123456789abcdef0123456789abcdef", false},
                    SecretCase{"", "", true}),
    NameFromPrintedCase{});

// ---- where the key travels -----------------------------------------------------------------

struct ItemCase {
  // value is empty in the cases where nothing is found, so the functions must return an empty text
  // then.
  std::string text, name;
  bool found;
  std::string value;
};

void PrintTo(const ItemCase& c, std::ostream* os) { *os << c.name << " in " << c.text; }

// Queries and cookies share the case type but need a fixture each, since GoogleTest binds a table
// of cases to a fixture.
class QueryParameter : public testing::TestWithParam<ItemCase> {};
class CookieValue : public testing::TestWithParam<ItemCase> {};

TEST_P(QueryParameter, IsTheRawValueOfTheFirstItemOfThatName) {
  const ItemCase& c = GetParam();
  // found starts as the opposite of what is expected, so the function has to set it either way.
  // For keys=abc it starts true and must come back false.
  bool found = !c.found;
  EXPECT_EQ(query_parameter(c.text, c.name, found), c.value);
  EXPECT_EQ(found, c.found);
}

TEST_P(CookieValue, IsTheValueOfTheFirstCookieOfThatName) {
  const ItemCase& c = GetParam();
  bool found = !c.found;
  EXPECT_EQ(cookie_value(c.text, c.name, found), c.value);
  EXPECT_EQ(found, c.found);
}

// key= and a bare key both count as found with an empty value, so only found tells them from an
// absent name. Names must match whole, which rules out keys and akey. Nothing is percent-decoded:
// key%3Dabc has no item called key, and a%62c comes back as written. With two items of one name
// the first wins.
INSTANTIATE_TEST_SUITE_P(Queries, QueryParameter,
                         testing::Values(ItemCase{"key=abc", "key", true, "abc"},
                                         ItemCase{"stream=2&key=abc", "key", true, "abc"},
                                         ItemCase{"key=abc&key=def", "key", true, "abc"},
                                         ItemCase{"key=", "key", true, ""},
                                         ItemCase{"key", "key", true, ""},
                                         ItemCase{"keys=abc", "key", false, ""},
                                         ItemCase{"akey=abc", "key", false, ""},
                                         ItemCase{"key%3Dabc", "key", false, ""},
                                         ItemCase{"key=a%62c", "key", true, "a%62c"},
                                         ItemCase{"", "key", false, ""}),
                         NameFromPrintedCase{});

// The blank after a semicolon is optional. Browsers do not keep cookies apart by port, so one
// whose name ends in 8422 or 84210 may arrive from another server on the same host and must not be
// taken for 8421.
INSTANTIATE_TEST_SUITE_P(Cookies, CookieValue,
                         testing::Values(ItemCase{"velmar_key_8421=abc", "velmar_key_8421", true, "abc"},
                                         ItemCase{"a=1; velmar_key_8421=abc; b=2", "velmar_key_8421", true, "abc"},
                                         ItemCase{"a=1;velmar_key_8421=abc", "velmar_key_8421", true, "abc"},
                                         ItemCase{"velmar_key_8422=abc", "velmar_key_8421", false, ""},
                                         ItemCase{"velmar_key_84210=abc", "velmar_key_8421", false, ""},
                                         ItemCase{"x_velmar_key_8421=abc", "velmar_key_8421", false, ""},
                                         ItemCase{"", "velmar_key_8421", false, ""}),
                         NameFromPrintedCase{});

// ---- Host and Origin ----------------------------------------------------------------------

// The address served in a case, by its --web text.
WebAddress served(const std::string& text) {
  WebAddress address;
  // A bad text in a table is reported, but the test goes on, as a function that returns a value
  // cannot use GoogleTest's ASSERT.
  EXPECT_TRUE(parse_web_address(text, address)) << text;
  return address;
}

struct HeaderCase {
  std::string served;  // the --web value, its port the port served
  std::string header;
  bool allowed;
};

void PrintTo(const HeaderCase& c, std::ostream* os) { *os << c.header << " at " << c.served; }

class HostHeader : public testing::TestWithParam<HeaderCase> {};
class OriginHeader : public testing::TestWithParam<HeaderCase> {};

TEST_P(HostHeader, NamesTheAddressServed) {
  const HeaderCase& c = GetParam();
  const WebAddress address = served(c.served);
  // The port goes in separately from the address, as a socket bound to port 0 gets its real port
  // from the system. The cases here all name a port, so the two agree.
  EXPECT_EQ(host_allowed(c.header, address, address.port), c.allowed);
}

TEST_P(OriginHeader, IsAPageOfTheAddressServed) {
  const HeaderCase& c = GetParam();
  const WebAddress address = served(c.served);
  EXPECT_EQ(origin_allowed(c.header, address, address.port), c.allowed);
}

INSTANTIATE_TEST_SUITE_P(
    Hosts, HostHeader,
    testing::Values(HeaderCase{"127.0.0.1:8421", "127.0.0.1:8421", true},
                    HeaderCase{"127.0.0.1:8421", "localhost:8421", true},
                    HeaderCase{"127.0.0.1:8421", "LOCALHOST:8421", true},
                    HeaderCase{"127.0.0.1:8421", "127.0.0.1:8422", false},
                    HeaderCase{"127.0.0.1:8421", "127.0.0.1", false},
                    HeaderCase{"127.0.0.1:8421", "127.0.0.2:8421", false},
                    // DNS rebinding: a name of the attacker's that now points here.
                    HeaderCase{"127.0.0.1:8421", "rebound.example:8421", false},
                    HeaderCase{"127.0.0.1:8421", "localhost.example:8421", false},
                    HeaderCase{"127.0.0.1:8421", "[::1]:8421", false},
                    HeaderCase{"127.0.0.1:8421", "127.0.0.1:8421:8421", false},
                    HeaderCase{"127.0.0.1:8421", "127.0.0.1:+8421", false},
                    HeaderCase{"127.0.0.1:8421", "", false},
                    HeaderCase{"127.0.0.1:80", "127.0.0.1", true},
                    HeaderCase{"127.0.0.1:80", "127.0.0.1:80", true},
                    HeaderCase{"[::1]:8421", "[::1]:8421", true},
                    HeaderCase{"[::1]:8421", "[0::1]:8421", true},
                    HeaderCase{"[::1]:8421", "localhost:8421", true},
                    HeaderCase{"[::1]:8421", "127.0.0.1:8421", false},
                    HeaderCase{"[::1]:8421", "[::1", false},
                    HeaderCase{"192.168.1.20:8421", "192.168.1.20:8421", true},
                    HeaderCase{"192.168.1.20:8421", "localhost:8421", false},
                    HeaderCase{"192.168.1.20:8421", "velmar.school.example:8421", false},
                    HeaderCase{"0.0.0.0:8421", "10.1.2.3:8421", true},
                    HeaderCase{"0.0.0.0:8421", "[fe80::1]:8421", true},
                    HeaderCase{"0.0.0.0:8421", "localhost:8421", true},
                    HeaderCase{"0.0.0.0:8421", "velmar.school.example:8421", false},
                    HeaderCase{"0.0.0.0:8421", "10.1.2.3:8000", false}),
    NameFromPrintedCase{});

// The scheme must be http in either letter case, and only a host and port may follow: a closing
// slash or a user name is refused. null is what browsers send for an origin they do not disclose,
// so it matches no address. The port may be missing when 80 is served, as with Host.
INSTANTIATE_TEST_SUITE_P(
    Origins, OriginHeader,
    testing::Values(HeaderCase{"127.0.0.1:8421", "http://127.0.0.1:8421", true},
                    HeaderCase{"127.0.0.1:8421", "HTTP://127.0.0.1:8421", true},
                    HeaderCase{"127.0.0.1:8421", "http://localhost:8421", true},
                    HeaderCase{"127.0.0.1:8421", "https://127.0.0.1:8421", false},
                    HeaderCase{"127.0.0.1:8421", "http://127.0.0.1:8000", false},
                    HeaderCase{"127.0.0.1:8421", "http://evil.example", false},
                    HeaderCase{"127.0.0.1:8421", "http://evil.example:8421", false},
                    HeaderCase{"127.0.0.1:8421", "http://127.0.0.1:8421/", false},
                    HeaderCase{"127.0.0.1:8421", "http://user@127.0.0.1:8421", false},
                    HeaderCase{"127.0.0.1:8421", "null", false},
                    HeaderCase{"127.0.0.1:8421", "http://", false},
                    HeaderCase{"127.0.0.1:8421", "", false},
                    HeaderCase{"127.0.0.1:80", "http://127.0.0.1", true},
                    HeaderCase{"[::1]:8421", "http://[::1]:8421", true}),
    NameFromPrintedCase{});

}  // namespace
