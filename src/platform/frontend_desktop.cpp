// The desktop front end on SDL2, which it calls through the functions loaded
// when the window opens. The picture is scaled by this file itself (nearest
// neighbour, into a window-sized canvas) rather than by a renderer, so that
// every screen pixel is exactly one frame-buffer pixel's colour.
#include "platform/desktop_window.h"

#include <cstdlib>

#if VELMAR_DESKTOP

#include <array>
#include <cstdint>
#include <vector>

#include "platform/bios.h"
#include "platform/callouts.h"
#include "platform/cga_colours.h"
#include "platform/options.h"
#include "platform/physical_keys.h"
#include "platform/sdl_library.h"

namespace {

constexpr Uint32 FrameMilliseconds = 16;
constexpr Uint32 PumpMilliseconds = 4;
constexpr int GraphicsMode = 4;
constexpr int GlyphRows = 10;
constexpr int CrtCentrePosition = 45;
constexpr int PixelsPerCrtStep = 8;
constexpr int AudioAmplitude = 3000;

SDL_Window* Window = nullptr;
SDL_Surface* Canvas = nullptr;
bool Closed = false;
bool LiveKeys = true;
bool DrawPending = false;
// The key press just handled was turned into a key word itself: the text
// event that may follow it is not typed a second time.
bool SuppressText = false;
Uint32 LastDraw = 0, LastPump = 0;
SDL_AudioDeviceID Audio = 0;
bool AudioTried = false;
int AudioRate = 0;

// What the window shows since the last draw, so that asking for the same
// picture again (every key read asks) converts nothing. A window event
// that may have spoilt the window's surface forgets it.
struct ShownPicture {
  bool valid = false;
  int width = 0, height = 0;  // of the window surface
  int video_mode = 0;
  std::uint8_t colour_select = 0;
  int crt_position = 0;
  std::array<std::uint8_t, CgaMemorySize> memory{};
  std::array<std::array<char, TextColumns>, TextRows> text{};
};
ShownPicture Shown;

// Whether the window already shows what a draw would show now on a
// surface of `width` x `height`.
bool picture_already_shown(int width, int height) {
  if (!Shown.valid || Shown.width != width || Shown.height != height || Shown.video_mode != BiosVideoMode) return false;
  if (BiosVideoMode != GraphicsMode) return Shown.text == TextScreen;
  return Shown.colour_select == CgaColourSelect && Shown.crt_position == CrtHorizontalPosition &&
         Shown.memory == CgaMemory;
}

// Notes what the window shows after a draw on a `width` x `height` surface.
void remember_shown_picture(int width, int height) {
  Shown.valid = true;
  Shown.width = width;
  Shown.height = height;
  Shown.video_mode = BiosVideoMode;
  Shown.colour_select = CgaColourSelect;
  Shown.crt_position = CrtHorizontalPosition;
  if (BiosVideoMode == GraphicsMode) {
    Shown.memory = CgaMemory;
  } else {
    Shown.text = TextScreen;
  }
}

// The picture before scaling: 320x200 in graphics mode, 640x250 in text mode.
std::vector<Uint32> Source;
int SourceWidth = 0, SourceHeight = 0;
std::vector<int> SourceColumnOf;

// A colour as a pixel of the canvas.
Uint32 argb(RgbColour colour) {
  return 0xFF000000u | Uint32{colour.red} << 16 | Uint32{colour.green} << 8 | Uint32{colour.blue};
}

// The graphics frame through the palette, moved sideways by the CRT's
// horizontal position as a monitor would show it.
void build_graphics_source() {
  SourceWidth = 320;
  SourceHeight = 200;
  Source.assign(static_cast<std::size_t>(SourceWidth) * SourceHeight, argb(CgaHardwareColours[0]));
  Uint32 colours[4];
  for (int value = 0; value < 4; ++value) colours[value] = argb(graphics_pixel_colour(value, CgaColourSelect));
  const int shift = (CrtCentrePosition - CrtHorizontalPosition) * PixelsPerCrtStep;
  for (int row = 0; row < SourceHeight; ++row) {
    for (int x = 0; x < SourceWidth; ++x) {
      int from = x - shift;
      if (from < 0 || from >= SourceWidth) continue;
      Source[static_cast<std::size_t>(row) * SourceWidth + x] = colours[cga_pixel_value(CgaMemory.data(), from, row)];
    }
  }
}

// The 80x25 text screen in the system font, light grey on black.
void build_text_source() {
  SourceWidth = TextColumns * 8;
  SourceHeight = TextRows * GlyphRows;
  Source.assign(static_cast<std::size_t>(SourceWidth) * SourceHeight, argb(TextBackground));
  const Uint32 foreground = argb(TextForeground);
  for (int row = 0; row < TextRows; ++row) {
    for (int column = 0; column < TextColumns; ++column) {
      const std::uint8_t* glyph = callouts.font_glyph(static_cast<std::uint8_t>(TextScreen[row][column]));
      for (int r = 0; r < GlyphRows; ++r) {
        for (int bit = 0; bit < 8; ++bit) {
          if ((glyph[r] >> (7 - bit)) & 1) {
            Source[static_cast<std::size_t>(row * GlyphRows + r) * SourceWidth + column * 8 + bit] = foreground;
          }
        }
      }
    }
  }
}

// Draws the picture into the window: as large as fits with a 4:3 aspect,
// centred, black around it.
void draw() {
  DrawPending = false;
  LastDraw = Sdl.GetTicks();
  SDL_Surface* target = Sdl.GetWindowSurface(Window);
  if (!target) return;
  const int width = target->w, height = target->h;
  if (picture_already_shown(width, height)) return;
  if (!Canvas || Canvas->w != width || Canvas->h != height) {
    if (Canvas) Sdl.FreeSurface(Canvas);
    Canvas = Sdl.CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!Canvas) return;
  }
  BiosVideoMode == GraphicsMode ? build_graphics_source() : build_text_source();
  int shown_width = width, shown_height = height;
  if (width * 3 >= height * 4) {
    shown_width = height * 4 / 3;
  } else {
    shown_height = width * 3 / 4;
  }
  const int left = (width - shown_width) / 2, top = (height - shown_height) / 2;
  SourceColumnOf.resize(static_cast<std::size_t>(shown_width));
  for (int x = 0; x < shown_width; ++x) SourceColumnOf[x] = static_cast<int>(static_cast<long long>(x) * SourceWidth / shown_width);
  const Uint32 black = argb(CgaHardwareColours[0]);
  Sdl.LockSurface(Canvas);
  for (int y = 0; y < height; ++y) {
    Uint32* line = reinterpret_cast<Uint32*>(static_cast<Uint8*>(Canvas->pixels) + static_cast<std::ptrdiff_t>(y) * Canvas->pitch);
    if (y < top || y >= top + shown_height) {
      for (int x = 0; x < width; ++x) line[x] = black;
      continue;
    }
    const int source_row = static_cast<int>(static_cast<long long>(y - top) * SourceHeight / shown_height);
    const Uint32* from = &Source[static_cast<std::size_t>(source_row) * SourceWidth];
    for (int x = 0; x < left; ++x) line[x] = black;
    for (int x = 0; x < shown_width; ++x) line[left + x] = from[SourceColumnOf[x]];
    for (int x = left + shown_width; x < width; ++x) line[x] = black;
  }
  Sdl.UnlockSurface(Canvas);
  Sdl.UpperBlit(Canvas, nullptr, target, nullptr);
  Sdl.UpdateWindowSurface(Window);
  remember_shown_picture(width, height);
}

// The keys SDL names by their place that have a row of their own in the
// shared key table; every other key is found by the character it types
// (its SDL key code), so that Ctrl and Alt follow the keyboard's layout.
struct ScancodeKey {
  SDL_Scancode code;
  PhysicalKey key;
};

constexpr ScancodeKey ScancodeKeys[] = {
    {SDL_SCANCODE_PAUSE, PhysicalKey::Pause},
    {SDL_SCANCODE_NUMLOCKCLEAR, PhysicalKey::NumLock},
    {SDL_SCANCODE_CAPSLOCK, PhysicalKey::CapsLock},
    {SDL_SCANCODE_SCROLLLOCK, PhysicalKey::ScrollLock},
    {SDL_SCANCODE_RETURN, PhysicalKey::Enter},
    {SDL_SCANCODE_KP_ENTER, PhysicalKey::NumpadEnter},
    {SDL_SCANCODE_ESCAPE, PhysicalKey::Escape},
    {SDL_SCANCODE_BACKSPACE, PhysicalKey::Backspace},
    {SDL_SCANCODE_TAB, PhysicalKey::Tab},
    {SDL_SCANCODE_KP_PLUS, PhysicalKey::NumpadAdd},
    {SDL_SCANCODE_KP_MINUS, PhysicalKey::NumpadSubtract},
    {SDL_SCANCODE_KP_MULTIPLY, PhysicalKey::NumpadMultiply},
    {SDL_SCANCODE_KP_DIVIDE, PhysicalKey::NumpadDivide},
    {SDL_SCANCODE_F1, PhysicalKey::F1},
    {SDL_SCANCODE_F2, PhysicalKey::F2},
    {SDL_SCANCODE_F3, PhysicalKey::F3},
    {SDL_SCANCODE_F4, PhysicalKey::F4},
    {SDL_SCANCODE_F5, PhysicalKey::F5},
    {SDL_SCANCODE_F6, PhysicalKey::F6},
    {SDL_SCANCODE_F7, PhysicalKey::F7},
    {SDL_SCANCODE_F8, PhysicalKey::F8},
    {SDL_SCANCODE_F9, PhysicalKey::F9},
    {SDL_SCANCODE_F10, PhysicalKey::F10},
    {SDL_SCANCODE_UP, PhysicalKey::ArrowUp},
    {SDL_SCANCODE_DOWN, PhysicalKey::ArrowDown},
    {SDL_SCANCODE_LEFT, PhysicalKey::ArrowLeft},
    {SDL_SCANCODE_RIGHT, PhysicalKey::ArrowRight},
    {SDL_SCANCODE_HOME, PhysicalKey::Home},
    {SDL_SCANCODE_END, PhysicalKey::End},
    {SDL_SCANCODE_PAGEUP, PhysicalKey::PageUp},
    {SDL_SCANCODE_PAGEDOWN, PhysicalKey::PageDown},
    {SDL_SCANCODE_INSERT, PhysicalKey::Insert},
    {SDL_SCANCODE_DELETE, PhysicalKey::Delete},
    {SDL_SCANCODE_KP_8, PhysicalKey::Numpad8},
    {SDL_SCANCODE_KP_2, PhysicalKey::Numpad2},
    {SDL_SCANCODE_KP_4, PhysicalKey::Numpad4},
    {SDL_SCANCODE_KP_6, PhysicalKey::Numpad6},
    {SDL_SCANCODE_KP_7, PhysicalKey::Numpad7},
    {SDL_SCANCODE_KP_1, PhysicalKey::Numpad1},
    {SDL_SCANCODE_KP_9, PhysicalKey::Numpad9},
    {SDL_SCANCODE_KP_3, PhysicalKey::Numpad3},
    {SDL_SCANCODE_KP_0, PhysicalKey::Numpad0},
    {SDL_SCANCODE_KP_PERIOD, PhysicalKey::NumpadDecimal},
    {SDL_SCANCODE_KP_5, PhysicalKey::Numpad5},
};

// An SDL key press as a press of the shared key table.
KeyPress key_press_of(const SDL_Keysym& key) {
  KeyPress press;
  press.ctrl = (key.mod & KMOD_CTRL) != 0;
  // AltGr (reported with the mode modifier) types text, it is not Alt.
  press.alt = (key.mod & KMOD_ALT) != 0 && (key.mod & KMOD_MODE) == 0;
  press.shift = (key.mod & KMOD_SHIFT) != 0;
  for (const ScancodeKey& entry : ScancodeKeys) {
    if (entry.code == key.scancode) {
      press.key = entry.key;
      return press;
    }
  }
  if (key.sym > 0 && key.sym < 0x80) press.key = physical_key_of_character(static_cast<char>(key.sym));
  return press;
}

// Acts on one window event: closing, redrawing, keys and typed text.
void handle_event(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      Closed = true;
      break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
        Closed = true;
      } else if (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                 event.window.event == SDL_WINDOWEVENT_SHOWN) {
        DrawPending = true;
        Shown.valid = false;
      }
      break;
    case SDL_KEYDOWN:
      SuppressText = false;
      if (LiveKeys) SuppressText = press_physical_key(key_press_of(event.key.keysym));
      break;
    case SDL_TEXTINPUT:
      if (!LiveKeys || SuppressText) break;
      for (const char* at = event.text.text; *at; ++at) type_printable_character(static_cast<unsigned char>(*at));
      break;
    default:
      break;
  }
}

}  // namespace

bool display_available() {
  const char* x_display = std::getenv("DISPLAY");
  const char* wayland_display = std::getenv("WAYLAND_DISPLAY");
  return (x_display && *x_display) || (wayland_display && *wayland_display);
}

WindowOpening desktop_open(int width, int height, bool live_keys, std::string& message) {
  if (!load_sdl_library(platform_options.sdl_library, message)) return WindowOpening::LibraryMissing;
  // Ctrl+C in the terminal should stop the program, not become a window event.
  Sdl.SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (Sdl.Init(SDL_INIT_VIDEO) != 0) {
    message = Sdl.GetError();
    return WindowOpening::Failed;
  }
  Window = Sdl.CreateWindow("VELMAR", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                            SDL_WINDOW_RESIZABLE);
  if (!Window) {
    message = Sdl.GetError();
    Sdl.Quit();
    return WindowOpening::Failed;
  }
  Sdl.StartTextInput();
  LiveKeys = live_keys;
  Closed = false;
  SuppressText = false;
  Shown.valid = false;
  draw();
  return WindowOpening::Opened;
}

void desktop_close() {
  if (!Window) return;
  if (Audio) Sdl.CloseAudioDevice(Audio);
  Audio = 0;
  AudioTried = false;
  if (Canvas) Sdl.FreeSurface(Canvas);
  Canvas = nullptr;
  Sdl.DestroyWindow(Window);
  Window = nullptr;
  Sdl.Quit();
}

void desktop_present(bool now) {
  if (!Window) return;
  if (now || Sdl.GetTicks() - LastDraw >= FrameMilliseconds) {
    draw();
  } else {
    DrawPending = true;
  }
}

void desktop_pump() {
  if (!Window) return;
  const Uint32 now = Sdl.GetTicks();
  if (now - LastPump < PumpMilliseconds) return;
  LastPump = now;
  SDL_Event event;
  while (Sdl.PollEvent(&event)) handle_event(event);
  if (DrawPending && now - LastDraw >= FrameMilliseconds) draw();
}

void desktop_wait(int milliseconds) {
  if (!Window) return;
  SDL_Event event;
  if (Sdl.WaitEventTimeout(&event, milliseconds)) {
    handle_event(event);
    while (Sdl.PollEvent(&event)) handle_event(event);
  }
  if (DrawPending) draw();
}

bool desktop_window_closed() { return Closed; }

void desktop_tone(int hertz, int milliseconds) {
  if (!Window) return;
  if (!AudioTried) {
    AudioTried = true;
    if (Sdl.InitSubSystem(SDL_INIT_AUDIO) == 0) {
      SDL_AudioSpec wanted{}, obtained{};
      wanted.freq = 44100;
      wanted.format = AUDIO_S16SYS;
      wanted.channels = 1;
      wanted.samples = 1024;
      Audio = Sdl.OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
      AudioRate = obtained.freq;
      if (Audio) Sdl.PauseAudioDevice(Audio, 0);
    }
  }
  if (!Audio || AudioRate <= 0) return;
  Sdl.ClearQueuedAudio(Audio);
  const int samples = static_cast<int>(static_cast<long long>(AudioRate) * milliseconds / 1000);
  std::vector<Sint16> wave(static_cast<std::size_t>(samples));
  for (int i = 0; i < samples; ++i) {
    // Which half of its period sample i falls in.
    bool high = (static_cast<long long>(i) * 2 * hertz / AudioRate) % 2 == 0;
    wave[i] = static_cast<Sint16>(high ? AudioAmplitude : -AudioAmplitude);
  }
  Sdl.QueueAudio(Audio, wave.data(), static_cast<Uint32>(wave.size() * sizeof(Sint16)));
}

#else  // built without SDL2: there is never a window

bool display_available() {
  const char* x_display = std::getenv("DISPLAY");
  return x_display && *x_display;
}

WindowOpening desktop_open(int, int, bool, std::string& message) {
  message = "this build of velmar has no desktop window (SDL2's headers were not found)";
  return WindowOpening::Failed;
}

void desktop_close() {}
void desktop_present(bool) {}
void desktop_pump() {}
void desktop_wait(int) {}
bool desktop_window_closed() { return false; }
void desktop_tone(int, int) {}

#endif

// The window closes the same way however the program ends.
const WindowFrontEnd DesktopWindow = {desktop_open, [](int) { desktop_close(); }, desktop_present, desktop_pump,
                                      desktop_wait, desktop_window_closed,       desktop_tone};
