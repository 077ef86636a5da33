// What the web front end answers to each request, apart from the HTTP
// server that carries it (which only reads requests and writes answers):
// the checks every request passes, the page and its script and style, the
// event stream, the key events and the printer's output. Called on the
// server's threads; everything shared goes through the exchange.
//
//   GET  /            the page (takes the session; sets the key and session cookies)
//   GET  /velmar.js   the page's script, /velmar.css its style
//   GET  /events      the event stream of the screen (web_events.h)
//   POST /key?stream=N  key events (web_key_events.h) from the page of stream N
//   GET  /printer     the bytes the printer received, with --printer=FILE
//
// No request names a file: the only file ever read is the printer's, fixed
// at start-up.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/web_checks.h"

// A request as the server read it. Absent headers are empty, with their
// counts 0.
struct WebRequest {
  std::string_view method;
  std::string_view target;  // the path and the query, as sent
  std::string_view host, origin, cookie;
  int host_headers = 0, origin_headers = 0;
  bool chunked = false;  // the body comes in chunks, without a stated length
  int length_headers = 0;  // Content-Length headers
  std::string_view body;
};

// An answer. With `stream` the event stream of that number follows the
// head; with `file` >= 0 the file's first `file_size` bytes follow (the
// server closes it).
struct WebAnswer {
  int status = 200;
  std::string content_type;
  std::string body;
  std::vector<std::pair<std::string, std::string>> headers;
  std::uint64_t stream = 0;
  int file = -1;
  std::uint64_t file_size = 0;
};

struct WebServiceSettings {
  WebAddress address;  // with the port actually bound
  std::string token;
  std::string printer_file;  // empty: no printer file, nothing to download
};

// Starts answering for `settings`.
void web_service_start(const WebServiceSettings& settings);

// The checks before the body is read: exactly one Host header naming the
// address served, an Origin (when sent) of a page served here, the key in
// the query or its cookie, and a body (on the methods that carry one) of
// one stated length, never in chunks: the server bounds only a body whose
// length it is told, and the page always tells it. True when the request
// may go on; otherwise `refusal` is the answer (400, 403 or 411), already
// reported.
bool web_admit(const WebRequest& request, WebAnswer& refusal);

// The answer to an admitted request. Refusals (404, 405, 400, 409, 413,
// 429) are reported on standard error.
WebAnswer web_answer(const WebRequest& request);

// Writes the line on standard error that reports a refused request: its
// status, method and path (never the query, which may hold the key) and why.
void report_web_refusal(int status, std::string_view method, std::string_view target, std::string_view why);
