// The shared state of the web front end, behind one lock.
#include "platform/web_exchange.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>

#include "platform/web_checks.h"
#include "platform/web_events.h"

namespace {

using Clock = std::chrono::steady_clock;

// One event stream of the session and what it has sent so far.
struct StreamState {
  std::uint64_t id = 0;
  bool greeted = false;
  std::uint64_t frame_sent = 0, font_sent = 0, tone_sent = 0;
  bool end_sent = false;
  bool replaced = false;
  bool replaced_told = false;
};

std::mutex Lock;
// Streams wait on it for something to send; the program waits on it for
// the streams to take the end.
std::condition_variable Published;
// The program waits on it for keys.
std::condition_variable KeysArrived;

bool Stopping = false;
std::string FrameEvent, FontEvent, EndEvent;
std::uint64_t FrameSequence = 0, FontSequence = 0, ToneSequence = 0;
// Tones with their sequence numbers, oldest first.
std::deque<std::pair<std::uint64_t, std::string>> Tones;

std::string Session;
Clock::time_point SessionSeen;
std::vector<StreamState> Streams;
std::uint64_t NextStreamId = 1;

std::deque<WebKeyInput> Keys;
std::atomic<bool> KeysWaiting{false};

// The stream with `id`, or nullptr.
StreamState* find_stream(std::uint64_t id) {
  for (StreamState& stream : Streams) {
    if (stream.id == id) return &stream;
  }
  return nullptr;
}

// Whether the stream has something it has not sent.
bool has_news(const StreamState& stream) {
  return !stream.greeted || stream.frame_sent < FrameSequence || stream.font_sent < FontSequence ||
         stream.tone_sent < ToneSequence || (!EndEvent.empty() && !stream.end_sent) ||
         (stream.replaced && !stream.replaced_told) || Stopping;
}

// Appends what the stream has not sent to `text` and notes it as sent.
void take_news(StreamState& stream, std::string& text) {
  if (!stream.greeted) {
    // A page that loses its stream tries again after a second.
    text += "retry: 1000\n\n";
    text += hello_event(stream.id);
    stream.greeted = true;
    // Tones played before the page came are not played late.
    stream.tone_sent = ToneSequence;
  }
  if (stream.font_sent < FontSequence) text += FontEvent;
  stream.font_sent = FontSequence;
  for (const auto& [sequence, tone] : Tones) {
    if (sequence > stream.tone_sent) text += tone;
  }
  stream.tone_sent = ToneSequence;
  if (stream.frame_sent < FrameSequence) text += FrameEvent;
  stream.frame_sent = FrameSequence;
  if (!EndEvent.empty() && !stream.end_sent) {
    text += EndEvent;
    stream.end_sent = true;
  }
  if (stream.replaced && !stream.replaced_told) {
    text += replaced_event();
    stream.replaced_told = true;
  }
}

// Whether the next key input may go to the keyboard: when the buffer has
// `room`, or whatever the room when it is a Ctrl-Break. Under the lock.
bool next_key_can_go(bool room) {
  return !Keys.empty() && (room || press_is_ctrl_break(Keys.front().press));
}

}  // namespace

void exchange_open() {
  std::lock_guard guard(Lock);
  Stopping = false;
  FrameEvent.clear();
  FontEvent.clear();
  EndEvent.clear();
  FrameSequence = FontSequence = ToneSequence = 0;
  Tones.clear();
  Session.clear();
  Streams.clear();
  Keys.clear();
  KeysWaiting = false;
}

void exchange_close() {
  {
    std::lock_guard guard(Lock);
    Stopping = true;
    Keys.clear();
    KeysWaiting = false;
  }
  Published.notify_all();
}

void exchange_publish_frame(std::string event) {
  {
    std::lock_guard guard(Lock);
    FrameEvent = std::move(event);
    ++FrameSequence;
  }
  Published.notify_all();
}

void exchange_publish_font(std::string event) {
  {
    std::lock_guard guard(Lock);
    FontEvent = std::move(event);
    ++FontSequence;
  }
  Published.notify_all();
}

void exchange_publish_tone(std::string event) {
  {
    std::lock_guard guard(Lock);
    Tones.emplace_back(++ToneSequence, std::move(event));
    if (Tones.size() > WebToneQueueLimit) Tones.pop_front();
  }
  Published.notify_all();
}

void exchange_publish_end(std::string event) {
  {
    std::lock_guard guard(Lock);
    EndEvent = std::move(event);
  }
  Published.notify_all();
}

void exchange_wait_for_streams_to_end(std::chrono::milliseconds limit) {
  std::unique_lock guard(Lock);
  Published.wait_for(guard, limit, [] { return Streams.empty(); });
}

bool exchange_wait_for_keys(std::chrono::milliseconds limit, bool room) {
  std::unique_lock guard(Lock);
  return KeysArrived.wait_for(guard, limit, [room] { return next_key_can_go(room); });
}

bool exchange_keys_waiting() { return KeysWaiting.load(std::memory_order_relaxed); }

bool exchange_take_key(bool room, WebKeyInput& input) {
  std::lock_guard guard(Lock);
  if (!next_key_can_go(room)) return false;
  input = Keys.front();
  Keys.pop_front();
  KeysWaiting = !Keys.empty();
  return true;
}

SessionClaim exchange_claim_session(std::string_view presented, std::string& session) {
  std::lock_guard guard(Lock);
  const Clock::time_point now = Clock::now();
  if (!Session.empty() && !presented.empty() && same_secret(presented, Session)) {
    SessionSeen = now;
    session = Session;
    return SessionClaim::Granted;
  }
  if (!Session.empty() && (!Streams.empty() || now - SessionSeen < WebReconnectGrace)) return SessionClaim::InUse;
  std::string fresh;
  if (!make_web_token(fresh)) return SessionClaim::Failed;
  Session = fresh;
  SessionSeen = now;
  session = Session;
  return SessionClaim::Granted;
}

std::uint64_t exchange_open_stream(std::string_view session) {
  StreamState stream;
  {
    std::lock_guard guard(Lock);
    if (Stopping || Session.empty() || !same_secret(session, Session)) return 0;
    for (StreamState& older : Streams) older.replaced = true;
    stream.id = NextStreamId++;
    Streams.push_back(stream);
    SessionSeen = Clock::now();
  }
  Published.notify_all();
  return stream.id;
}

int exchange_next_events(std::uint64_t id, std::chrono::milliseconds limit, std::string& text) {
  text.clear();
  std::unique_lock guard(Lock);
  StreamState* stream = find_stream(id);
  if (!stream) return -1;
  if (stream->replaced_told) return -1;
  Published.wait_for(guard, limit, [id] {
    StreamState* waiting = find_stream(id);
    return !waiting || has_news(*waiting);
  });
  stream = find_stream(id);
  if (!stream) return -1;
  take_news(*stream, text);
  if (!text.empty()) return 1;
  return Stopping ? -1 : 0;
}

void exchange_close_stream(std::uint64_t id) {
  {
    std::lock_guard guard(Lock);
    Streams.erase(std::remove_if(Streams.begin(), Streams.end(), [id](const StreamState& s) { return s.id == id; }),
                  Streams.end());
    SessionSeen = Clock::now();
  }
  Published.notify_all();
}

KeyQueueing exchange_queue_keys(std::string_view session, std::uint64_t stream, const std::vector<WebKeyInput>& inputs) {
  {
    std::lock_guard guard(Lock);
    if (Stopping || Session.empty() || !same_secret(session, Session)) return KeyQueueing::NotDriving;
    const StreamState* driving = Streams.empty() ? nullptr : &Streams.back();
    if (!driving || driving->id != stream) return KeyQueueing::NotDriving;
    // A Ctrl-Break cuts off what was typed before it, queued or in this request.
    auto from = inputs.begin();
    bool breaks = false;
    for (auto at = inputs.begin(); at != inputs.end(); ++at) {
      if (press_is_ctrl_break(at->press)) {
        from = at;
        breaks = true;
      }
    }
    const std::size_t kept = breaks ? 0 : Keys.size();
    if (kept + static_cast<std::size_t>(inputs.end() - from) > WebKeyQueueLimit) return KeyQueueing::Full;
    if (breaks) Keys.clear();
    Keys.insert(Keys.end(), from, inputs.end());
    KeysWaiting = !Keys.empty();
  }
  KeysArrived.notify_all();
  return KeyQueueing::Queued;
}
