// What the program's thread and the web server's threads share: the latest
// screen and font, the tones still to play, the end of the program, the
// keys typed in the page, and the browser session with its event streams.
// Every function takes the one lock, so that each side may call at any
// time; the program never waits on a page, only on the lock.
//
// The session rule: one browser session (a cookie) drives the program at a
// time. Another browser is refused while the session has an event stream
// open or had one within WebReconnectGrace (a page reloading or coming back
// after a network drop keeps its place); after that it may take over.
// Within the session the newest event stream drives: a page opened again in
// a second tab takes over from the first, which is told so.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/web_key_events.h"

inline constexpr std::chrono::seconds WebReconnectGrace{5};
// Key inputs waiting for room in the keyboard buffer: far more than anyone
// types ahead of a busy program; a page that sends more is refused.
inline constexpr std::size_t WebKeyQueueLimit = 256;
// Tones kept for a stream that has not sent them yet.
inline constexpr std::size_t WebToneQueueLimit = 32;

// ---- the program's side ----
// Starts afresh: no session, no stream, nothing published, no keys.
void exchange_open();
// Every stream ends after sending what it still has to send (the end
// event among it), and nothing new is taken.
void exchange_close();
// Waits up to `limit` until every stream has ended and its page has been
// told so (after exchange_close).
void exchange_wait_for_streams_to_end(std::chrono::milliseconds limit);
void exchange_publish_frame(std::string event);
void exchange_publish_font(std::string event);
void exchange_publish_tone(std::string event);
void exchange_publish_end(std::string event);
// Waits up to `limit` for a key input that exchange_take_key(room) would
// take; true when one waits.
bool exchange_wait_for_keys(std::chrono::milliseconds limit, bool room);
// Cheap test, without the lock, whether key inputs may be waiting.
bool exchange_keys_waiting();
// Takes the next key input: when the keyboard buffer has `room`, or
// whatever the room when it is a Ctrl-Break. False when none is taken.
bool exchange_take_key(bool room, WebKeyInput& input);

// ---- the server's side ----
enum class SessionClaim { Granted, InUse, Failed };
// A page asks for the program, presenting its session cookie (empty when
// it has none). Granted with `session` the session it now holds; InUse
// when another session drives; Failed when no new session could be made.
SessionClaim exchange_claim_session(std::string_view presented, std::string& session);
// Opens an event stream for `session`; 0 when that session does not drive.
std::uint64_t exchange_open_stream(std::string_view session);
// Waits up to `limit` for something the stream has not sent and puts the
// events into `text`. 1: `text` holds events; 0: nothing new came; -1 the
// stream is over (replaced, or the program ends).
int exchange_next_events(std::uint64_t stream, std::chrono::milliseconds limit, std::string& text);
void exchange_close_stream(std::uint64_t stream);
enum class KeyQueueing { Queued, NotDriving, Full };
// Queues the inputs of a page's request: only the driving stream of the
// driving session may type. A Ctrl-Break among them discards the inputs
// queued before it, as the BIOS empties its buffer on Ctrl-Break.
KeyQueueing exchange_queue_keys(std::string_view session, std::uint64_t stream, const std::vector<WebKeyInput>& inputs);
