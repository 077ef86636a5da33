// Texts inside displayed expressions: drawn character by character with the
// backslash escapes that change colours (saved on the colour stack), invert
// a run of text, and, on lesson screens, record answer positions and place
// the student's input box. Also their measures.
#include <cstring>

#include "lisp/machine_flags.h"
#include "lisp/stores.h"
#include "math/display.h"
#include "math/display_layout.h"
#include "screen/characters.h"

ColourStackRecord ColourStack{};
AnswerPositionTable AnswerPositions{};
GraphicsContext StudentInputBox = full_screen_context();
int WriteFormLineY = 0;

void clear_answer_positions() { AnswerPositions.count = 0; }

namespace {

constexpr char Escape = '\\';

// Saves both colours of the context before an escape changes them.
void push_colours(const GraphicsContext& context) {
  if (ColourStack.depth < ColourStackCapacity) {
    ColourStack.pairs[ColourStack.depth] = {context.foreground, context.background};
  }
  ++ColourStack.depth;
}

// Puts back the colours saved by the latest colour escape; nothing when
// none is saved.
void pop_colours(GraphicsContext& context) {
  if (ColourStack.depth == 0) return;
  --ColourStack.depth;
  if (ColourStack.depth < ColourStackCapacity) {
    set_foreground(context, ColourStack.pairs[ColourStack.depth].foreground);
    set_background(context, ColourStack.pairs[ColourStack.depth].background);
  }
}

// The colour an escape letter names: W 3, B 0, C 1, M 2 (either case).
int escape_colour(char letter) {
  switch (letter | 0x20) {
    case 'w':
      return 3;
    case 'c':
      return 1;
    case 'm':
      return 2;
    default:
      return 0;
  }
}

// Records where a lesson's answer is to be shown: the cursor x on the row
// of the WRITE_FORM being drawn.
void record_answer_position(const GraphicsContext& context) {
  if (AnswerPositions.count >= AnswerPositionCapacity) return;
  AnswerPositions.positions[AnswerPositions.count++] = {context.cursor_x, WriteFormLineY};
}

// The student's input box starts at the cursor and runs to the right edge
// of the screen, one text row and a line high.
void open_input_box(const GraphicsContext& context) {
  int x = context.cursor_x;
  int y = context.cursor_y;
  set_pen(StudentInputBox, x, y);
  move_cursor(StudentInputBox, x, y);
  set_clip(StudentInputBox, x, y, 318, y - 11);
}

// The student's input box ends at the cursor.
void close_input_box(const GraphicsContext& context) {
  ScreenRect clip = get_clip(StudentInputBox);
  set_clip(StudentInputBox, clip.left, clip.top, context.cursor_x, clip.bottom);
}

// Carries out the escape `letter` (the character after a backslash).
void run_escape(GraphicsContext& context, char letter) {
  bool in_lesson = !InCalculator;
  switch (letter) {
    case '@':
      pop_colours(context);
      return;
    case 'W':
    case 'B':
    case 'C':
    case 'M':
      push_colours(context);
      set_foreground(context, escape_colour(letter));
      return;
    case 'w':
    case 'b':
    case 'c':
    case 'm':
      push_colours(context);
      set_background(context, escape_colour(letter));
      return;
    case 'I':
    case 'i': {
      // A blank in the exchanged colours, then back to one pixel after
      // where it started: the inverted run gets a one-pixel margin.
      push_colours(context);
      int foreground = context.foreground;
      set_foreground(context, context.background);
      set_background(context, foreground);
      put_character(context, ' ');
      move_cursor_by(context, -7, 0);
      return;
    }
    case 'O':
      if (in_lesson) record_answer_position(context);
      return;
    case '[':
      if (in_lesson) open_input_box(context);
      return;
    case ']':
      if (in_lesson) close_input_box(context);
      return;
    default:
      // "\\" and a backslash before any other character draw that character.
      put_character(context, static_cast<std::uint8_t>(letter));
      return;
  }
}

// Whether a text holds the "\[" escape (checked pair by pair, so that "\\["
// does not count).
bool has_input_box_escape(const char* chars) {
  for (int i = 0; chars[i] != 0; ++i) {
    if (chars[i] != Escape) continue;
    if (chars[i + 1] == '[') return true;
    if (chars[i + 1] == 0) return false;
    ++i;
  }
  return false;
}

}  // namespace

namespace display {

int text_width(LispValue text) {
  const char* chars = text_chars(text);
  int width = 0;
  for (int i = 0; chars[i] != 0; ++i) {
    if (chars[i] != Escape) {
      width += 8;
      continue;
    }
    char letter = chars[i + 1];
    if (letter == 0) break;
    if (letter == 'I' || letter == 'i') width += 1;
    ++i;
  }
  return width;
}

Box text_box(LispValue text) {
  if (!InCalculator && has_input_box_escape(text_chars(text))) return {12, 1};
  return AtomBox;
}

void draw_text(GraphicsContext& context, LispValue text) {
  ++OutsideSteps;
  // Nothing here allocates, so the bytes stay where they are.
  const char* chars = text_chars(text);
  for (int i = 0; chars[i] != 0; ++i) {
    if (chars[i] != Escape) {
      put_character(context, static_cast<std::uint8_t>(chars[i]));
      continue;
    }
    char letter = chars[i + 1];
    if (letter == 0) return;
    run_escape(context, letter);
    ++i;
  }
}

}  // namespace display
