// The running web server against bad input over the loopback address: a
// table of malformed and refused requests, each answered with its status
// and a line on standard error; broken event streams; then random and
// oversized requests, bounded in count and time. The program lives through
// all of it and ends normally when its own page types EXIT and Yes.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <ostream>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "platform/web_key_events.h"
#include "web_test_server.h"

namespace {

// An event stream held open on a socket of its own.
class EventStream {
 public:
  ~EventStream() { abort(); }

  bool open(int port, const std::string& cookies) {
    fd_ = connect_loopback(port);
    if (fd_ < 0) return false;
    const std::string request = "GET /events HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) +
                                "\r\nCookie: " + cookies + "\r\nAccept: text/event-stream\r\n\r\n";
    return send(fd_, request.data(), request.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(request.size());
  }

  // Reads until `wanted` has arrived or `timeout_ms` passed.
  bool read_until(const std::string& wanted, int timeout_ms = 10000) { return read_until_after(wanted, 0, timeout_ms); }

  // Reads until `wanted` has arrived at or after `from`.
  bool read_until_after(const std::string& wanted, std::size_t from, int timeout_ms) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    char buffer[65536];
    while (received_.find(wanted, from) == std::string::npos) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
      if (left.count() <= 0) return false;
      pollfd waiting{fd_, POLLIN, 0};
      if (poll(&waiting, 1, static_cast<int>(left.count())) <= 0) return false;
      const ssize_t got = recv(fd_, buffer, sizeof buffer, 0);
      if (got <= 0) return false;
      received_.append(buffer, static_cast<std::size_t>(got));
    }
    return true;
  }

  // The first frame event's text once it has come whole ("" when it does not).
  std::string first_frame(int timeout_ms = 10000) {
    if (!read_until("event: frame", timeout_ms)) return {};
    const std::size_t start = received_.find("event: frame");
    if (!read_until_after("\n\n", start, timeout_ms)) return {};
    return received_.substr(start, received_.find("\n\n", start) - start);
  }

  // The last frame event's text once no further frame has come for
  // `quiet_ms`: the screen as it stands while the program waits for a key
  // ("" when no frame comes at all). A stream opened while the program is
  // still drawing its first screen sees that screen change meanwhile.
  std::string settled_frame(int quiet_ms = 1000, int timeout_ms = 30000) {
    if (first_frame(timeout_ms).empty()) return {};
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    std::size_t last = received_.rfind("event: frame");
    while (std::chrono::steady_clock::now() < until &&
           read_until_after("event: frame", last + 1, quiet_ms)) {
      last = received_.find("event: frame", last + 1);
      if (!read_until_after("\n\n", last, timeout_ms)) return {};
    }
    return received_.substr(last, received_.find("\n\n", last) - last);
  }

  // The number of the stream, from its hello event.
  std::string number() const {
    std::smatch match;
    static const std::regex Hello("event: hello\ndata: ([0-9]+)\n");
    return std::regex_search(received_, match, Hello) ? match[1].str() : std::string();
  }

  // Drops the connection at once (a reset, as a network that fails).
  void abort() {
    if (fd_ < 0) return;
    linger reset{1, 0};
    setsockopt(fd_, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
    close(fd_);
    fd_ = -1;
  }

  const std::string& received() const { return received_; }

 private:
  int fd_ = -1;
  std::string received_;
};

struct BadRequest {
  std::string name;
  // Builds the bytes from the port and the key.
  std::string (*bytes)(int port, const std::string& key);
  int status;
};

std::string with_key(const std::string& path, const std::string& key) {
  return path + (path.find('?') == std::string::npos ? "?key=" : "&key=") + key;
}

const BadRequest BadRequests[] = {
    {"no key", [](int port, const std::string&) { return http_request("GET", "/", port); }, 403},
    {"wrong key",
     [](int port, const std::string&) { return http_request("GET", "/?key=ffffffffffffffffffffffffffffffff", port); }, 403},
    {"rebound host",
     [](int port, const std::string& key) {
       return "GET /?key=" + key + " HTTP/1.1\r\nHost: rebound.example:" + std::to_string(port) +
              "\r\nConnection: close\r\n\r\n";
     },
     403},
    {"no host", [](int, const std::string& key) { return "GET /?key=" + key + " HTTP/1.1\r\nConnection: close\r\n\r\n"; }, 400},
    {"two hosts",
     [](int port, const std::string& key) {
       return http_request("GET", with_key("/velmar.css", key), port, "Host: 127.0.0.1:" + std::to_string(port) + "\r\n");
     },
     400},
    {"other site",
     [](int port, const std::string& key) {
       return http_request("POST", with_key("/key?stream=1", key), port, "Origin: http://evil.example\r\n", "KeyA - 97");
     },
     403},
    {"no such page", [](int port, const std::string& key) { return http_request("GET", with_key("/etc/passwd", key), port); }, 404},
    {"wrong method", [](int port, const std::string& key) { return http_request("PUT", with_key("/", key), port, "", "x"); }, 405},
    {"unknown key name",
     [](int port, const std::string& key) { return http_request("POST", with_key("/key?stream=1", key), port, "", "Shift - -"); },
     400},
    {"body past the bound",
     [](int port, const std::string& key) {
       return http_request("POST", with_key("/key?stream=1", key), port, "", std::string(WebRequestBodyLimit + 1, 'a'));
     },
     413},
    {"body without its length",
     [](int port, const std::string& key) {
       return "POST " + with_key("/key?stream=1", key) + " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) +
              "\r\nConnection: close\r\n\r\nKeyA - 97";
     },
     411},
    {"body in chunks",
     [](int port, const std::string& key) {
       std::string chunks;
       for (int i = 0; i < 8; ++i) chunks += "400\r\n" + std::string(0x400, 'a') + "\r\n";
       return "POST " + with_key("/key?stream=1", key) + " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) +
              "\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n\r\n" + chunks + "0\r\n\r\n";
     },
     400},
    {"address past the bound",
     [](int port, const std::string& key) { return http_request("GET", with_key("/" + std::string(9000, 'a'), key), port); },
     414},
    {"header past the bound",
     [](int port, const std::string& key) {
       return http_request("GET", with_key("/velmar.css", key), port, "X-Long: " + std::string(9000, 'a') + "\r\n");
     },
     400},
    {"malformed request line", [](int, const std::string&) { return std::string("GARBAGE\r\n\r\n"); }, 400},
    // A TLS greeting, as a browser told https:// sends.
    {"binary noise", [](int, const std::string&) { return std::string("\x16\x03\x01\x00\xa5\x01\x00\x00\xa1\r\n\r\n", 13); }, 400},
};

class WebServerInput : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(run_.start()) << run_.standard_error();
    // The person's own page: its session and its event stream stay open
    // through everything, so that no request of the test takes them over.
    const HttpReply page = http_send(run_.port(), http_request("GET", "/?key=" + run_.key(), run_.port()));
    ASSERT_EQ(page.status, 200) << page.text;
    cookies_ = "velmar_key_" + std::to_string(run_.port()) + "=" + run_.key() + "; " + session_cookie_in(page.text);
  }

  // Posts key events from the page of `stream`.
  void type(EventStream& stream, const std::string& events) {
    const HttpReply typed = http_send(run_.port(), http_request("POST", "/key?stream=" + stream.number(), run_.port(),
                                                                "Cookie: " + cookies_ + "\r\n", events));
    EXPECT_EQ(typed.status, 204) << typed.text;
  }

  // Types EXIT and, once the question shows, Yes (the question throws away
  // keys typed ahead of it): the program ends with 255 and the page hears it.
  void end_through_the_page() {
    EventStream stream;
    ASSERT_TRUE(stream.open(run_.port(), cookies_));
    ASSERT_FALSE(stream.settled_frame().empty()) << stream.received();
    const std::size_t shown = stream.received().size();
    type(stream, "Escape - -");
    ASSERT_TRUE(stream.read_until_after("event: frame", shown, 10000)) << "the question shows";
    type(stream, "KeyY s 89");
    EXPECT_EQ(run_.wait_for_exit(20000), 255) << run_.standard_error();
    EXPECT_TRUE(stream.read_until("event: end\ndata: 255\n")) << "the page hears the end";
  }

  WebRun run_;
  std::string cookies_;
};

TEST_F(WebServerInput, EachBadRequestGetsItsStatusAndALineOnStandardError) {
  EventStream page;
  ASSERT_TRUE(page.open(run_.port(), cookies_));
  ASSERT_TRUE(page.read_until("event: frame"));
  for (const BadRequest& bad : BadRequests) {
    const std::size_t said_before = run_.standard_error().size();
    const HttpReply reply = http_send(run_.port(), bad.bytes(run_.port(), run_.key()));
    EXPECT_EQ(reply.status, bad.status) << bad.name << ":\n" << reply.text.substr(0, 300);
    const std::string line = "velmar: web: " + std::to_string(bad.status) + " ";
    const std::string said = run_.standard_error_with(said_before, line);
    EXPECT_NE(said.find(line), std::string::npos) << bad.name << ": " << said;
    EXPECT_EQ(said.find(run_.key()), std::string::npos) << "the key is never written out: " << said;
  }
  page.abort();
  end_through_the_page();
}

TEST_F(WebServerInput, APageWhoseStreamBreaksGetsTheCurrentScreenWhenItComesBack) {
  std::string first_frame;
  for (int attempt = 0; attempt < 4; ++attempt) {
    EventStream stream;
    ASSERT_TRUE(stream.open(run_.port(), cookies_));
    // The first stream waits for the program's first screen to be drawn
    // whole; nothing changes it afterwards, since no key is typed.
    const std::string shown = attempt == 0 ? stream.settled_frame() : stream.first_frame();
    ASSERT_EQ(shown.rfind("event: frame\ndata: g ", 0), 0u) << attempt << ": " << stream.received().substr(0, 300);
    if (attempt == 0) first_frame = shown;
    EXPECT_EQ(shown, first_frame) << "each new stream starts with the screen as it is";
    stream.abort();  // mid-stream, as a dropped network
  }
  end_through_the_page();
}

// Random requests: methods, paths, headers and bodies drawn from pieces of
// good and bad requests, sizes up to past every bound. Their heads hold
// printable noise only, so that each stays one request; a request that
// is cut off anywhere, or promises more body than it sends, is `cut`.
std::string random_request(std::mt19937& random, int port, const std::string& key, const std::string& key_cookie,
                           bool& cut) {
  auto pick = [&random](std::size_t n) { return static_cast<std::size_t>(random() % n); };
  auto noise = [&](std::size_t length, bool printable) {
    std::string text(length, ' ');
    for (char& c : text) c = static_cast<char>(printable ? 0x21 + random() % 94 : random() % 256);
    return text;
  };
  static const char* Methods[] = {"GET", "POST", "HEAD", "PUT", "OPTIONS", "DELETE", "PATCH", "get", "", "G\x01T"};
  static const char* Paths[] = {"/", "/events", "/key", "/velmar.js", "/velmar.css", "/printer", "/favicon.ico",
                                "//", "/%00", "/..", "*", "http://127.0.0.1/", "/key?stream=0", "/key?stream=99999999999999999999"};
  static const char* Lines[] = {"KeyA - 97", "Backspace - -", "Digit1 - 49", "KeyB s 66", "- - 43", "KeyA", "Key - -",
                                "KeyA - 300", "KeyA xyz 97", "", "\n\n", "KeyA - 97\r"};
  std::string target = Paths[pick(std::size(Paths))];
  switch (pick(4)) {
    case 0: target += (target.find('?') == std::string::npos ? "?key=" : "&key=") + key; break;
    case 1: target += "?" + noise(pick(64), true); break;
    case 2: target += std::string(pick(12000), 'a'); break;
    default: break;
  }
  std::string headers;
  switch (pick(5)) {
    case 0: headers += "Cookie: " + key_cookie + "\r\n"; break;
    case 1: headers += "Origin: " + std::string(pick(2) ? "http://evil.example" : "http://127.0.0.1:" + std::to_string(port)) + "\r\n"; break;
    case 2: headers += "X-" + noise(1 + pick(40), true) + ": " + noise(pick(200), true) + "\r\n"; break;
    case 3: headers += "X-Big: " + std::string(pick(12000), 'b') + "\r\n"; break;
    default: break;
  }
  std::string body;
  switch (pick(4)) {
    case 0:
      for (std::size_t i = pick(80); i > 0; --i) body += std::string(Lines[pick(std::size(Lines))]) + "\n";
      break;
    case 1: body = noise(pick(4096), false); break;
    default: break;
  }
  std::string method = Methods[pick(std::size(Methods))];
  // Each request on a connection of its own, closed once it is answered.
  std::string request = method + " " + target + " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) +
                        "\r\nConnection: close\r\n" + headers;
  cut = false;
  switch (pick(8)) {
    case 0:
    case 1:
    case 2:
    case 3: request += "Content-Length: " + std::to_string(body.size()) + "\r\n"; break;
    case 4: request += "Content-Length: " + std::to_string(body.size() + 1 + random() % 100000) + "\r\n"; cut = true; break;
    case 5: request += "Transfer-Encoding: chunked\r\n"; body = std::to_string(pick(5000)) + "\r\n" + body; break;
    default: break;
  }
  request += "\r\n" + body;
  if (pick(6) == 0) {
    request.resize(pick(request.size() + 1));
    cut = true;
  }
  return request;
}

TEST_F(WebServerInput, RandomAndOversizedRequestsGetAStatusOrAClosedConnectionNeverACrash) {
  EventStream page;
  ASSERT_TRUE(page.open(run_.port(), cookies_));
  ASSERT_TRUE(page.read_until("event: frame"));
  std::mt19937 random(20240521);
  constexpr int MostRequests = 400;
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(4);
  int sent = 0, refused = 0;
  for (; sent < MostRequests && std::chrono::steady_clock::now() < until; ++sent) {
    // The key's cookie without the session: a random request never drives the page.
    bool cut = false;
    const std::string request =
        random_request(random, run_.port(), run_.key(), "velmar_key_" + std::to_string(run_.port()) + "=" + run_.key(), cut);
    // A request cut short is dropped soon: the server then sees the
    // connection go (it would wait its read time-out otherwise).
    const HttpReply reply = http_send(run_.port(), request, cut ? 50 : 8000);
    if (!cut) {
      EXPECT_TRUE((reply.status >= 200 && reply.status < 300) || (reply.status >= 400 && reply.status < 500))
          << reply.status << " for:\n" << request.substr(0, 300);
    }
    if (reply.status >= 400) ++refused;
    ASSERT_EQ(run_.wait_for_exit(0), -1) << "the program still runs after:\n" << request.substr(0, 300);
  }
  // Still serving, as before.
  EXPECT_EQ(http_send(run_.port(), http_request("GET", "/velmar.css?key=" + run_.key(), run_.port())).status, 200);
  page.abort();
  end_through_the_page();
  const std::string said = run_.standard_error();
  EXPECT_EQ(said.find("Sanitizer"), std::string::npos) << said.substr(0, 2000);
  int lines = 0;
  for (std::size_t at = said.find("velmar: web: 4"); at != std::string::npos; at = said.find("velmar: web: 4", at + 1)) ++lines;
  EXPECT_GE(lines, refused) << "each refusal is a line on standard error";
  EXPECT_EQ(said.find(run_.key()), std::string::npos) << "the key is never written out";
}

}  // namespace
