// A fresh LISP machine with the engine's natives and a cleared stand-in
// screen for every display test, with helpers that read forms from their
// printed text and look at what was drawn.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "calc/lesson_variables.h"
#include "lisp/builtins.h"
#include "lisp/identifiers.h"
#include "lisp/machine_flags.h"
#include "lisp/reader.h"
#include "lisp/stores.h"
#include "lisp/value_stack.h"
#include "math/display.h"
#include "math/engine_natives.h"
#include "platform/bios.h"
#include "platform/callouts.h"
#include "screen/font.h"
#include "screen/frame_buffer.h"
#include "screen/graphics_context.h"
#include "support/frame_probe.h"

class DisplayTest : public testing::Test {
 protected:
  void SetUp() override {
    reset_callouts();
    lisp_initialise();
    bind_engine_natives();
    InCalculator = false;
    std::fill(CgaMemory.begin(), CgaMemory.end(), 0);
    reset_drawing_target();
    attach_window_memory(nullptr);
    ColourStack.depth = 0;
    clear_answer_positions();
    StudentInputBox = full_screen_context();
    context = full_screen_context();
  }

  void TearDown() override {
    InCalculator = false;
    reset_callouts();
  }

  // The datum printed as `text`, read by the LISP reader and kept on the
  // ValueStack for the rest of the test. The reader has no negative
  // numbers: an identifier MINUS<digits> stands for the negative integer.
  static LispValue form(const std::string& text) {
    LPUSH(NIL);
    for (auto it = text.rbegin(); it != text.rend(); ++it) {
      LPUSH(character(static_cast<unsigned char>(*it)));
      SWAP();
      CONS();
    }
    IMPLODE();
    slot_ref(StackTop) = with_negatives(element(0));
    return element(0);
  }

  // x with every MINUS<digits> identifier replaced by its negative integer
  // (integers need no rooting here: small ones are immediate and the
  // tests' big ones are made while nothing else allocates).
  static LispValue with_negatives(LispValue x) {
    if (is_pair(x)) {
      car_of(x) = with_negatives(car_of(x));
      cdr_of(x) = with_negatives(cdr_of(x));
      return x;
    }
    if (!is_identifier(x)) return x;
    std::string name = identifier_name(x);
    if (name.rfind("MINUS", 0) != 0 || name.size() == 5) return x;
    return make_integer(-std::stol(name.substr(5)));
  }

  // A text value, kept on the ValueStack.
  static LispValue text(const std::string& bytes) {
    LPUSH(make_text(bytes.c_str()));
    return element(0);
  }

  // (head (QUOTE (items...))) built from values already made, kept on the
  // ValueStack.
  static LispValue quoted_list(LispValue head, const std::vector<LispValue>& items) {
    LPUSH(head);
    LPUSH(id::QUOTE);
    for (LispValue item : items) LPUSH(item);
    LPUSH(NIL);
    CONSN(static_cast<int>(items.size()));
    LPUSH(NIL);
    CONS();
    CONS();
    LPUSH(NIL);
    CONS();
    CONS();
    return element(0);
  }

  // Assigns a lesson variable its expression.
  static void assign(LispValue variable, LispValue expression) {
    LPUSH(variable);
    LPUSH(expression);
    assign_lesson_variable();
    LPOP();
  }

  // Draws x with its reference point at (x, y).
  void draw_at(LispValue expression, int x, int y) {
    move_cursor(context, x, y);
    draw_expr(context, expression);
  }

  static const std::uint8_t* screen() { return CgaMemory.data(); }
  static int pixel(int x, int y) { return pixel_at(CgaMemory.data(), x, y); }
  // Whether `chars` stands in colour 3 with its first cell's top-left at (x, y).
  static bool shows(const std::string& chars, int x, int y, int colour = 3) {
    return text_at(CgaMemory.data(), chars, x, y, colour);
  }
  // Whether the top `rows` pixel rows of the glyphs of `chars` stand in
  // `colour` at (x, y), ink lit and ground not: for text whose cells'
  // bottom rows other strokes cross.
  static bool shows_top_rows(const std::string& chars, int x, int y, int rows, int colour = 3) {
    for (std::size_t i = 0; i < chars.size(); ++i) {
      const std::uint8_t* glyph_rows = font_glyph(static_cast<std::uint8_t>(chars[i]));
      for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < 8; ++c) {
          bool ink = (glyph_rows[r] >> (7 - c)) & 1;
          int found = pixel(x + 8 * static_cast<int>(i) + c, y - r);
          if (ink != (found == colour)) return false;
        }
      }
    }
    return true;
  }
  // How many pixels of the rectangle x0..x1, y0..y1 (inclusive) are lit.
  static int lit_pixels(int x0, int y0, int x1, int y1) {
    int count = 0;
    for (int y = y0; y <= y1; ++y) {
      for (int x = x0; x <= x1; ++x) count += pixel(x, y) != 0;
    }
    return count;
  }
  // Whether every pixel of the column x from y0 to y1 is lit.
  static bool column_lit(int x, int y0, int y1) {
    for (int y = y0; y <= y1; ++y) {
      if (pixel(x, y) == 0) return false;
    }
    return true;
  }
  // Whether every pixel of the row y from x0 to x1 is lit.
  static bool row_lit(int y, int x0, int x1) {
    for (int x = x0; x <= x1; ++x) {
      if (pixel(x, y) == 0) return false;
    }
    return true;
  }

  GraphicsContext context;
};
