// The key-script player: script keys enter the keyboard buffer at the pace
// the program asks for them, each once its wait after the key before it was
// read has passed.
#include "platform/bios.h"
#include "platform/clock.h"
#include "platform/frontend.h"
#include "platform/key_feed.h"
#include "platform/snapshot.h"

#include <cstdio>

namespace {

std::vector<KeyEvent> Events;
std::size_t NextEvent = 0;
bool ScriptActive = true;
// When the last script key was read, and the waits that stand between it
// and the next event.
TimerCycles ReferenceTime = 0;
TimerCycles PendingWait = 0;
// A script key (or the 0x0000 of a Ctrl-Break) is in the buffer, not yet read.
bool KeyUnread = false;

constexpr std::uint8_t NumLockFlag = 0x20;

// Adds the waits at the head of the script to the pending wait.
void take_waits() {
  while (NextEvent < Events.size() && Events[NextEvent].kind == KeyEventKind::Wait) {
    PendingWait += seconds_to_cycles(Events[NextEvent].seconds);
    ++NextEvent;
  }
}

// {snap NAME}: NAME.png unless NAME already ends in .png.
void take_script_snapshot(const std::string& name) {
  std::string path = name;
  bool has_extension = path.size() >= 4 && (path.compare(path.size() - 4, 4, ".png") == 0 ||
                                            path.compare(path.size() - 4, 4, ".PNG") == 0);
  if (!has_extension) path += ".png";
  if (!write_frame_snapshot(path)) std::fprintf(stderr, "velmar: cannot write the snapshot %s\n", path.c_str());
}

}  // namespace

void play_key_script(std::vector<KeyEvent> events) {
  Events = std::move(events);
  NextEvent = 0;
  ScriptActive = true;
  ReferenceTime = clock_now();
  PendingWait = 0;
  KeyUnread = false;
}

void stop_key_script() {
  Events.clear();
  NextEvent = 0;
  ScriptActive = false;
  KeyUnread = false;
}

bool key_script_active() { return ScriptActive; }

void key_script_pull(bool blocking) {
  if (!ScriptActive) return;
  for (;;) {
    take_waits();
    if (NextEvent >= Events.size()) {
      if (blocking) end_of_key_script();
      return;
    }
    if (KeyUnread) return;
    TimerCycles due = ReferenceTime + PendingWait;
    if (clock_now() < due) {
      if (!blocking) return;
      // Waiting may itself deliver a timed Ctrl-Break: look at the head again.
      clock_wait_until(due);
      continue;
    }
    const KeyEvent& event = Events[NextEvent++];
    switch (event.kind) {
      case KeyEventKind::Key:
        bios_store_key(event.word);
        PendingWait = 0;
        KeyUnread = true;
        return;
      case KeyEventKind::CtrlBreak:
        PendingWait = 0;
        KeyUnread = true;
        deliver_ctrl_break();
        return;
      case KeyEventKind::Snap:
        take_script_snapshot(event.name);
        break;
      case KeyEventKind::NumLock:
        bios_set_keyboard_flags(bios_keyboard_flags() ^ NumLockFlag);
        break;
      case KeyEventKind::Wait:
        break;
    }
  }
}

void key_script_key_read() {
  if (!ScriptActive || !KeyUnread) return;
  KeyUnread = false;
  ReferenceTime = clock_now();
  key_script_service();
}

void key_script_service() {
  if (!ScriptActive || KeyUnread) return;
  take_waits();
  if (NextEvent >= Events.size() || Events[NextEvent].kind != KeyEventKind::CtrlBreak) return;
  if (clock_now() < ReferenceTime + PendingWait) return;
  ++NextEvent;
  PendingWait = 0;
  KeyUnread = true;
  deliver_ctrl_break();
}
