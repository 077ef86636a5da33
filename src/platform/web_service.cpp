// The web front end's answers: checks, routes, the session's cookies and
// the refusals, each reported on standard error.
#include "platform/web_service.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include "platform/web_exchange.h"
#include "platform/web_key_events.h"
#include "platform/web_page.h"

namespace {

WebServiceSettings Settings;
std::string KeyCookie, SessionCookie;
std::string PageScript;

// The headers of every answer: nothing is cached (the page holds the
// program's state, the cookies the key), no type is guessed, no address
// (which holds the key) is passed on, and no other page may frame it.
void add_common_headers(WebAnswer& answer) {
  answer.headers.emplace_back("Cache-Control", "no-store");
  answer.headers.emplace_back("X-Content-Type-Options", "nosniff");
  answer.headers.emplace_back("Referrer-Policy", "no-referrer");
  answer.headers.emplace_back("X-Frame-Options", "DENY");
}

// A short plain-text answer.
WebAnswer text_answer(int status, std::string text) {
  WebAnswer answer;
  answer.status = status;
  answer.content_type = "text/plain; charset=utf-8";
  answer.body = std::move(text);
  add_common_headers(answer);
  return answer;
}

// A refusal: reported, with a one-line explanation as its body.
WebAnswer refusal(const WebRequest& request, int status, const std::string& why) {
  report_web_refusal(status, request.method, request.target, why);
  return text_answer(status, why + "\n");
}

std::string_view path_of(std::string_view target) { return target.substr(0, target.find('?')); }

// The query of a request target ("" without one).
std::string_view query_of(std::string_view target) {
  const std::size_t mark = target.find('?');
  return mark == std::string_view::npos ? std::string_view{} : target.substr(mark + 1);
}

// Whether the request carries the key, in the query or in its cookie.
bool carries_key(const WebRequest& request) {
  bool in_query, in_cookie;
  std::string_view from_query = query_parameter(query_of(request.target), "key", in_query);
  std::string_view from_cookie = cookie_value(request.cookie, KeyCookie, in_cookie);
  return (in_query && same_secret(from_query, Settings.token)) || (in_cookie && same_secret(from_cookie, Settings.token));
}

// The session the request's cookie names ("" when none).
std::string_view presented_session(const WebRequest& request) {
  bool found;
  return cookie_value(request.cookie, SessionCookie, found);
}

// A cookie only this page's requests carry, which its script cannot read.
std::string cookie_header(const std::string& name, const std::string& value) {
  return name + "=" + value + "; Path=/; HttpOnly; SameSite=Strict";
}

bool is_read(std::string_view method) { return method == "GET" || method == "HEAD"; }

// The methods whose body the server reads even when no length is given
// (up to the end of the connection, without bound).
bool carries_body(std::string_view method) {
  return method == "POST" || method == "PUT" || method == "PATCH" || method == "DELETE" || method == "PRI";
}

// The page: it takes the session, or says the program is in use.
WebAnswer page_answer(const WebRequest& request) {
  std::string session;
  switch (exchange_claim_session(presented_session(request), session)) {
    case SessionClaim::InUse: {
      report_web_refusal(409, request.method, request.target, "another browser is using VELMAR");
      WebAnswer answer;
      answer.status = 409;
      answer.content_type = "text/html; charset=utf-8";
      answer.body = std::string(web_in_use_page());
      add_common_headers(answer);
      answer.headers.emplace_back("Content-Security-Policy", WebPageSecurityPolicy);
      // The key only (it came with the address): the page's style and the
      // browser's own requests go through; the session stays another's.
      answer.headers.emplace_back("Set-Cookie", cookie_header(KeyCookie, Settings.token));
      return answer;
    }
    case SessionClaim::Failed:
      return refusal(request, 503, "no session could be made (the random source failed)");
    case SessionClaim::Granted:
      break;
  }
  WebAnswer answer;
  answer.content_type = "text/html; charset=utf-8";
  answer.body = web_page_html(!Settings.printer_file.empty());
  add_common_headers(answer);
  answer.headers.emplace_back("Content-Security-Policy", WebPageSecurityPolicy);
  answer.headers.emplace_back("Set-Cookie", cookie_header(KeyCookie, Settings.token));
  answer.headers.emplace_back("Set-Cookie", cookie_header(SessionCookie, session));
  return answer;
}

// The page's script or style.
WebAnswer resource_answer(std::string_view content_type, std::string_view text) {
  WebAnswer answer;
  answer.content_type = std::string(content_type);
  answer.body = std::string(text);
  add_common_headers(answer);
  return answer;
}

// The event stream, for the session that drives.
WebAnswer events_answer(const WebRequest& request) {
  const std::uint64_t stream = exchange_open_stream(presented_session(request));
  if (stream == 0) return refusal(request, 409, "this page does not drive VELMAR (another page does)");
  WebAnswer answer;
  answer.content_type = "text/event-stream";
  answer.stream = stream;
  add_common_headers(answer);
  return answer;
}

// Reads a stream number: decimal, 1 to 19 digits.
bool read_stream_number(std::string_view text, std::uint64_t& number) {
  if (text.empty() || text.size() > 19) return false;
  number = 0;
  for (char digit : text) {
    if (digit < '0' || digit > '9') return false;
    number = number * 10 + static_cast<std::uint64_t>(digit - '0');
  }
  return number != 0;
}

// Key events from the page of the stream the query names.
WebAnswer keys_answer(const WebRequest& request) {
  bool found;
  std::uint64_t stream = 0;
  if (!read_stream_number(query_parameter(query_of(request.target), "stream", found), stream)) {
    return refusal(request, 400, "key events must name their stream (?stream=N)");
  }
  std::vector<WebKeyInput> inputs;
  std::string error;
  if (!decode_key_events(request.body, inputs, error)) return refusal(request, 400, error);
  switch (exchange_queue_keys(presented_session(request), stream, inputs)) {
    case KeyQueueing::NotDriving:
      return refusal(request, 409, "this page does not drive VELMAR (another page does)");
    case KeyQueueing::Full:
      return refusal(request, 429, "keys come faster than the program reads them");
    case KeyQueueing::Queued:
      break;
  }
  WebAnswer answer;
  answer.status = 204;
  add_common_headers(answer);
  return answer;
}

// The printer's file, opened afresh for each download and never by a name
// the request gives.
WebAnswer printer_answer(const WebRequest& request) {
  if (Settings.printer_file.empty()) return refusal(request, 404, "there is no printer file (--printer=FILE)");
  const int file = open(Settings.printer_file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
  struct stat status {};
  if (file < 0 || fstat(file, &status) != 0 || !S_ISREG(status.st_mode)) {
    if (file >= 0) close(file);
    return refusal(request, 404, "the printer file cannot be read");
  }
  WebAnswer answer;
  answer.content_type = "application/octet-stream";
  answer.file = file;
  answer.file_size = static_cast<std::uint64_t>(status.st_size);
  add_common_headers(answer);
  answer.headers.emplace_back("Content-Disposition", "attachment; filename=\"printer.txt\"");
  return answer;
}

}  // namespace

void report_web_refusal(int status, std::string_view method, std::string_view target, std::string_view why) {
  // The path only, with anything unprintable shown as '?' and cut short: a
  // request is outside input, and its query may hold the key.
  auto shown = [](std::string_view text, std::size_t longest) {
    std::string out;
    for (char c : text.substr(0, longest)) out += c >= 0x20 && c <= 0x7E ? c : '?';
    if (text.size() > longest) out += "...";
    return out;
  };
  const std::string line = "velmar: web: " + std::to_string(status) + " " + shown(method, 16) + " " +
                           shown(path_of(target), 120) + ": " + std::string(why) + "\n";
  std::fputs(line.c_str(), stderr);
}

void web_service_start(const WebServiceSettings& settings) {
  Settings = settings;
  // Cookies are kept per host, not per port: each run names its own.
  KeyCookie = "velmar_key_" + std::to_string(settings.address.port);
  SessionCookie = "velmar_session_" + std::to_string(settings.address.port);
  PageScript = web_page_script();
}

bool web_admit(const WebRequest& request, WebAnswer& answer) {
  const int port = Settings.address.port;
  if (request.host_headers != 1) {
    answer = refusal(request, 400, "a request needs exactly one Host header");
  } else if (!host_allowed(request.host, Settings.address, port)) {
    answer = refusal(request, 403, "the Host header does not name the address served");
  } else if (request.origin_headers > 1) {
    answer = refusal(request, 400, "more than one Origin header");
  } else if (request.origin_headers == 1 && !origin_allowed(request.origin, Settings.address, port)) {
    answer = refusal(request, 403, "the request comes from another site's page");
  } else if (!carries_key(request)) {
    answer = refusal(request, 403, "no key, or a wrong one");
  } else if (request.chunked || request.length_headers > 1) {
    answer = refusal(request, 400, "a request body must state its one length (Content-Length), not come in chunks");
    // The body is left unread: nothing more is taken from the connection.
    answer.headers.emplace_back("Connection", "close");
  } else if (carries_body(request.method) && request.length_headers == 0) {
    answer = refusal(request, 411, "a request body must state its length (Content-Length)");
    answer.headers.emplace_back("Connection", "close");
  } else {
    return true;
  }
  return false;
}

WebAnswer web_answer(const WebRequest& request) {
  struct Route {
    const char* path;
    bool post;
    WebAnswer (*answer)(const WebRequest& request);
  };
  static constexpr Route Routes[] = {
      {"/", false, page_answer},
      {"/velmar.js", false,
       [](const WebRequest&) { return resource_answer("text/javascript; charset=utf-8", PageScript); }},
      {"/velmar.css", false,
       [](const WebRequest&) { return resource_answer("text/css; charset=utf-8", web_page_style()); }},
      {"/events", false, events_answer},
      {"/key", true, keys_answer},
      {"/printer", false, printer_answer},
      // Browsers ask for an icon by themselves; there is none.
      {"/favicon.ico", false,
       [](const WebRequest&) {
         WebAnswer answer;
         answer.status = 204;
         add_common_headers(answer);
         return answer;
       }},
  };
  const std::string_view path = path_of(request.target);
  for (const Route& route : Routes) {
    if (path != route.path) continue;
    if (route.post ? request.method != "POST" : !is_read(request.method)) {
      WebAnswer answer = refusal(request, 405, "method not allowed here");
      answer.headers.emplace_back("Allow", route.post ? "POST" : "GET, HEAD");
      return answer;
    }
    if (!route.post && !request.body.empty()) return refusal(request, 400, "a GET request carries no body");
    return route.answer(request);
  }
  return refusal(request, 404, "no such page");
}
