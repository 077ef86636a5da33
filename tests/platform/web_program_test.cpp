// The web front end as the program starts and ends it: its server module
// is loaded only for --web (and refused with 64 when missing or foreign, or
// when the address cannot be bound), a key script types into it, and the
// page hears the exit code.
#include <gtest/gtest.h>

#include <string>

#include "program_runner.h"
#include "web_test_server.h"

namespace {

const std::vector<std::string> CalculatorWords = {"none.dat", "users.bkm", "defers/"};

std::vector<std::string> web_run_args(std::vector<std::string> options) {
  options.insert(options.end(), CalculatorWords.begin(), CalculatorWords.end());
  return options;
}

TEST(WebProgram, TheProgramMapsNoServerLibraryUnlessItServes) {
  ProgramRun ldd = run_shell(std::string("ldd ") + shell_quoted(VELMAR_BINARY));
  ASSERT_EQ(ldd.exit_code, 0) << ldd.err;
  for (const char* library : {"httplib", "libssl", "libcrypto", "brotli"}) {
    EXPECT_EQ(ldd.out.find(library), std::string::npos) << library << " in:\n" << ldd.out;
  }
}

TEST(WebProgram, AMissingOrForeignServerModuleIsRefusedWith64) {
  ScratchDirectory scratch;
  const struct {
    std::string module, said;
  } cases[] = {
      {scratch.file("no-such-module.so"), "cannot be loaded"},
      // A shared library of another kind: it has no entry point of ours.
      {"libz.so.1", "is not this program's web server module"},
  };
  for (const auto& c : cases) {
    ProgramRun run = run_velmar(web_run_args({"--web=127.0.0.1:0", "--web-library=" + c.module}), "", scratch.path);
    EXPECT_EQ(run.exit_code, 64) << c.module << ": " << run.err;
    EXPECT_NE(run.err.find(c.said), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "") << "no address is printed";
  }
}

TEST(WebProgram, AnAddressInUseIsRefusedWith64) {
  WebRun first;
  ASSERT_TRUE(first.start());
  ScratchDirectory scratch;
  const std::string address = "127.0.0.1:" + std::to_string(first.port());
  ProgramRun second = run_velmar(web_run_args({"--web=" + address}), "", scratch.path);
  EXPECT_EQ(second.exit_code, 64) << second.err;
  EXPECT_NE(second.err.find("cannot listen on 127.0.0.1 port " + std::to_string(first.port())), std::string::npos)
      << second.err;
  EXPECT_EQ(second.out, "");
}

TEST(WebProgram, AKeyScriptTypesIntoTheWebRunAndThePageHearsHowItEnded) {
  WebRun run;
  // F9 (CALC) leaves the calculator: the run ends with 0.
  write_whole_file(run.scratch().file("leave.keys"), "{wait 0.2}{F9}");
  ASSERT_TRUE(run.start({"--keys=leave.keys"})) << run.standard_error();
  const HttpReply page = http_send(run.port(), http_request("GET", "/?key=" + run.key(), run.port()));
  ASSERT_EQ(page.status, 200);
  const std::string cookies =
      "velmar_key_" + std::to_string(run.port()) + "=" + run.key() + "; " + session_cookie_in(page.text);
  const int stream = connect_loopback(run.port());
  const std::string request = http_request("GET", "/events", run.port(), "Cookie: " + cookies + "\r\n");
  ASSERT_EQ(send(stream, request.data(), request.size(), MSG_NOSIGNAL), static_cast<ssize_t>(request.size()));
  std::string events;
  read_until_closed(stream, events, 20000);
  close(stream);
  EXPECT_EQ(run.wait_for_exit(20000), 0) << run.standard_error();
  EXPECT_NE(events.find("event: end\ndata: 0\n\n"), std::string::npos) << events.substr(0, 400);
  EXPECT_EQ(events.rfind("0\r\n\r\n"), events.size() - 5) << "the stream ends as a stream should";
}

}  // namespace
