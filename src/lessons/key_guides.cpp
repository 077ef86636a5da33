// Drawing the key-guide strip and switching its guides.
#include "lessons/key_guides.h"

#include <array>
#include <cstdint>
#include <iterator>

#include "lessons/hot_keys.h"
#include "lisp/identifiers.h"
#include "lisp/machine_flags.h"
#include "lisp/stores.h"
#include "screen/frame_buffer.h"
#include "screen/text_writer.h"

namespace {

constexpr int CharacterWidth = 8;
// A live guide is a box of colour 3 with its label in colour 0.
constexpr int LiveGuideColour = 3;
constexpr int LabelColour = 0;
constexpr int DeadGuideColour = 0;
constexpr int ArrowGuide = 6;

// The calculator's mode notice: the angle mode in colour 1, SHOW OFF after
// it in colour 2, on a cleared stretch of the strip.
constexpr int ModeNoticeLeft = 44;
constexpr int ModeNoticeRight = 132;
constexpr int AngleModeColour = 1;
constexpr int ShowOffColour = 2;

// A strip context with the given colours and write mode.
GraphicsContext strip_context(int background, int foreground, int mode) {
  GraphicsContext context = KeyGuideStrip;
  set_background(context, background);
  set_foreground(context, foreground);
  set_write_mode(context, mode);
  return context;
}

// The label a guide shows for the live mask.
const char* guide_label(int index, KeyMask live) {
  if (index == ArrowGuide) return ArrowLabels[live.low & keys::Arrows.low];
  return KeyGuides[index].label;
}

// Repaints one guide's box: live, with its label, or blank.
void draw_guide(int index, KeyMask live) {
  const KeyGuide& guide = KeyGuides[index];
  const bool on = !mask_empty(live);
  GraphicsContext box = strip_context(on ? LiveGuideColour : DeadGuideColour, LabelColour, TransparentMode);
  clear_rectangle(box, guide.x - 2, StripBottom, guide.x + CharacterWidth * guide.width + 2, StripTop);
  if (!on) return;
  // Transparent, so that arrow glyphs overlapped by a backspace add up.
  move_cursor(box, guide.x, StripTextRow);
  write_string(box, guide_label(index, live));
}

// The mode notice as it was drawn last: the modes it shows, the strip's
// clip it was drawn in, and its pixels. The notice is asked for at every
// key read; while it still stands on the strip as drawn, it is not drawn
// again.
struct DrawnModeNotice {
  bool drawn;
  bool degrees, show_off;
  ScreenRect clip;
  std::array<std::uint8_t, FrameBufferSize> pixels;  // the notice's rectangle only
};
DrawnModeNotice LastModeNotice{};

// DEG or RAD, and SHOW OFF when the SHOW mode is off. The text stays
// inside the cleared stretch, so the notice's pixels are those of the
// stretch alone.
void draw_mode_notice() {
  const bool degrees = value_cell(id::DEGREES) != NIL;
  const bool show_off = value_cell(id::SHOW) == NIL;
  const ScreenRect clip = get_clip(KeyGuideStrip);
  DrawnModeNotice& last = LastModeNotice;
  if (last.drawn && last.degrees == degrees && last.show_off == show_off && last.clip.left == clip.left &&
      last.clip.top == clip.top && last.clip.right == clip.right && last.clip.bottom == clip.bottom &&
      same_frame_rectangle(last.pixels.data(), drawing_target(), ModeNoticeLeft, StripTop, ModeNoticeRight,
                           StripBottom)) {
    return;
  }
  GraphicsContext notice = strip_context(0, AngleModeColour, ReplaceMode);
  clear_rectangle(notice, ModeNoticeLeft, StripBottom, ModeNoticeRight, StripTop);
  move_cursor(notice, ModeNoticeLeft, StripTextRow);
  write_string(notice, degrees ? "DEG" : "RAD");
  if (show_off) {
    set_foreground(notice, ShowOffColour);
    write_string(notice, "SHOW OFF");
  }
  last = {true, degrees, show_off, clip, {}};
  copy_frame_rectangle(drawing_target(), last.pixels.data(), ModeNoticeLeft, StripTop, ModeNoticeRight, StripBottom);
}

// The masks that set_key_guide switches for k = 1..8 (k = 5..7: none).
constexpr KeyMask SwitchedGuides[] = {
    {0, 0}, keys::Back, keys::Skip, keys::Menu, keys::Calc, {0, 0}, {0, 0}, {0, 0}, keys::YesNo,
};
constexpr int HelpEntryGuide = 0;
constexpr int UnusedGuide = 9;
constexpr int GraphGridGuide = 10;

// Switches `keys` on when `on`, else off.
void switch_keys(KeyMask keys, bool on) {
  if (on) {
    switch_keys_on(keys);
  } else {
    switch_keys_off(keys);
  }
}

}  // namespace

GraphicsContext KeyGuideStrip = [] {
  GraphicsContext context = full_screen_context();
  set_clip(context, 0, StripBottom, ScreenRight, StripTop);
  set_background(context, 0);
  set_foreground(context, 0);
  move_cursor(context, 0, StripTextRow);
  return context;
}();

bool MenuCoversStrip = false;

const std::array<KeyGuide, KeyGuideCount> KeyGuides = {{
    {keys::Help, 6, 4, "HELP"},
    {keys::Back, 49, 4, "BACK"},
    {keys::Skip, 92, 4, "SKIP"},
    {keys::Menu, 135, 4, "MENU"},
    {keys::Calc, 178, 4, "CALC"},
    {keys::Erase, 221, 5, "ERASE"},
    {keys::Arrows, 272, 2, nullptr},
    {keys::Enter, 299, 2, "\x0B\x0C"},
}};

const std::array<const char*, 16> ArrowLabels = {
    "",                      // none
    "\x86\x87",              // up
    "\x88\x89",              // down
    "\x84\x85",              // up and down
    "\x82 ",                 // left
    "\x82\b\x86\x87",        // left, up
    "\x82\b\x88\x89",        // left, down
    "\x80\x85",              // left, up and down
    " \x83",                 // right
    "\x86\x87\b\x83",        // right, up
    "\x88\x89\b\x83",        // right, down
    "\x84\x85\b\x83",        // right, up and down
    "\x82\x83",              // left and right
    "\x82\x83\b\b\x86\x87",  // left and right, up
    "\x82\x83\b\b\x88\x89",  // left and right, down
    "\x80\x81",              // all four
};

// Only the guides whose live bits changed since the last draw are painted.
void draw_key_guides() {
  if (MenuCoversStrip) return;
  for (int index = 0; index < KeyGuideCount; ++index) {
    const KeyMask live = mask_and(KeyGuideMask, KeyGuides[index].bits);
    const KeyMask drawn = mask_and(DrawnKeyGuideMask, KeyGuides[index].bits);
    if (live != drawn) draw_guide(index, live);
  }
  if (InCalculator && !DeferRunning) draw_mode_notice();
  DrawnKeyGuideMask = KeyGuideMask;
}

// Blanks the whole strip; every live guide is drawn again at the next read.
void clear_key_guides() {
  GraphicsContext strip = strip_context(0, 0, ReplaceMode);
  clear_window(strip);
  DrawnKeyGuideMask = {0, 0};
}

// Guide 0 is the help entry and HELP with it; 9 is unused; 10 the graph
// grid; the rest switch a key of the table and clear the strip.
void set_key_guide(int k, int v) {
  if (k == HelpEntryGuide) {
    HelpEntry = v;
    switch_keys(keys::Help, v != 0);
  } else if (k == UnusedGuide) {
  } else if (k == GraphGridGuide) {
    switch_keys(keys::GraphGrid, v != 0);
  } else {
    if (k > 0 && k < static_cast<int>(std::size(SwitchedGuides))) switch_keys(SwitchedGuides[k], v != 0);
    clear_key_guides();
  }
}
