// Runs the program as a child process with pipes for its three streams.
#include "support/run_program.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>

namespace {

void close_both(int fds[2]) {
  close(fds[0]);
  close(fds[1]);
}

// Runs `path` with `argv` (word 0 included) and no display in its
// environment, feeding `input`, in `cwd` when not empty.
ProgramRun run_child(const char* path, const std::vector<std::string>& args, const std::string& input,
                     const std::string& cwd) {
  ProgramRun run;
  // A child that stops reading early must not kill the test with SIGPIPE.
  std::signal(SIGPIPE, SIG_IGN);
  int in_pipe[2], out_pipe[2], err_pipe[2];
  if (pipe(in_pipe) != 0 || pipe(out_pipe) != 0 || pipe(err_pipe) != 0) return run;

  pid_t pid = fork();
  if (pid == 0) {
    // A group of its own, so that a kill reaches whatever it started.
    setpgid(0, 0);
    dup2(in_pipe[0], 0);
    dup2(out_pipe[1], 1);
    dup2(err_pipe[1], 2);
    close_both(in_pipe);
    close_both(out_pipe);
    close_both(err_pipe);
    if (!cwd.empty() && chdir(cwd.c_str()) != 0) _exit(127);
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    // No display: every run is headless unless a test asks otherwise.
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    execv(path, argv.data());
    _exit(127);
  }
  setpgid(pid, pid);
  close(in_pipe[0]);
  close(out_pipe[1]);
  close(err_pipe[1]);

  // Feed the input and drain both outputs together, so that no pipe fills.
  std::size_t written = 0;
  int in_fd = in_pipe[1];
  if (input.empty()) {
    close(in_fd);
    in_fd = -1;
  } else {
    fcntl(in_fd, F_SETFL, O_NONBLOCK);
  }
  bool out_open = true, err_open = true;
  char buffer[4096];
  while (out_open || err_open) {
    pollfd fds[3];
    int n = 0;
    int out_index = -1, err_index = -1, in_index = -1;
    if (out_open) { fds[n] = {out_pipe[0], POLLIN, 0}; out_index = n++; }
    if (err_open) { fds[n] = {err_pipe[0], POLLIN, 0}; err_index = n++; }
    if (in_fd >= 0) { fds[n] = {in_fd, POLLOUT, 0}; in_index = n++; }
    if (poll(fds, static_cast<nfds_t>(n), RunSilenceLimitMilliseconds) <= 0) {
      run.killed = true;
      break;
    }
    if (in_index >= 0 && (fds[in_index].revents & (POLLOUT | POLLERR | POLLHUP))) {
      ssize_t w = write(in_fd, input.data() + written, input.size() - written);
      if (w > 0) written += static_cast<std::size_t>(w);
      if (w < 0 || written == input.size()) {
        close(in_fd);
        in_fd = -1;
      }
    }
    auto drain = [&](int index, int fd, std::string& into, bool& open) {
      if (index < 0 || !(fds[index].revents & (POLLIN | POLLHUP | POLLERR))) return;
      ssize_t r = read(fd, buffer, sizeof buffer);
      if (r > 0) into.append(buffer, static_cast<std::size_t>(r));
      else open = false;
    };
    drain(out_index, out_pipe[0], run.out, out_open);
    drain(err_index, err_pipe[0], run.err, err_open);
    if (run.out.size() > RunOutputLimit || run.err.size() > RunOutputLimit) {
      run.killed = true;
      break;
    }
  }
  if (run.killed) kill(-pid, SIGKILL);
  if (in_fd >= 0) close(in_fd);
  close(out_pipe[0]);
  close(err_pipe[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return run;
}

}  // namespace

ProgramRun run_velmar(const std::vector<std::string>& args, const std::string& input, const std::string& cwd) {
  std::vector<std::string> argv = {VELMAR_BINARY};
  argv.insert(argv.end(), args.begin(), args.end());
  return run_child(VELMAR_BINARY, argv, input, cwd);
}

ProgramRun run_velmar_author(const std::vector<std::string>& args, const std::string& input, const std::string& cwd) {
  std::vector<std::string> argv = {VELMAR_AUTHOR_BINARY};
  argv.insert(argv.end(), args.begin(), args.end());
  return run_child(VELMAR_AUTHOR_BINARY, argv, input, cwd);
}

ProgramRun run_velmar_log(const std::vector<std::string>& args, const std::string& input, const std::string& cwd) {
  std::vector<std::string> argv = {VELMAR_LOG_BINARY};
  argv.insert(argv.end(), args.begin(), args.end());
  return run_child(VELMAR_LOG_BINARY, argv, input, cwd);
}

ProgramRun run_shell(const std::string& command, const std::string& input) {
  return run_child("/bin/sh", {"sh", "-c", command}, input, "");
}
