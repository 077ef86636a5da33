// The checks every request to the web front end passes: the start-up key
// (a random token compared in constant time), the Host header against the
// address served, so that no other name (DNS rebinding) reaches it, and the
// Origin header, so that no other site's page can drive it. Pure functions
// over the request's texts, shared by the server and its tests.
#pragma once

#include <string>
#include <string_view>

// Where the web front end listens when --web is given without a value.
inline constexpr const char* DefaultWebHost = "127.0.0.1";
inline constexpr int DefaultWebPort = 8421;

// The address the web front end serves.
struct WebAddress {
  // The numeric address to bind to ("127.0.0.1", "::1", "0.0.0.0").
  std::string bind_host;
  // The address as a URL writes it ("127.0.0.1", "[::1]").
  std::string url_host;
  // 0 until bound when a free port is to be picked.
  int port = DefaultWebPort;
  // A loopback address (127.0.0.0/8 or ::1): reachable from this machine only.
  bool loopback = true;
  // 0.0.0.0 or ::, every address of the machine.
  bool wildcard = false;
};

// Reads "ADDRESS:PORT": a numeric IPv4 address, an IPv6 address in
// brackets ("[::1]:8421") or "localhost" (127.0.0.1), and a port 0..65535
// (0: any free one). False when malformed.
bool parse_web_address(std::string_view text, WebAddress& address);

// The length of a token as text: 128 bits as 32 lower-case hex digits.
inline constexpr std::size_t WebTokenLength = 32;

// A fresh 128-bit value from the operating system's random source, as 32
// hex digits; false when the source cannot be read.
bool make_web_token(std::string& token);

// Whether `given` equals `secret`, in a time that depends only on the
// lengths, never on where the two first differ.
bool same_secret(std::string_view given, std::string_view secret);

// The raw value of parameter `name` in a query string ("a=1&key=..."),
// with `found` telling whether it is there. No percent-decoding: a token is
// hex digits and has nothing to decode.
std::string_view query_parameter(std::string_view query, std::string_view name, bool& found);

// The value of cookie `name` in a Cookie header ("a=1; b=2").
std::string_view cookie_value(std::string_view cookie_header, std::string_view name, bool& found);

// Whether a Host header names the address served on `port`: the address
// itself, "localhost" on a loopback or wildcard address, and on a wildcard
// address any numeric address (a DNS name could be made to point anywhere). The port
// must be given, unless it is 80.
bool host_allowed(std::string_view host_header, const WebAddress& served, int port);

// Whether an Origin header is the origin of a page served here:
// "http://" and an allowed host.
bool origin_allowed(std::string_view origin, const WebAddress& served, int port);
