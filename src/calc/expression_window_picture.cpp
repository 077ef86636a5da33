// What the E window shows, kept so that a repaint that would only draw the
// same picture again is left out. The calculator brings E to the front for
// every new expression, and repainting it redraws the whole history: most
// of the calculator's drawing, for a picture that is already there.
//
// The picture is known when E's frame and inside are exactly what a repaint
// from the history draws: right after a repaint, and after a new expression
// was scrolled in on top of a known picture in a way that leaves exactly
// what a repaint would draw. A repaint then puts the kept bytes back rather
// than drawing, for as long as the history, E's window record and the
// display modes are those of the picture. A repaint of E writes every pixel
// of its outer rectangle whatever was there before (a solid frame, a
// cleared inside), so putting its picture back is the same as drawing it.
#include <array>

#include "calc/calc_screen.h"
#include "calc/calc_screen_internal.h"
#include "lisp/identifiers.h"
#include "lisp/machine_flags.h"
#include "lisp/stores.h"
#include "screen/frame_buffer.h"

namespace {

// Everything a repaint of E draws from.
struct PictureKey {
  int frame_left, frame_top, frame_right, frame_bottom;
  bool framed;
  int frame_colour;
  int background, foreground, write_mode, line_width, line_style;
  int clip_left, clip_top, clip_right, clip_bottom;
  int history_count;
  std::array<std::uint8_t, HistoryPositions> shown;
  std::array<LispValue, HistoryPositions> history;
  bool radicals;       // RADOUT
  bool in_calculator;  // the number format
  bool operator==(const PictureKey&) const = default;
};

enum class PictureState { Unknown, Captured, Known };

struct ExpressionPicture {
  PictureState state = PictureState::Unknown;
  PictureKey key{};
  calc_screen::EntryRows rows{};
  // E's outer rectangle in the frame-buffer layout; the rest is unused.
  std::array<std::uint8_t, FrameBufferSize> bytes{};
};

ExpressionPicture Picture;

// The key of the history, E and the modes as they are now.
PictureKey current_key() {
  const Window& e = ExpressionWindow;
  const GraphicsContext& c = e.context;
  PictureKey key{e.frame_left,    e.frame_top,    e.frame_right,   e.frame_bottom,  e.framed,     e.frame_colour,
                 c.background,    c.foreground,   c.write_mode,    c.line_width,    c.line_style, c.clip_left,
                 c.clip_top,      c.clip_right,   c.clip_bottom,   HistoryCount,    ShownFlags,   {},
                 value_cell(id::RADOUT) != NIL,   InCalculator};
  for (int k = 0; k < HistoryPositions; ++k) key.history[k] = value_cell(history_identifier(k));
  return key;
}

// Whether a repaint of E writes every pixel of its outer rectangle, so that
// what was there before makes no difference: the inside is cleared, and a
// frame is drawn solid and not exclusive-ored.
bool repaint_covers_window() {
  const GraphicsContext& c = ExpressionWindow.context;
  if (!ExpressionWindow.framed) return true;
  return LineStylePatterns[c.line_style & 7] == 0xFF && c.write_mode != ExclusiveOrMode;
}

// The picture is known and belongs to the state of now.
bool picture_belongs_to_now() { return Picture.state == PictureState::Known && Picture.key == current_key(); }

}  // namespace

namespace calc_screen {

bool expression_picture_stands() {
  if (!picture_belongs_to_now()) return false;
  const Window& e = ExpressionWindow;
  return same_frame_rectangle(Picture.bytes.data(), drawing_target(), e.frame_left, e.frame_top, e.frame_right,
                              e.frame_bottom);
}

const EntryRows& expression_picture_rows() { return Picture.rows; }

bool put_back_expression_picture() {
  if (!picture_belongs_to_now() || !repaint_covers_window()) return false;
  const Window& e = ExpressionWindow;
  copy_frame_rectangle(Picture.bytes.data(), drawing_target(), e.frame_left, e.frame_top, e.frame_right,
                       e.frame_bottom);
  return true;
}

void capture_expression_picture(const EntryRows& rows) {
  const Window& e = ExpressionWindow;
  copy_frame_rectangle(drawing_target(), Picture.bytes.data(), e.frame_left, e.frame_top, e.frame_right,
                       e.frame_bottom);
  Picture.rows = rows;
  Picture.state = PictureState::Captured;
}

void confirm_expression_picture() {
  if (Picture.state != PictureState::Captured) return;
  Picture.key = current_key();
  Picture.state = PictureState::Known;
}

void forget_expression_picture() { Picture.state = PictureState::Unknown; }

void forget_unconfirmed_expression_picture() {
  if (Picture.state == PictureState::Captured) Picture.state = PictureState::Unknown;
}

}  // namespace calc_screen
