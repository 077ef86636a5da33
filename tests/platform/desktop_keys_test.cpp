// The desktop window's keyboard: key presses become the BIOS key words a
// real BIOS would give, with the keypad following Num Lock. SDL's dummy
// video driver stands in for a display, and the presses are pushed as SDL
// events.
#include <gtest/gtest.h>

#if __has_include(<SDL.h>)

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/bios.h"
#include "platform/desktop_window.h"
#include "platform_fixture.h"

namespace {

// Pushes made-up SDL events through the window code and checks which key words arrive in the BIOS
// buffer. The press helper queues a key-down event and any typed text, lets desktop_wait handle
// them, then empties the buffer. Break presses are counted here, in a global, because the handler
// is a lambda that captures nothing. The tests are built only where SDL.h is found, and are
// skipped if the dummy driver cannot open a window.
int BreaksSeen = 0;

class DesktopKeys : public PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    BreaksSeen = 0;
    ctrl_break_handler = [] { ++BreaksSeen; };
    // Must be set before desktop_open, because SDL picks its video driver from the environment
    // when video starts.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    std::string message;
    opened = desktop_open(320, 240, true, message) == WindowOpening::Opened;
    if (!opened) GTEST_SKIP() << "no SDL dummy video driver: " << message;
  }
  void TearDown() override {
    // TearDown also runs after a skip in SetUp, so the window is closed only if it was opened.
    if (opened) desktop_close();
    unsetenv("SDL_VIDEODRIVER");
    PlatformTest::TearDown();
  }

  // Presses one key, followed by the text it types (if any), and answers
  // the key words that reached the buffer.
  std::vector<BiosKeyWord> press(SDL_Scancode code, SDL_Keycode sym, Uint16 mod, const char* text = nullptr) {
    SDL_Event down{};
    down.type = SDL_KEYDOWN;
    down.key.state = SDL_PRESSED;
    down.key.keysym.scancode = code;
    down.key.keysym.sym = sym;
    down.key.keysym.mod = mod;
    SDL_PushEvent(&down);
    // SDL reports a key's text as a separate event after the key-down, so the order here copies
    // real typing.
    if (text) {
      SDL_Event typed{};
      typed.type = SDL_TEXTINPUT;
      // The event was zeroed, and copying at most one byte less than the array keeps the text
      // terminated.
      std::strncpy(typed.text.text, text, sizeof typed.text.text - 1);
      SDL_PushEvent(&typed);
    }
    desktop_wait(0);
    // Reading until the buffer is empty shows extra words as well as missing ones, and leaves
    // nothing for the next press.
    std::vector<BiosKeyWord> words;
    while (bios_key_available()) words.push_back(bios_read_key());
    return words;
  }

  bool opened = false;
};

// In a key word the high byte is the scan code and the low byte the character: 0x1E61 is scan code
// 0x1E with 'a' (0x61). Keys without a character have a low byte of 0, as F1 does with 0x3B00. A
// null text pushes no text event.
struct PressCase {
  SDL_Scancode code;
  SDL_Keycode sym;
  Uint16 mod;
  const char* text;
  std::vector<BiosKeyWord> words;
};

TEST_F(DesktopKeys, PressesGiveTheWordsOfARealBios) {
  // Ctrl with a letter gives the letter's control code, so Ctrl+T has the low byte 0x14. The
  // keypad rows rely on Num Lock still being off, and Shift then reverses its effect.
  const PressCase cases[] = {
      {SDL_SCANCODE_A, SDLK_a, KMOD_NONE, "a", {0x1E61}},
      {SDL_SCANCODE_A, SDLK_a, KMOD_LSHIFT, "A", {0x1E41}},
      {SDL_SCANCODE_3, SDLK_3, KMOD_LSHIFT, "#", {0x0423}},
      {SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_NONE, nullptr, {0x1C0D}},
      {SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, KMOD_NONE, nullptr, {0x1C0D}},
      {SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, KMOD_NONE, nullptr, {0x011B}},
      {SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, KMOD_NONE, nullptr, {0x0E08}},
      {SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, KMOD_LCTRL, nullptr, {0x0E7F}},
      {SDL_SCANCODE_F1, SDLK_F1, KMOD_NONE, nullptr, {0x3B00}},
      {SDL_SCANCODE_F10, SDLK_F10, KMOD_NONE, nullptr, {0x4400}},
      {SDL_SCANCODE_F10, SDLK_F10, KMOD_LSHIFT, nullptr, {0x5D00}},
      {SDL_SCANCODE_F2, SDLK_F2, KMOD_LALT, nullptr, {0x6900}},
      {SDL_SCANCODE_G, SDLK_g, KMOD_LALT, "g", {0x2200}},  // no text typed with Alt
      {SDL_SCANCODE_T, SDLK_t, KMOD_LCTRL, nullptr, {0x1414}},
      {SDL_SCANCODE_L, SDLK_l, KMOD_RCTRL, nullptr, {0x260C}},
      {SDL_SCANCODE_R, SDLK_r, KMOD_LCTRL, nullptr, {0x1312}},
      {SDL_SCANCODE_LEFT, SDLK_LEFT, KMOD_LCTRL, nullptr, {0x7300}},
      {SDL_SCANCODE_UP, SDLK_UP, KMOD_NONE, nullptr, {0x4800}},
      {SDL_SCANCODE_PAGEUP, SDLK_PAGEUP, KMOD_NONE, nullptr, {0x4900}},
      {SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN, KMOD_NONE, nullptr, {0x5100}},
      {SDL_SCANCODE_DELETE, SDLK_DELETE, KMOD_NONE, nullptr, {0x5300}},
      {SDL_SCANCODE_KP_8, SDLK_KP_8, KMOD_NONE, "8", {0x4800}},  // Num Lock off: a cursor key
      {SDL_SCANCODE_KP_8, SDLK_KP_8, KMOD_LSHIFT, "8", {0x4838}},  // Shift turns it into a digit
  };
  for (const PressCase& c : cases) {
    EXPECT_EQ(press(c.code, c.sym, c.mod, c.text), c.words) << SDL_GetScancodeName(c.code) << " mod " << c.mod;
  }
}

TEST_F(DesktopKeys, NumLockTurnsTheKeypadIntoDigitsAndInsTogglesItsFlag) {
  // Num Lock puts no word in the buffer; it only flips flag 0x20, which stays set for the presses
  // that follow.
  EXPECT_TRUE(press(SDL_SCANCODE_NUMLOCKCLEAR, SDLK_NUMLOCKCLEAR, KMOD_NONE).empty());
  EXPECT_EQ(bios_keyboard_flags() & 0x20, 0x20);
  EXPECT_EQ(press(SDL_SCANCODE_KP_4, SDLK_KP_4, KMOD_NUM, "4"), std::vector<BiosKeyWord>{0x4B34});
  // The keypad period shares scan code 0x53 with Delete and differs only in its low byte, 0x2E for
  // '.'.
  EXPECT_EQ(press(SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD, KMOD_NUM, "."), std::vector<BiosKeyWord>{0x532E});
  // The grey keys stay cursor keys whatever Num Lock says.
  EXPECT_EQ(press(SDL_SCANCODE_LEFT, SDLK_LEFT, KMOD_NUM), std::vector<BiosKeyWord>{0x4B00});
  // Ins does both: it flips flag 0x80 and still delivers its key word.
  EXPECT_EQ(press(SDL_SCANCODE_INSERT, SDLK_INSERT, KMOD_NUM), std::vector<BiosKeyWord>{0x5200});
  EXPECT_EQ(bios_keyboard_flags() & 0x80, 0x80);
}

TEST_F(DesktopKeys, PauseAndCtrlCAreCtrlBreak) {
  // A break calls the handler once and also leaves the word 0 in the buffer, which press reads
  // back.
  EXPECT_EQ(press(SDL_SCANCODE_PAUSE, SDLK_PAUSE, KMOD_NONE), std::vector<BiosKeyWord>{0x0000});
  EXPECT_EQ(BreaksSeen, 1);
  EXPECT_EQ(press(SDL_SCANCODE_C, SDLK_c, KMOD_LCTRL), std::vector<BiosKeyWord>{0x0000});
  EXPECT_EQ(BreaksSeen, 2);
}

TEST_F(DesktopKeys, ClosingTheWindowIsSeen) {
  EXPECT_FALSE(desktop_window_closed());
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  // The quit event only waits in SDL's queue until desktop_wait handles it.
  desktop_wait(0);
  EXPECT_TRUE(desktop_window_closed());
}

}  // namespace

#endif
