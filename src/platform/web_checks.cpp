// Address parsing, the start-up key and the Host and Origin checks.
#include "platform/web_checks.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/random.h>

#include <array>
#include <cerrno>
#include <cstring>

namespace {

// A numeric address of either family, as the socket layer holds it.
struct NumericAddress {
  int family = 0;  // AF_INET or AF_INET6, 0 when none
  std::array<unsigned char, 16> bytes{};
};

// Reads a numeric address: dotted IPv4, or IPv6 when `bracketed` (the
// brackets already taken off). family 0 when it is neither.
NumericAddress numeric_address(std::string_view text, bool bracketed) {
  NumericAddress address;
  // inet_pton reads a NUL-terminated string; the longest IPv6 text fits.
  if (text.empty() || text.size() >= INET6_ADDRSTRLEN) return address;
  char buffer[INET6_ADDRSTRLEN];
  std::memcpy(buffer, text.data(), text.size());
  buffer[text.size()] = '\0';
  const int family = bracketed ? AF_INET6 : AF_INET;
  if (inet_pton(family, buffer, address.bytes.data()) == 1) address.family = family;
  return address;
}

// Whether two addresses are one (of one family).
bool same_address(const NumericAddress& a, const NumericAddress& b) {
  if (a.family != b.family || a.family == 0) return false;
  const std::size_t size = a.family == AF_INET ? 4 : 16;
  return std::memcmp(a.bytes.data(), b.bytes.data(), size) == 0;
}

// 127.0.0.0/8, ::1 and the IPv4-mapped loopback addresses.
bool is_loopback(const NumericAddress& address) {
  if (address.family == AF_INET) return address.bytes[0] == 127;
  static constexpr unsigned char Loopback6[16] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
  static constexpr unsigned char MappedPrefix[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF};
  return std::memcmp(address.bytes.data(), Loopback6, 16) == 0 ||
         (std::memcmp(address.bytes.data(), MappedPrefix, 12) == 0 && address.bytes[12] == 127);
}

// 0.0.0.0 or ::, every address of the machine.
bool is_wildcard(const NumericAddress& address) {
  const std::size_t size = address.family == AF_INET ? 4 : 16;
  for (std::size_t i = 0; i < size; ++i) {
    if (address.bytes[i] != 0) return false;
  }
  return true;
}

// The address in its canonical numeric form.
std::string address_text(const NumericAddress& address) {
  char buffer[INET6_ADDRSTRLEN];
  if (!inet_ntop(address.family, address.bytes.data(), buffer, sizeof buffer)) return {};
  return buffer;
}

// Reads a decimal port 0..65535 (one to five digits).
bool read_port(std::string_view text, int& port) {
  if (text.empty() || text.size() > 5) return false;
  port = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    port = port * 10 + (c - '0');
  }
  return port <= 65535;
}

// Whether two ASCII texts are equal but for case.
bool equal_ignoring_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

// Splits "HOST:PORT", "[V6]:PORT", "HOST" or "[V6]" into the host (without
// brackets) and the port text; false when brackets are unbalanced or
// something follows them other than a port.
bool split_host_and_port(std::string_view text, std::string_view& host, bool& bracketed, std::string_view& port,
                         bool& has_port) {
  bracketed = !text.empty() && text.front() == '[';
  has_port = false;
  port = {};
  if (bracketed) {
    const std::size_t close = text.find(']');
    if (close == std::string_view::npos) return false;
    host = text.substr(1, close - 1);
    std::string_view rest = text.substr(close + 1);
    if (rest.empty()) return true;
    if (rest.front() != ':') return false;
    port = rest.substr(1);
    has_port = true;
    return true;
  }
  const std::size_t colon = text.rfind(':');
  host = text.substr(0, colon);
  if (colon != std::string_view::npos) {
    port = text.substr(colon + 1);
    has_port = true;
  }
  return host.find(':') == std::string_view::npos;
}

// Trims blanks off both ends.
std::string_view trim_blanks(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// The value of `name` among `separator`-separated "name=value" items.
std::string_view item_value(std::string_view items, char separator, std::string_view name, bool& found) {
  found = false;
  while (!items.empty()) {
    const std::size_t end = items.find(separator);
    std::string_view item = trim_blanks(items.substr(0, end));
    items = end == std::string_view::npos ? std::string_view{} : items.substr(end + 1);
    const std::size_t equals = item.find('=');
    if (item.substr(0, equals) != name) continue;
    found = true;
    return equals == std::string_view::npos ? std::string_view{} : item.substr(equals + 1);
  }
  return {};
}

}  // namespace

bool parse_web_address(std::string_view text, WebAddress& address) {
  std::string_view host, port_text;
  bool bracketed, has_port;
  if (!split_host_and_port(text, host, bracketed, port_text, has_port) || !has_port) return false;
  int port;
  if (!read_port(port_text, port)) return false;
  NumericAddress numeric =
      !bracketed && equal_ignoring_case(host, "localhost") ? numeric_address(DefaultWebHost, false)
                                                           : numeric_address(host, bracketed);
  if (numeric.family == 0) return false;
  address.bind_host = address_text(numeric);
  address.url_host = bracketed ? "[" + address.bind_host + "]" : address.bind_host;
  address.port = port;
  address.loopback = is_loopback(numeric);
  address.wildcard = is_wildcard(numeric);
  return true;
}

bool make_web_token(std::string& token) {
  std::array<unsigned char, WebTokenLength / 2> bytes{};
  std::size_t filled = 0;
  while (filled < bytes.size()) {
    ssize_t got = getrandom(bytes.data() + filled, bytes.size() - filled, 0);
    if (got < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    filled += static_cast<std::size_t>(got);
  }
  static constexpr char Hex[] = "0123456789abcdef";
  token.clear();
  for (unsigned char byte : bytes) {
    token += Hex[byte >> 4];
    token += Hex[byte & 15];
  }
  return true;
}

bool same_secret(std::string_view given, std::string_view secret) {
  // Every byte of the secret is looked at whatever the given text holds.
  unsigned difference = given.size() == secret.size() ? 0u : 1u;
  for (std::size_t i = 0; i < secret.size(); ++i) {
    const unsigned char other = i < given.size() ? static_cast<unsigned char>(given[i]) : 0;
    difference |= static_cast<unsigned char>(secret[i]) ^ other;
  }
  return difference == 0;
}

std::string_view query_parameter(std::string_view query, std::string_view name, bool& found) {
  return item_value(query, '&', name, found);
}

std::string_view cookie_value(std::string_view cookie_header, std::string_view name, bool& found) {
  return item_value(cookie_header, ';', name, found);
}

bool host_allowed(std::string_view host_header, const WebAddress& served, int port) {
  std::string_view host, port_text;
  bool bracketed, has_port;
  if (!split_host_and_port(host_header, host, bracketed, port_text, has_port)) return false;
  int given_port = 80;
  if (has_port && !read_port(port_text, given_port)) return false;
  if (given_port != port) return false;
  // "localhost" is this machine's own name, which no outside DNS answers.
  if (!bracketed && equal_ignoring_case(host, "localhost")) return served.loopback || served.wildcard;
  const NumericAddress numeric = numeric_address(host, bracketed);
  if (numeric.family == 0) return false;
  if (served.wildcard) return true;
  return same_address(numeric, numeric_address(served.bind_host, served.url_host.front() == '['));
}

bool origin_allowed(std::string_view origin, const WebAddress& served, int port) {
  constexpr std::string_view Scheme = "http://";
  if (origin.size() <= Scheme.size() || !equal_ignoring_case(origin.substr(0, Scheme.size()), Scheme)) return false;
  std::string_view rest = origin.substr(Scheme.size());
  if (rest.find_first_of("/?#@") != std::string_view::npos) return false;
  return host_allowed(rest, served, port);
}
