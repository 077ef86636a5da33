// The web front end on the program's side: loading the server module,
// publishing the screen at most once a frame, typing the page's keys, and
// the calls the module makes on its threads (which reach only the service
// and the exchange, never the display or the keyboard).
#include "platform/web_window.h"

#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <span>

#include "platform/bios.h"
#include "platform/callouts.h"
#include "platform/display_state.h"
#include "platform/options.h"
#include "platform/web_checks.h"
#include "platform/web_events.h"
#include "platform/web_exchange.h"
#include "platform/web_key_events.h"
#include "platform/web_server_link.h"
#include "platform/web_service.h"

namespace {

using Clock = std::chrono::steady_clock;

// The display's frame rate bounds how often the page is sent the screen.
constexpr auto FrameInterval = std::chrono::milliseconds(16);
// Keys are looked for at most this often while the program computes.
constexpr auto PumpInterval = std::chrono::milliseconds(4);
// How long the end of the program waits for the pages to hear of it.
constexpr auto EndDeliveryWait = std::chrono::milliseconds(1000);
constexpr int GraphicsMode = 4;
constexpr int FontGlyphRows = 10;
constexpr int FontGlyphCount = 256;

const WebServerModule* Module = nullptr;
bool Open = false;
bool LiveKeys = true;
bool FramePending = false;
Clock::time_point LastFrame, LastPump;

// What the page was last sent, so that an unchanged screen is not sent
// again.
struct SentScreen {
  bool valid = false;
  int video_mode = 0;
  std::uint8_t colour_select = 0;
  int crt_position = 0;
  std::array<std::uint8_t, CgaMemorySize> memory{};
  TextScreenRows text{};
};
SentScreen Sent;
std::array<std::uint8_t, FontGlyphRows * FontGlyphCount> SentFont{};
bool FontSent = false;

// ---- the calls the module makes, on its threads ----

WebRequest request_of(const WebRequestView& view) {
  auto text = [](WebText t) { return std::string_view(t.data ? t.data : "", t.size); };
  WebRequest request;
  request.method = text(view.method);
  request.target = text(view.target);
  request.host = text(view.host);
  request.origin = text(view.origin);
  request.cookie = text(view.cookie);
  request.host_headers = view.host_headers;
  request.origin_headers = view.origin_headers;
  request.chunked = view.chunked;
  request.length_headers = view.length_headers;
  request.body = text(view.body);
  return request;
}

WebText web_text(const std::string& text) { return {text.data(), text.size()}; }

// Hands an answer to the module's response builder.
void build_response(const WebResponseBuilder& builder, const WebAnswer& answer) {
  builder.set_status(builder.response, answer.status);
  for (const auto& [name, value] : answer.headers) builder.add_header(builder.response, web_text(name), web_text(value));
  if (answer.stream != 0) {
    builder.start_stream(builder.response, answer.stream, web_text(answer.content_type));
  } else if (answer.file >= 0) {
    builder.send_file(builder.response, answer.file, answer.file_size, web_text(answer.content_type));
  } else if (!answer.content_type.empty()) {
    builder.set_body(builder.response, web_text(answer.body), web_text(answer.content_type));
  }
}

// An answer the program could not make (it ran out of memory).
void internal_error(const WebResponseBuilder& builder) { builder.set_status(builder.response, 500); }

// The module asks whether a request may go on (before its body).
bool admit_request(const WebRequestView* view, const WebResponseBuilder* builder) {
  try {
    WebAnswer refusal;
    if (web_admit(request_of(*view), refusal)) return true;
    build_response(*builder, refusal);
  } catch (...) {
    internal_error(*builder);
  }
  return false;
}

// The module asks for the answer to an admitted request.
void answer_request(const WebRequestView* view, const WebResponseBuilder* builder) {
  try {
    build_response(*builder, web_answer(request_of(*view)));
  } catch (...) {
    internal_error(*builder);
  }
}

// The module asks for a stream's next events and writes them.
WebStreamStep next_stream_events(std::uint64_t stream, int wait_milliseconds, const WebStreamWriter* writer) {
  try {
    std::string text;
    const int got = exchange_next_events(stream, std::chrono::milliseconds(wait_milliseconds), text);
    if (got < 0) return WebStreamOver;
    if (got == 0) return WebStreamIdle;
    return writer->write(writer->sink, web_text(text)) ? WebStreamWrote : WebStreamBroken;
  } catch (...) {
    return WebStreamBroken;
  }
}

void stream_closed(std::uint64_t stream) { exchange_close_stream(stream); }

// A request the server refused by itself.
void report_server_refusal(int status, WebText method, WebText target) {
  report_web_refusal(status, std::string_view(method.data ? method.data : "", method.size),
                     std::string_view(target.data ? target.data : "", target.size), "refused by the HTTP server");
}

constexpr WebProgramCalls ProgramCalls{admit_request,  answer_request,       next_stream_events,
                                       stream_closed,  report_server_refusal, WebRequestBodyLimit};

// ---- the program's side ----

// The module beside the program: velmar-web.so in the program's directory.
std::string module_beside_program() {
  std::array<char, 4096> path{};
  const ssize_t length = readlink("/proc/self/exe", path.data(), path.size() - 1);
  if (length <= 0) return WebServerModuleName;
  std::string program(path.data(), static_cast<std::size_t>(length));
  return program.substr(0, program.rfind('/') + 1) + WebServerModuleName;
}

// Loads the module once; it stays loaded for the rest of the run.
bool load_module(std::string& message) {
  if (Module) return true;
  const std::string file = platform_options.web_library.empty() ? module_beside_program() : platform_options.web_library;
  void* library = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!library) {
    const char* reason = dlerror();
    message = "the web server module " + file + " cannot be loaded (" + (reason ? reason : "not found") +
              "); it is built beside the program and needs Debian's libcpp-httplib0.11";
    return false;
  }
  using Entry = const WebServerModule* (*)();
  Entry entry = reinterpret_cast<Entry>(dlsym(library, WebServerModuleSymbol));
  const WebServerModule* module = entry ? entry() : nullptr;
  if (!module || module->version != WebServerLinkVersion) {
    message = "the library " + file + " is not this program's web server module";
    dlclose(library);
    return false;
  }
  Module = module;
  return true;
}

// The font as the page draws text mode with it: sent again whenever it
// changed (the program installs its font after the front end opened).
void publish_font_if_changed() {
  std::array<std::uint8_t, FontGlyphRows * FontGlyphCount> font{};
  for (int code = 0; code < FontGlyphCount; ++code) {
    const std::uint8_t* glyph = callouts.font_glyph(static_cast<std::uint8_t>(code));
    std::copy(glyph, glyph + FontGlyphRows, font.begin() + code * FontGlyphRows);
  }
  if (FontSent && font == SentFont) return;
  SentFont = font;
  FontSent = true;
  exchange_publish_font(font_event(font));
}

// Sends the screen to the page unless it is what the page has already.
void publish_screen() {
  FramePending = false;
  const bool graphics = BiosVideoMode == GraphicsMode;
  if (!graphics) publish_font_if_changed();
  if (Sent.valid && Sent.video_mode == BiosVideoMode && Sent.crt_position == CrtHorizontalPosition &&
      (graphics ? Sent.colour_select == CgaColourSelect && Sent.memory == CgaMemory : Sent.text == TextScreen)) {
    return;
  }
  Sent.valid = true;
  Sent.video_mode = BiosVideoMode;
  Sent.crt_position = CrtHorizontalPosition;
  if (graphics) {
    Sent.colour_select = CgaColourSelect;
    Sent.memory = CgaMemory;
    exchange_publish_frame(graphics_frame_event(CgaMemory.data(), CgaColourSelect, CrtHorizontalPosition));
  } else {
    Sent.text = TextScreen;
    exchange_publish_frame(text_frame_event(TextScreen, CrtHorizontalPosition));
  }
  LastFrame = Clock::now();
}

bool frame_due() { return Clock::now() - LastFrame >= FrameInterval; }

// Moves the page's keys into the keyboard buffer while it has room (a
// Ctrl-Break strikes whatever the room); without live keys they are
// dropped, as a key script types.
void type_page_keys() {
  if (!exchange_keys_waiting()) return;
  WebKeyInput input;
  while (exchange_take_key(!bios_key_buffer_full(), input)) {
    if (LiveKeys) apply_web_key_input(input);
  }
}

// ---- the window front end's operations ----

WindowOpening web_open(int, int, bool live_keys, std::string& message) {
  WebAddress address;
  parse_web_address(platform_options.web_address.empty()
                        ? std::string(DefaultWebHost) + ":" + std::to_string(DefaultWebPort)
                        : platform_options.web_address,
                    address);
  WebServiceSettings settings;
  if (!make_web_token(settings.token)) {
    message = "no key can be made: the system's random source cannot be read";
    return WindowOpening::Failed;
  }
  if (!load_module(message)) return WindowOpening::LibraryMissing;
  char reason[256] = "";
  int bound_port = 0;
  if (!Module->bind(&ProgramCalls, address.bind_host.c_str(), address.port, &bound_port, reason, sizeof reason)) {
    message = reason;
    return WindowOpening::Failed;
  }
  address.port = bound_port;
  settings.address = address;
  settings.printer_file = platform_options.printer_file;
  exchange_open();
  web_service_start(settings);
  Sent = SentScreen{};
  FontSent = false;
  FramePending = false;
  LiveKeys = live_keys;
  LastFrame = LastPump = Clock::now() - FrameInterval;
  if (!Module->serve()) {
    Module->stop();
    message = "the web server's threads cannot start";
    return WindowOpening::Failed;
  }
  Open = true;
  std::printf("VELMAR is at http://%s:%d/?key=%s\n", address.url_host.c_str(), bound_port, settings.token.c_str());
  std::fflush(stdout);
  return WindowOpening::Opened;
}

// Tells the page the program ends with `exit_code` and stops the server.
void web_close(int exit_code) {
  if (!Open) return;
  Open = false;
  publish_screen();
  // The exit code as the shell sees it (the system's -1 is 255).
  exchange_publish_end(end_event(exit_code & 0xFF));
  // The streams send the end and finish before the server stops, which
  // would cut them off.
  exchange_close();
  exchange_wait_for_streams_to_end(EndDeliveryWait);
  Module->stop();
}

// Sends the screen to the page when it changed, at most once a frame.
void web_present(bool now) {
  if (!Open) return;
  (void)now;  // the page is sent at most once a frame either way
  if (frame_due()) {
    publish_screen();
  } else {
    FramePending = true;
  }
}

// Types the page's keys and sends a frame that has come due.
void web_pump() {
  if (!Open) return;
  const Clock::time_point now = Clock::now();
  if (now - LastPump < PumpInterval) return;
  LastPump = now;
  type_page_keys();
  if (FramePending && frame_due()) publish_screen();
}

// Waits up to `milliseconds` for the page's keys (less when a frame comes due).
void web_wait(int milliseconds) {
  if (!Open) return;
  auto limit = std::chrono::milliseconds(milliseconds);
  if (FramePending) {
    const auto until_due = std::chrono::ceil<std::chrono::milliseconds>(LastFrame + FrameInterval - Clock::now());
    limit = std::max(std::chrono::milliseconds(0), std::min(limit, until_due));
  }
  exchange_wait_for_keys(limit, !bios_key_buffer_full());
  type_page_keys();
  if (FramePending && frame_due()) publish_screen();
}

// Sends the speaker's tone to the page.
void web_tone(int hertz, int milliseconds) {
  if (Open) exchange_publish_tone(tone_event(hertz, milliseconds));
}

// Closing the page does not close the program's window: it waits for the
// page to come back.
bool web_closed() { return false; }

}  // namespace

const WindowFrontEnd WebWindow = {web_open, web_close, web_present, web_pump, web_wait, web_closed, web_tone};
