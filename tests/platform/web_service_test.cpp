// What the web front end answers, asked in-process as the server asks it:
// the checks before the body, the routes and their refusals (each a line
// on standard error that never shows the key), the session and its event
// streams, the key events and the printer's file.
#include "platform/web_service.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ostream>
#include <string>
#include <unistd.h>

#include <algorithm>
#include <vector>

#include "platform/web_events.h"
#include "platform/web_exchange.h"
#include "platform/web_key_events.h"
#include "platform_fixture.h"
#include "support/test_names.h"

namespace {

// These three constants have to agree: the cookie's name ends in the port of Host and its value is
// Key. Changing one alone makes the requests below fail admission.
constexpr const char* Key = "00112233445566778899aabbccddeeff";
constexpr const char* Host = "127.0.0.1:8421";
constexpr const char* KeyCookie = "velmar_key_8421=00112233445566778899aabbccddeeff";

// The address is checked with EXPECT because the fatal ASSERT macros cannot be used in a function
// that returns a value.
WebServiceSettings settings_with_printer(const std::string& printer_file) {
  WebServiceSettings settings;
  EXPECT_TRUE(parse_web_address(Host, settings.address));
  settings.token = Key;
  settings.printer_file = printer_file;
  return settings;
}

// Gives each test an open exchange and a service without a printer. Both are reached through free
// functions, so the tests hold no object for them; a test that needs other settings starts the
// service again.
class WebService : public PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    exchange_open();
    web_service_start(settings_with_printer(""));
  }
  void TearDown() override {
    // Closed before the base fixture is torn down, the reverse of the order in SetUp.
    exchange_close();
    PlatformTest::TearDown();
  }
};

// A request from the page itself: the right Host, the key's cookie, and
// for a method with a body its Content-Length.
WebRequest page_request(std::string_view method, std::string_view target, std::string_view cookie = KeyCookie) {
  WebRequest request;
  request.method = method;
  // Counts the Content-Length headers, not the bytes. Methods other than GET and HEAD get one,
  // since admission answers 411 to a POST or DELETE without it.
  request.length_headers = method == "GET" || method == "HEAD" ? 0 : 1;
  request.target = target;
  request.host = Host;
  request.host_headers = 1;
  request.cookie = cookie;
  return request;
}

// Admits and answers a request as the server does; the answer's status.
WebAnswer ask(const WebRequest& request) {
  WebAnswer answer;
  // A refused request never reaches web_answer; the caller gets the refusal that web_admit filled
  // in.
  if (!web_admit(request, answer)) return answer;
  return web_answer(request);
}

// Finds the header with the given name, counting from 0 among those that share it. The count goes
// down only on a matching name, because the && skips the decrement otherwise; which = 1 therefore
// picks the second Set-Cookie. Too few matches give an empty string.
std::string header(const WebAnswer& answer, const std::string& name, int which = 0) {
  for (const auto& [key, value] : answer.headers) {
    if (key == name && which-- == 0) return value;
  }
  return {};
}

// The session cookie a page answer set, as the browser sends it back.
std::string session_cookie_of(const WebAnswer& page) {
  // The page sets the key's cookie first and the session's second, hence index 1. When there is no
  // second cookie the result is empty, since find then gives npos and the substring of nothing is
  // nothing.
  const std::string set = header(page, "Set-Cookie", 1);
  return set.substr(0, set.find(';'));
}

// ---- the checks before the body ----------------------------------------------------------

struct AdmissionCase {
  // The header counts stand apart from the values, so a row can describe a repeated header whose
  // value is good. The last three fields have defaults, so the rows for plain GET requests can
  // stop at the status.
  std::string name;
  std::string target, host, origin, cookie;
  int host_headers, origin_headers;
  int status;  // 0: admitted
  std::string method = "GET";
  bool chunked = false;
  int length_headers = 0;
};

void PrintTo(const AdmissionCase& c, std::ostream* os) { *os << c.name; }

class WebAdmission : public WebService, public testing::WithParamInterface<AdmissionCase> {};

TEST_P(WebAdmission, LetsOnlyThePagesOwnRequestsThrough) {
  const AdmissionCase& c = GetParam();
  WebRequest request;
  request.method = c.method;
  request.chunked = c.chunked;
  request.length_headers = c.length_headers;
  request.target = c.target;
  request.host = c.host;
  request.host_headers = c.host_headers;
  request.origin = c.origin;
  request.origin_headers = c.origin_headers;
  request.cookie = c.cookie;
  WebAnswer refusal;
  // Only the admission call is captured, so the text holds just what the check itself wrote.
  testing::internal::CaptureStderr();
  const bool admitted = web_admit(request, refusal);
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(admitted, c.status == 0);
  if (admitted) {
    EXPECT_EQ(said, "");
    return;
  }
  EXPECT_EQ(refusal.status, c.status);
  // Searching backwards from position 0 can match only at the start, so this is a prefix test: a
  // refused key gives a line that begins "velmar: web: 403 GET /".
  EXPECT_EQ(said.rfind("velmar: web: " + std::to_string(c.status) + " " + c.method + " /", 0), 0u) << said;
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
  EXPECT_EQ(said.find(Key), std::string::npos) << "the key is never written out: " << said;
}

const std::string WithKey = std::string("/?key=") + Key;

// The wrong key differs from the good one in its last digit only, and the short key is its first
// half, so neither a near match nor a prefix may pass. The row with two origins carries an allowed
// value and is refused for the count alone. A POST in chunks has no length either, yet gets 400
// and not 411, so the chunk check has to win.
INSTANTIATE_TEST_SUITE_P(
    Requests, WebAdmission,
    testing::Values(
        AdmissionCase{"key in the query", WithKey, Host, "", "", 1, 0, 0},
        AdmissionCase{"key in its cookie", "/events", Host, "", KeyCookie, 1, 0, 0},
        AdmissionCase{"key among other cookies", "/events", Host, "", std::string("a=1; ") + KeyCookie + "; b=2", 1, 0, 0},
        AdmissionCase{"same origin post", "/key", Host, "http://127.0.0.1:8421", KeyCookie, 1, 1, 0},
        AdmissionCase{"localhost", WithKey, "localhost:8421", "http://localhost:8421", "", 1, 1, 0},
        AdmissionCase{"no key", "/", Host, "", "", 1, 0, 403},
        AdmissionCase{"wrong key", "/?key=00112233445566778899aabbccddeefe", Host, "", "", 1, 0, 403},
        AdmissionCase{"short key", "/?key=0011223344556677", Host, "", "", 1, 0, 403},
        AdmissionCase{"key of another port's cookie", "/", Host, "", "velmar_key_8422=00112233445566778899aabbccddeeff", 1, 0, 403},
        AdmissionCase{"key as a session cookie", "/", Host, "", "velmar_session_8421=00112233445566778899aabbccddeeff", 1, 0, 403},
        AdmissionCase{"rebound name", WithKey, "rebound.example:8421", "", "", 1, 0, 403},
        AdmissionCase{"other port", WithKey, "127.0.0.1:8000", "", "", 1, 0, 403},
        AdmissionCase{"no host", WithKey, "", "", "", 0, 0, 400},
        AdmissionCase{"two hosts", WithKey, Host, "", "", 2, 0, 400},
        AdmissionCase{"other site", WithKey, Host, "http://evil.example", "", 1, 1, 403},
        AdmissionCase{"null origin", WithKey, Host, "null", "", 1, 1, 403},
        AdmissionCase{"https origin", WithKey, Host, "https://127.0.0.1:8421", "", 1, 1, 403},
        AdmissionCase{"two origins", WithKey, Host, "http://127.0.0.1:8421", "", 1, 2, 400},
        AdmissionCase{"post of stated length", "/key", Host, "", KeyCookie, 1, 0, 0, "POST", false, 1},
        AdmissionCase{"post without length", "/key", Host, "", KeyCookie, 1, 0, 411, "POST"},
        AdmissionCase{"delete without length", "/key", Host, "", KeyCookie, 1, 0, 411, "DELETE"},
        AdmissionCase{"post in chunks", "/key", Host, "", KeyCookie, 1, 0, 400, "POST", true},
        AdmissionCase{"get in chunks", "/", Host, "", KeyCookie, 1, 0, 400, "GET", true},
        AdmissionCase{"two lengths", "/key", Host, "", KeyCookie, 1, 0, 400, "POST", false, 2},
        // The key is checked first: a stranger learns nothing of the rules.
        AdmissionCase{"stranger's post in chunks", "/key", Host, "", "", 1, 0, 403, "POST", true}),
    NameFromPrintedCase{});

// ---- routes -------------------------------------------------------------------------------

struct RouteCase {
  // The body is sent as given, even with a GET, which is how the row for /velmar.css with body "x"
  // reaches its 400.
  std::string method, target, body;
  int status;
  std::string allow = {};  // the Allow header of a 405
};

void PrintTo(const RouteCase& c, std::ostream* os) { *os << c.method << " " << c.target; }

class WebRoutes : public WebService, public testing::WithParamInterface<RouteCase> {};

TEST_P(WebRoutes, AnswerOrRefuseWithTheirStatus) {
  const RouteCase& c = GetParam();
  // The request carries the right Host, the key's cookie and a matching length count, so it passes
  // admission and the status comes from the route.
  WebRequest request = page_request(c.method, c.target);
  request.body = c.body;
  testing::internal::CaptureStderr();
  const WebAnswer answer = ask(request);
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(answer.status, c.status);
  // An absent header reads as an empty string and allow is empty by default, so rows other than
  // the 405 ones also check that no Allow header is sent.
  EXPECT_EQ(header(answer, "Allow"), c.allow);
  EXPECT_EQ(header(answer, "Cache-Control"), "no-store");
  EXPECT_EQ(header(answer, "X-Content-Type-Options"), "nosniff");
  EXPECT_EQ(said.empty(), c.status < 400) << said;
}

// The last three rows tell the stream's refusals apart: no stream or one that is not a number is
// 400, while a well-formed number that is not the current stream is 409. No page is open in these
// tests, so stream 1 cannot be current.
INSTANTIATE_TEST_SUITE_P(
    Table, WebRoutes,
    testing::Values(RouteCase{"GET", "/velmar.js", "", 200}, RouteCase{"HEAD", "/velmar.css", "", 200},
                    RouteCase{"GET", "/favicon.ico", "", 204}, RouteCase{"GET", "/nothing", "", 404},
                    RouteCase{"GET", "/velmar.js/", "", 404}, RouteCase{"GET", "/%76elmar.js", "", 404},
                    RouteCase{"GET", "/../velmar.js", "", 404}, RouteCase{"GET", "/printer", "", 404},
                    RouteCase{"PUT", "/", "", 405, "GET, HEAD"}, RouteCase{"POST", "/events", "", 405, "GET, HEAD"},
                    RouteCase{"GET", "/key", "", 405, "POST"}, RouteCase{"DELETE", "/key", "", 405, "POST"},
                    RouteCase{"GET", "/velmar.css", "x", 400}, RouteCase{"POST", "/key", "Enter - -", 400},
                    RouteCase{"POST", "/key?stream=x", "Enter - -", 400},
                    RouteCase{"POST", "/key?stream=1", "Enter - -", 409}),
    NameFromPrintedCase{});

// Looks for each name with its quotes, so a name that is only part of a longer one in the script
// does not count.
TEST_F(WebService, ThePageScriptKnowsEveryKeyOfTheTable) {
  const WebAnswer script = ask(page_request("GET", "/velmar.js"));
  ASSERT_EQ(script.status, 200);
  EXPECT_EQ(script.content_type, "text/javascript; charset=utf-8");
  for (int key = 1; key <= PhysicalKeyCount; ++key) {
    const std::string name = "\"" + std::string(physical_key_name(static_cast<PhysicalKey>(key))) + "\"";
    EXPECT_NE(script.body.find(name), std::string::npos) << name;
  }
}

// ---- the session and its streams ----------------------------------------------------------

TEST_F(WebService, ThePageTakesTheSessionAndAnotherBrowserIsToldItIsInUse) {
  const WebAnswer page = ask(page_request("GET", WithKey, ""));
  ASSERT_EQ(page.status, 200);
  EXPECT_NE(page.body.find("<canvas"), std::string::npos);
  EXPECT_EQ(header(page, "Set-Cookie"), std::string(KeyCookie) + "; Path=/; HttpOnly; SameSite=Strict");
  const std::string session = session_cookie_of(page);
  EXPECT_EQ(session.rfind("velmar_session_8421=", 0), 0u) << session;
  EXPECT_NE(header(page, "Content-Security-Policy").find("frame-ancestors 'none'"), std::string::npos);

  // This request has the right key but no session cookie, which is what makes it another browser.
  testing::internal::CaptureStderr();
  const WebAnswer other = ask(page_request("GET", WithKey, ""));
  EXPECT_NE(testing::internal::GetCapturedStderr().find("409 GET /: another browser"), std::string::npos);
  EXPECT_EQ(other.status, 409);
  EXPECT_NE(other.body.find("already in use"), std::string::npos);
  EXPECT_EQ(header(other, "Set-Cookie"), std::string(KeyCookie) + "; Path=/; HttpOnly; SameSite=Strict");
  // The refused browser still receives the key's cookie, checked above, so only the second
  // Set-Cookie must be absent.
  EXPECT_TRUE(header(other, "Set-Cookie", 1).empty()) << "no session is handed out";

  // The same browser (its session cookie) comes back, reloading the page.
  const WebAnswer again = ask(page_request("GET", "/", std::string(KeyCookie) + "; " + session));
  EXPECT_EQ(again.status, 200);
  EXPECT_EQ(session_cookie_of(again), session);
}

// Opens the page and its event stream; answers the stream and the cookies.
struct OpenedPage {
  std::uint64_t stream = 0;
  std::string cookies;
};

// Without an argument this loads the page to take the session, which works only while no other
// browser holds it. A test that opens a second stream must pass the session cookie it already has,
// or the page answers 409.
OpenedPage open_page(const std::string& session_cookie = "") {
  OpenedPage opened;
  std::string session = session_cookie;
  if (session.empty()) session = session_cookie_of(ask(page_request("GET", WithKey, "")));
  opened.cookies = std::string(KeyCookie) + "; " + session;
  const WebAnswer events = ask(page_request("GET", "/events", opened.cookies));
  EXPECT_EQ(events.status, 200);
  EXPECT_EQ(events.content_type, "text/event-stream");
  opened.stream = events.stream;
  return opened;
}

// Posts key events with the page's cookies, naming `stream`; the status.
int post_keys(const OpenedPage& page, std::uint64_t stream, const std::string& body) {
  const std::string target = "/key?stream=" + std::to_string(stream);
  WebRequest request = page_request("POST", target, page.cookies);
  request.body = body;
  // Goes through admission as well, so the status may come from either stage.
  return ask(request).status;
}

// Waits zero milliseconds, so it returns at once with whatever is ready. The tests read 0 in step
// as nothing new on a live stream and -1 as a stream that is over.
std::string next_events(std::uint64_t stream, int* step = nullptr) {
  std::string text;
  const int got = exchange_next_events(stream, std::chrono::milliseconds(0), text);
  if (step) *step = got;
  return text;
}

TEST_F(WebService, AStreamStartsWithItsNumberAndTheCurrentScreenThenSendsOnlyWhatIsNew) {
  // All of this is published before any stream exists, so the greeting shows what is kept for a
  // newcomer: the font and the newest frame, but neither tones nor older frames.
  exchange_publish_tone(tone_event(440, 100));
  exchange_publish_font(font_event(std::vector<std::uint8_t>(2560, 1)));
  exchange_publish_frame("event: frame\ndata: first\n\n");
  exchange_publish_frame("event: frame\ndata: second\n\n");
  const OpenedPage page = open_page();
  ASSERT_NE(page.stream, 0u);
  const std::string greeting = next_events(page.stream);
  EXPECT_EQ(greeting.rfind("retry: 1000\n\n" + hello_event(page.stream), 0), 0u) << greeting;
  EXPECT_NE(greeting.find("event: font"), std::string::npos);
  EXPECT_NE(greeting.find("data: second"), std::string::npos);
  EXPECT_EQ(greeting.find("data: first"), std::string::npos) << "only the newest frame";
  EXPECT_EQ(greeting.find("event: tone"), std::string::npos) << "no tone of the past";
  // Starts at 1 so that the 0 expected below must have been written by the call.
  int step = 1;
  EXPECT_EQ(next_events(page.stream, &step), "");
  EXPECT_EQ(step, 0);

  // Both events arrive in one text and in the order of publishing.
  exchange_publish_tone(tone_event(880, 50));
  exchange_publish_frame("event: frame\ndata: third\n\n");
  EXPECT_EQ(next_events(page.stream), tone_event(880, 50) + "event: frame\ndata: third\n\n");
  // The end event has to be read before the exchange is closed; after closing, the stream gives
  // only an empty text and -1. TearDown closes the exchange once more, so a second close must be
  // allowed.
  exchange_publish_end(end_event(255));
  EXPECT_EQ(next_events(page.stream), end_event(255));
  exchange_close();
  EXPECT_EQ(next_events(page.stream, &step), "");
  EXPECT_EQ(step, -1);
}

TEST_F(WebService, ANewerStreamOfTheSessionTakesOverTheKeys) {
  const OpenedPage first = open_page();
  // Reads away the greeting, so that the next text of this stream is the replaced event alone.
  next_events(first.stream);
  // The session cookie stands last in the string, so the rest from its name onwards is the whole
  // cookie.
  const std::string session = first.cookies.substr(first.cookies.find("velmar_session"));
  const OpenedPage second = open_page(session);
  ASSERT_NE(second.stream, first.stream);
  int step = 0;
  EXPECT_EQ(next_events(first.stream, &step), replaced_event());
  EXPECT_EQ(next_events(first.stream, &step), "");
  EXPECT_EQ(step, -1);

  testing::internal::CaptureStderr();
  // The replaced page is refused and must queue nothing: both posts type 'a', and only one 'a' can
  // be taken afterwards.
  EXPECT_EQ(post_keys(first, first.stream, "KeyA - 97"), 409);
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(post_keys(second, second.stream, "KeyA - 97"), 204);
  WebKeyInput input;
  ASSERT_TRUE(exchange_take_key(true, input));
  EXPECT_EQ(input.character, 'a');
  EXPECT_FALSE(exchange_take_key(true, input));
}

TEST_F(WebService, KeysWaitForRoomAndACtrlBreakCutsOffWhatWasTypedBeforeIt) {
  const OpenedPage page = open_page();
  ASSERT_EQ(post_keys(page, page.stream, "KeyA - 97\nKeyB - 98"), 204);
  WebKeyInput input;
  // The first argument says whether the program has room for a key. A refusal for lack of room
  // must not lose the key.
  EXPECT_FALSE(exchange_take_key(false, input)) << "a key waits while the buffer is full";
  // The queue now holds a and b from before, then c, the Ctrl-Break and d. The break is handed
  // over even without room and drops a, b and c, so d is the next key and the last.
  ASSERT_EQ(post_keys(page, page.stream, "KeyC - 99\nKeyC c -\nKeyD - 100"), 204);
  ASSERT_TRUE(exchange_take_key(false, input)) << "a Ctrl-Break strikes whatever the room";
  EXPECT_TRUE(press_is_ctrl_break(input.press));
  ASSERT_TRUE(exchange_take_key(true, input));
  EXPECT_EQ(input.character, 'd');
  EXPECT_FALSE(exchange_take_key(true, input));
}

TEST_F(WebService, KeysPastTheQueueBoundAreRefusedWhole) {
  const OpenedPage page = open_page();
  std::string body;
  for (std::size_t i = 0; i < WebKeyEventsPerRequest; ++i) body += "KeyA - 97\n";
  // Posts full requests for as long as another one fits, so the queue ends exactly full if its
  // limit is a multiple of the request bound. The count at the end relies on that.
  for (std::size_t queued = 0; queued + WebKeyEventsPerRequest <= WebKeyQueueLimit; queued += WebKeyEventsPerRequest) {
    ASSERT_EQ(post_keys(page, page.stream, body), 204) << queued;
  }
  testing::internal::CaptureStderr();
  EXPECT_EQ(post_keys(page, page.stream, body), 429);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("429 POST /key"), std::string::npos);
  std::size_t taken = 0;
  WebKeyInput input;
  while (exchange_take_key(true, input)) ++taken;
  // Equality shows two things: every accepted key was kept, and the refused request left no part
  // of itself in the queue.
  EXPECT_EQ(taken, WebKeyQueueLimit);
}

// ---- the printer's file -------------------------------------------------------------------

TEST_F(WebService, ThePrintersFileIsTheOneDownloadAndOnlyWithAPrinter) {
  ScratchDirectory scratch;
  const std::string printer = scratch.file("printer.out");
  write_whole_file(printer, "PRINTED\f");
  const WebAnswer plain = ask(page_request("GET", WithKey, ""));
  EXPECT_NE(plain.body.find("download=\"printer.txt\" hidden"), std::string::npos)
      << "without a printer the link is hidden";
  // Starting the service again swaps in settings with a printer while the exchange stays open. The
  // next page request brings the session cookie from the first page, as the same browser would.
  web_service_start(settings_with_printer(printer));
  const std::string cookies = std::string(KeyCookie) + "; " + session_cookie_of(plain);
  const std::string page = ask(page_request("GET", WithKey, cookies)).body;
  EXPECT_NE(page.find("<a id=\"printer\" href=\"/printer\" download=\"printer.txt\">"), std::string::npos) << page;
  // Only the key's cookie is sent here, so the download does not depend on the session.
  const WebAnswer download = ask(page_request("GET", "/printer"));
  ASSERT_EQ(download.status, 200);
  // The answer carries an open file descriptor instead of a body, and whoever receives it must
  // close it, as this test does for both downloads.
  ASSERT_GE(download.file, 0);
  EXPECT_EQ(download.file_size, 8u);
  char bytes[16] = {};
  // The 8 bytes are the seven letters and the form feed. The buffer has 16 zeroed bytes, so the
  // text stays terminated for the comparison below.
  EXPECT_EQ(pread(download.file, bytes, sizeof bytes, 0), 8);
  EXPECT_EQ(std::string(bytes), "PRINTED\f");
  close(download.file);
  EXPECT_EQ(header(download, "Content-Disposition"), "attachment; filename=\"printer.txt\"");
  // A query cannot name another file.
  const WebAnswer named = ask(page_request("GET", "/printer?file=/etc/passwd"));
  EXPECT_EQ(named.file_size, 8u);
  close(named.file);
}

}  // namespace
