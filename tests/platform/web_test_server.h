// What the tests of the running web server share: a velmar run with the
// web front end on a free loopback port, started in the background, its
// address and key read from its first line and its standard error kept in
// a file; and a plain HTTP client over one socket, bounded in time, that
// sends bytes exactly as given (malformed ones included).
#pragma once

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "platform_fixture.h"

// Sends `bytes` on a fresh connection to `port` and reads until a whole
// answer has come (its head and the body its Content-Length gives), the
// server closes, or `timeout_ms` passes without anything new. The answer's
// status is 0 when no status line came back.
struct HttpReply {
  int status = 0;
  std::string text;  // everything the server sent
};

inline int connect_loopback(int port) {
  const int socket_fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (socket_fd < 0) return -1;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (connect(socket_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    close(socket_fd);
    return -1;
  }
  return socket_fd;
}

// Whether `text` holds a whole answer with a stated length (the head alone
// for `head_only`, the answer to HEAD).
inline bool answer_complete(const std::string& text, bool head_only) {
  const std::size_t head_end = text.find("\r\n\r\n");
  if (head_end == std::string::npos) return false;
  std::smatch match;
  static const std::regex Length("\r\nContent-Length: ([0-9]+)\r\n", std::regex::icase);
  const std::string head = text.substr(0, head_end + 2);
  if (head_only) return true;
  if (!std::regex_search(head, match, Length)) return head.find(" 204 ") != std::string::npos;
  return text.size() - (head_end + 4) >= std::stoull(match[1]);
}

// Reads what arrives on `socket_fd` until a whole answer has come, it
// closes or `timeout_ms` passes without anything new, appending to `text`;
// false on the time-out.
inline bool read_until_closed(int socket_fd, std::string& text, int timeout_ms, bool head_only = false) {
  char buffer[8192];
  while (!answer_complete(text, head_only)) {
    pollfd waiting{socket_fd, POLLIN, 0};
    if (poll(&waiting, 1, timeout_ms) <= 0) return false;
    const ssize_t got = recv(socket_fd, buffer, sizeof buffer, 0);
    if (got <= 0) return true;
    text.append(buffer, static_cast<std::size_t>(got));
  }
  return true;
}

inline int status_of(const std::string& text) {
  std::smatch match;
  static const std::regex StatusLine("^HTTP/1\\.[01] ([0-9]{3}) ");
  return std::regex_search(text, match, StatusLine) ? std::stoi(match[1]) : 0;
}

inline HttpReply http_send(int port, const std::string& bytes, int timeout_ms = 10000) {
  HttpReply reply;
  const int socket_fd = connect_loopback(port);
  if (socket_fd < 0) return reply;
  for (std::size_t sent = 0; sent < bytes.size();) {
    const ssize_t put = send(socket_fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (put <= 0) break;  // the server may refuse before it has read everything
    sent += static_cast<std::size_t>(put);
  }
  read_until_closed(socket_fd, reply.text, timeout_ms, bytes.rfind("HEAD ", 0) == 0);
  close(socket_fd);
  reply.status = status_of(reply.text);
  return reply;
}

// A request with the Host header of the address served and `headers`
// (each ending in CRLF) and `body`.
inline std::string http_request(const std::string& method, const std::string& target, int port,
                                const std::string& headers = "", const std::string& body = "") {
  std::string request = method + " " + target + " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) + "\r\n" + headers;
  if (!body.empty()) request += "Content-Length: " + std::to_string(body.size()) + "\r\n";
  return request + "Connection: close\r\n\r\n" + body;
}

// The value of the session cookie a page answer set ("name=value").
inline std::string session_cookie_in(const std::string& answer) {
  std::smatch match;
  static const std::regex Session("Set-Cookie: (velmar_session_[0-9]+=[0-9a-f]+);");
  return std::regex_search(answer, match, Session) ? match[1].str() : std::string();
}

class WebRun {
 public:
  ~WebRun() {
    if (pid_ > 0) {
      kill(-pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }

  // Starts VELMAR_BINARY --web=127.0.0.1:0 with the calculator's words and
  // `extra` options; false when it printed no address.
  bool start(const std::vector<std::string>& extra = {}) {
    mkdir(scratch_.file("defers").c_str(), 0755);
    stderr_path_ = scratch_.file("stderr.txt");
    std::vector<std::string> args = {VELMAR_BINARY, "--web=127.0.0.1:0"};
    args.insert(args.end(), extra.begin(), extra.end());
    for (const char* word : {"none.dat", "users.bkm", "defers/"}) args.emplace_back(word);
    int out[2];
    if (pipe(out) != 0) return false;
    pid_ = fork();
    if (pid_ == 0) {
      setpgid(0, 0);
      dup2(out[1], 1);
      const int err = open(stderr_path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      dup2(err, 2);
      close(out[0]);
      close(out[1]);
      if (chdir(scratch_.path.c_str()) != 0) _exit(127);
      std::vector<char*> argv;
      for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      unsetenv("DISPLAY");
      unsetenv("WAYLAND_DISPLAY");
      execv(argv[0], argv.data());
      _exit(127);
    }
    close(out[1]);
    stdout_fd_ = out[0];
    std::string line;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (line.find('\n') == std::string::npos && std::chrono::steady_clock::now() < until) {
      pollfd waiting{stdout_fd_, POLLIN, 0};
      if (poll(&waiting, 1, 1000) <= 0) continue;
      char c;
      if (read(stdout_fd_, &c, 1) != 1) break;
      line += c;
    }
    std::smatch match;
    static const std::regex Address("^VELMAR is at http://127\\.0\\.0\\.1:([0-9]+)/\\?key=([0-9a-f]{32})\n$");
    if (!std::regex_match(line, match, Address)) return false;
    port_ = std::stoi(match[1]);
    key_ = match[2];
    return true;
  }

  // Waits up to `timeout_ms` for the program to end; its exit status, or
  // -1 when it is still running.
  int wait_for_exit(int timeout_ms) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    while (pid_ > 0) {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      }
      if (std::chrono::steady_clock::now() >= until) return -1;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return -1;
  }

  int port() const { return port_; }
  const std::string& key() const { return key_; }
  std::string standard_error() const { return read_whole_file(stderr_path_); }

  // What the program wrote to standard error after its first `from` bytes,
  // once that holds `wanted` (or 10 s passed): the server's own refusals
  // are reported after their answer has gone.
  std::string standard_error_with(std::size_t from, const std::string& wanted) const {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    std::string said;
    for (;;) {
      said = standard_error().substr(std::min(from, standard_error().size()));
      if (said.find(wanted) != std::string::npos || std::chrono::steady_clock::now() >= until) return said;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  const ScratchDirectory& scratch() const { return scratch_; }

 private:
  ScratchDirectory scratch_;
  std::string stderr_path_;
  pid_t pid_ = -1;
  int stdout_fd_ = -1;
  int port_ = 0;
  std::string key_;
};
