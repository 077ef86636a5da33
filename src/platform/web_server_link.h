// The link between the program and its web server module, velmar-web.so:
// the module holds the HTTP server (Debian's cpp-httplib with the TLS and
// compression libraries it pulls in), so that the program loads them only
// for --web. Across the link pass plain records, texts as pointer and size,
// and functions: no C++ object, no exception (the two sides may carry C++
// runtimes of their own).
//
// The module reads each request and calls the program twice: admit before
// the body is read (a refusal ends it there), answer after. The program
// answers through a WebResponseBuilder. An event stream is then fed by
// next_events until it is over or the page has gone; a file is sent from
// its descriptor, which the module closes.
#pragma once

#include <cstddef>
#include <cstdint>

extern "C" {

// Changes whenever a record below changes.
inline constexpr int WebServerLinkVersion = 2;

// The symbol the program looks up in the module.
inline constexpr const char* WebServerModuleSymbol = "velmar_web_server_module";

struct WebText {
  const char* data;
  std::size_t size;
};

struct WebRequestView {
  WebText method;
  WebText target;  // path and query as sent
  WebText host, origin, cookie;  // the first of each (cookies: all, joined by "; ")
  int host_headers, origin_headers;
  // A Transfer-Encoding header was sent (a body in chunks, of no stated
  // length), and how many Content-Length headers.
  bool chunked;
  int length_headers;
  WebText body;  // empty in admit
};

struct WebResponseBuilder {
  void* response;
  void (*set_status)(void* response, int status);
  void (*add_header)(void* response, WebText name, WebText value);
  void (*set_body)(void* response, WebText body, WebText content_type);
  // The event stream `stream` follows; next_events feeds it.
  void (*start_stream)(void* response, std::uint64_t stream, WebText content_type);
  // The first `size` bytes of the open file `descriptor` follow.
  void (*send_file)(void* response, int descriptor, std::uint64_t size, WebText content_type);
};

// Writes text to an event stream; false when the page has gone.
struct WebStreamWriter {
  void* sink;
  bool (*write)(void* sink, WebText text);
};

// What the next_events call answers.
enum WebStreamStep : int {
  WebStreamWrote = 1,    // events were written
  WebStreamIdle = 0,     // nothing new within the wait: the module sends a keep-alive comment
  WebStreamOver = -1,    // the stream ends normally
  WebStreamBroken = -2,  // a write failed: the page has gone
};

// The program's side, called on the module's threads.
struct WebProgramCalls {
  // True when the request may go on to answer; otherwise `response` holds
  // the refusal.
  bool (*admit)(const WebRequestView* request, const WebResponseBuilder* response);
  void (*answer)(const WebRequestView* request, const WebResponseBuilder* response);
  // Waits up to `wait_milliseconds` for the stream's next events and writes
  // them with `writer`.
  WebStreamStep (*next_events)(std::uint64_t stream, int wait_milliseconds, const WebStreamWriter* writer);
  // The stream has ended (the page went, or it was over).
  void (*stream_closed)(std::uint64_t stream);
  // A request that the server refused by itself (malformed, too long, a
  // body past body_limit): its status, method and target.
  void (*report)(int status, WebText method, WebText target);
  // The longest request body the server reads (413 past it).
  std::size_t body_limit;
};

struct WebServerModule {
  int version;
  // Binds to the numeric `address` and `port` (0: a free one) and answers
  // `bound_port`; connections wait until serve. False with `message`
  // (NUL-terminated, at most message_size bytes) saying why when the
  // address cannot be bound.
  bool (*bind)(const WebProgramCalls* calls, const char* address, int port, int* bound_port, char* message,
               std::size_t message_size);
  // Serves on threads of its own until stop; false when they cannot start.
  bool (*serve)();
  // Stops serving and waits for the server's threads; streams must be
  // over (next_events answers WebStreamOver) for this to return quickly.
  void (*stop)();
};

// The module's one entry point, found under WebServerModuleSymbol.
const WebServerModule* velmar_web_server_module();
}
