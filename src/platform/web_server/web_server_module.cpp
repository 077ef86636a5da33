// The web server module (velmar-web.so): cpp-httplib reading requests and
// writing the answers the program gives through its WebProgramCalls. The
// module holds no policy of its own; it only carries requests and answers.
#include <httplib.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <thread>

#include "platform/web_server_link.h"

namespace {

// Worker threads of the server: each open event stream holds one, and a
// session has one stream (two for a moment while a page reloads).
constexpr std::size_t WorkerThreads = 8;
// How long an event stream waits for news before it sends a keep-alive
// comment, which is also how soon a page that has gone is noticed.
constexpr int StreamWaitMilliseconds = 1000;
// Bounds on a slow or idle connection.
constexpr time_t ReadTimeoutSeconds = 5;
constexpr time_t WriteTimeoutSeconds = 5;
constexpr time_t KeepAliveSeconds = 1;
// A file is sent in pieces of this size.
constexpr std::size_t FilePiece = 65536;

const WebProgramCalls* Calls = nullptr;
httplib::Server* Server = nullptr;
std::thread Listener;
// The program has answered the request now being handled on this thread
// (and reported it if it was a refusal); the server's own refusals are
// reported by the logger.
thread_local bool AnsweredByProgram = false;

WebText text_of(const std::string& text) { return {text.data(), text.size()}; }
std::string string_of(WebText text) { return std::string(text.data, text.size); }

// The header texts a view points into, kept alive while it is used.
struct HeaderTexts {
  std::string host, origin, cookie;
};

// The request as the program reads it; `texts` holds what the view points to.
WebRequestView view_of(const httplib::Request& request, HeaderTexts& texts, bool with_body) {
  texts.host = request.get_header_value("Host");
  texts.origin = request.get_header_value("Origin");
  const std::size_t cookies = request.get_header_value_count("Cookie");
  for (std::size_t i = 0; i < cookies; ++i) {
    if (i > 0) texts.cookie += "; ";
    texts.cookie += request.get_header_value("Cookie", i);
  }
  WebRequestView view{};
  view.method = text_of(request.method);
  view.target = text_of(request.target);
  view.host = text_of(texts.host);
  view.origin = text_of(texts.origin);
  view.cookie = text_of(texts.cookie);
  view.host_headers = static_cast<int>(request.get_header_value_count("Host"));
  view.origin_headers = static_cast<int>(request.get_header_value_count("Origin"));
  view.chunked = request.has_header("Transfer-Encoding");
  view.length_headers = static_cast<int>(request.get_header_value_count("Content-Length"));
  view.body = with_body ? text_of(request.body) : WebText{nullptr, 0};
  return view;
}

httplib::Response& response_of(void* response) { return *static_cast<httplib::Response*>(response); }

// The stream writer's write: one piece of the chunked answer.
bool write_to_sink(void* sink, WebText text) {
  return static_cast<httplib::DataSink*>(sink)->write(text.data, text.size);
}

// The builder's operations, on an httplib response.
void set_status(void* response, int status) { response_of(response).status = status; }

void add_header(void* response, WebText name, WebText value) {
  response_of(response).set_header(string_of(name), string_of(value));
}

void set_body(void* response, WebText body, WebText content_type) {
  response_of(response).set_content(body.data, body.size, string_of(content_type));
}

// An event stream: each turn waits for the program's next events, or sends
// a keep-alive comment; the program hears when it closes.
void start_stream(void* response, std::uint64_t stream, WebText content_type) {
  response_of(response).set_chunked_content_provider(
      string_of(content_type),
      [stream](std::size_t, httplib::DataSink& sink) {
        const WebStreamWriter writer{&sink, write_to_sink};
        switch (Calls->next_events(stream, StreamWaitMilliseconds, &writer)) {
          case WebStreamWrote:
            return true;
          case WebStreamIdle:
            return sink.write(": keep-alive\n\n", 14);
          case WebStreamOver:
            sink.done();
            return true;
          case WebStreamBroken:
            break;
        }
        return false;
      },
      [stream](bool) { Calls->stream_closed(stream); });
}

// A file of known size, read in pieces from its descriptor, closed after.
void send_file(void* response, int descriptor, std::uint64_t size, WebText content_type) {
  response_of(response).set_content_provider(
      static_cast<std::size_t>(size), string_of(content_type),
      [descriptor](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
        auto piece = std::make_unique<char[]>(FilePiece);
        const ssize_t got = pread(descriptor, piece.get(), std::min(length, FilePiece), static_cast<off_t>(offset));
        return got > 0 && sink.write(piece.get(), static_cast<std::size_t>(got));
      },
      [descriptor](bool) { close(descriptor); });
}

// The builder the program answers `response` through.
WebResponseBuilder builder_of(httplib::Response& response) {
  return WebResponseBuilder{&response, set_status, add_header, set_body, start_stream, send_file};
}

// What the server says by itself for the refusals it makes.
const char* reason_of(int status) {
  switch (status) {
    case 400: return "Bad Request";
    case 404: return "Not Found";
    case 413: return "Payload Too Large";
    case 414: return "URI Too Long";
    case 416: return "Range Not Satisfiable";
    default: return "Refused";
  }
}

// Lets every address be bound again at once after a run, but never lets a
// second server share a port this one holds (no SO_REUSEPORT).
void socket_options(socket_t socket) {
  int yes = 1;
  setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
}

// Threads, bounds, time-outs, and the one route for every request: the
// program admits and answers.
void set_up(httplib::Server& server) {
  server.new_task_queue = [] { return new httplib::ThreadPool(WorkerThreads); };
  server.set_socket_options(socket_options);
  server.set_payload_max_length(Calls->body_limit);
  server.set_read_timeout(ReadTimeoutSeconds);
  server.set_write_timeout(WriteTimeoutSeconds);
  server.set_keep_alive_timeout(KeepAliveSeconds);
  server.set_pre_routing_handler([](const httplib::Request& request, httplib::Response& response) {
    HeaderTexts texts;
    const WebRequestView view = view_of(request, texts, false);
    const WebResponseBuilder builder = builder_of(response);
    if (Calls->admit(&view, &builder)) return httplib::Server::HandlerResponse::Unhandled;
    AnsweredByProgram = true;
    return httplib::Server::HandlerResponse::Handled;
  });
  const auto answer = [](const httplib::Request& request, httplib::Response& response) {
    HeaderTexts texts;
    const WebRequestView view = view_of(request, texts, true);
    const WebResponseBuilder builder = builder_of(response);
    Calls->answer(&view, &builder);
    AnsweredByProgram = true;
  };
  const std::string every_path = ".*";
  server.Get(every_path, answer);
  server.Post(every_path, answer);
  server.Put(every_path, answer);
  server.Patch(every_path, answer);
  server.Delete(every_path, answer);
  server.Options(every_path, answer);
  server.set_error_handler(httplib::Server::HandlerWithResponse(
      [](const httplib::Request&, httplib::Response& response) {
        if (AnsweredByProgram) return httplib::Server::HandlerResponse::Unhandled;
        response.set_content(std::string(reason_of(response.status)) + "\n", "text/plain; charset=utf-8");
        return httplib::Server::HandlerResponse::Handled;
      }));
  server.set_exception_handler([](const httplib::Request&, httplib::Response& response, std::exception_ptr) {
    response.status = 500;
    response.set_content("Internal Server Error\n", "text/plain; charset=utf-8");
  });
  server.set_logger([](const httplib::Request& request, const httplib::Response& response) {
    if (!AnsweredByProgram && response.status >= 400) {
      Calls->report(response.status, text_of(request.method), text_of(request.target));
    }
    AnsweredByProgram = false;
  });
}

bool bind_address(const WebProgramCalls* calls, const char* address, int port, int* bound_port, char* message,
                  std::size_t message_size) {
  if (Server) {
    std::snprintf(message, message_size, "the web server is already running");
    return false;
  }
  // A write to a page that has gone must fail, not end the program.
  signal(SIGPIPE, SIG_IGN);
  Calls = calls;
  try {
    auto server = std::make_unique<httplib::Server>();
    set_up(*server);
    errno = 0;
    const int bound = port == 0 ? server->bind_to_any_port(address) : server->bind_to_port(address, port) ? port : -1;
    if (bound < 0) {
      std::snprintf(message, message_size, "cannot listen on %s port %d (%s)", address, port,
                    errno ? std::strerror(errno) : "the address cannot be bound");
      return false;
    }
    *bound_port = bound;
    Server = server.release();
  } catch (const std::exception& error) {
    std::snprintf(message, message_size, "the web server cannot start (%s)", error.what());
    return false;
  }
  return true;
}

// Starts accepting connections on a thread of its own.
bool start_serving() {
  if (!Server) return false;
  try {
    Listener = std::thread([] { Server->listen_after_bind(); });
  } catch (const std::exception&) {
    return false;
  }
  return true;
}

// Stops the server and waits for its threads.
void stop_serving() {
  if (!Server) return;
  Server->stop();
  if (Listener.joinable()) Listener.join();
  delete Server;
  Server = nullptr;
}

constexpr WebServerModule Module{WebServerLinkVersion, bind_address, start_serving, stop_serving};

}  // namespace

extern "C" __attribute__((visibility("default"))) const WebServerModule* velmar_web_server_module() {
  return &Module;
}
