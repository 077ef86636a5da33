// Randomized pictures with fixed seeds: random sources compiled and run
// against an independent interpreter of the source that draws with the
// primitives at the absolute points, in a list exactly as long as the
// shortest forms add up to; unpicture then picture giving the same bytes
// for compiled lists and the same frame for any list; render, import-png
// and render giving the same pixels.
#include <gtest/gtest.h>

#include <array>
#include <random>
#include <string>
#include <variant>
#include <vector>

#include "author/picture_listing.h"
#include "author/picture_render.h"
#include "author/picture_source.h"
#include "author/png_import.h"
#include "lessons/lesson_file_fixture.h"
#include "lessons/picture_list.h"
#include "lessons/pictures.h"
#include "platform/snapshot.h"
#include "screen/characters.h"
#include "screen/flood_fill.h"
#include "screen/frame_buffer.h"
#include "screen/lines.h"
#include "support/temp_directory.h"

namespace {

using lesson_file_test::Bytes;
using Frame = std::array<std::uint8_t, FrameBufferSize>;

// Coordinates are plain ints because a point may lie off the screen on any side; nothing here
// clips it.
struct Point {
  int x, y;
};

// One command of a random source, as the test itself understands it.
enum class Kind { Colour, Background, Clear, Style, Width, Dot, Flood, Block, Rect, Circle, Arc, Line, Move, Text };
// The points are absolute, in the order the source names them, and a setting has none, which is
// how expected_length tells settings from drawing commands. Colour uses a and b for colour and
// mode; Arc uses a and b for the radii, c for the turn, d and e for the angles.
struct Command {
  Kind kind;
  std::vector<Point> points;
  int a = 0, b = 0, c = 0, d = 0, e = 0;  // colour/mode, value, radius, radii, turn, angles
  std::string text;                        // the bytes a text writes (0x0D for a line break)
};

constexpr const char* ColourNames[4] = {"black", "cyan", "magenta", "white"};
// Indexed by the mode's number. Mode 2 has no name in the language, so random_command must not
// pick it.
constexpr const char* ModeNames[4] = {"replace", "transparent", "", "xor"};

// Gives x in -20..339 and y in -20..219, so the largest step between two points is 359, well
// inside the 1023 the longest pair form reaches. A wider range could yield sources the compiler
// refuses.
Point random_point(std::mt19937& random) {
  return {static_cast<int>(random() % 360) - 20, static_cast<int>(random() % 240) - 20};
}

Command random_command(std::mt19937& random) {
  // The 14 must equal the number of Kind's enumerators: a smaller number would leave the last
  // kinds untested, a larger one would cast to a value no case handles.
  Command command{static_cast<Kind>(random() % 14), {}, 0, 0, 0, 0, 0, ""};
  switch (command.kind) {
    case Kind::Colour:
      command.a = static_cast<int>(random() % 4);
      command.b = std::array<int, 3>{0, 1, 3}[random() % 3];
      break;
    case Kind::Background:
    case Kind::Clear:
      command.a = static_cast<int>(random() % 4);
      // Three clears in four become backgrounds, so fewer commands wipe what came before them. The
      // colour already drawn stays valid, as both kinds take 0..3.
      if (command.kind == Kind::Clear && random() % 4) command.kind = Kind::Background;
      break;
    case Kind::Style:
      command.a = static_cast<int>(random() % 8);
      break;
    case Kind::Width:
      command.a = static_cast<int>(random() % 4);
      break;
    case Kind::Dot:
    case Kind::Line:
      for (std::size_t n = 1 + random() % 4 + (command.kind == Kind::Line); n > 0; --n) {
        command.points.push_back(random_point(random));
      }
      break;
    case Kind::Flood:
    case Kind::Move:
      command.points.push_back(random_point(random));
      break;
    case Kind::Block:
    case Kind::Rect: {
      const Point p = random_point(random);
      // The second corner lies -60..60 from the first on each axis, so it can be left of it, above
      // it or the same point.
      command.points = {p, {p.x + static_cast<int>(random() % 121) - 60, p.y + static_cast<int>(random() % 121) - 60}};
      break;
    }
    case Kind::Circle:
      command.points.push_back(random_point(random));
      command.a = static_cast<int>(random() % 90);
      break;
    case Kind::Arc:
      command.points.push_back(random_point(random));
      // The first radius is 0..79 and the second -10..69, so negative radii are drawn too. The end
      // angle is the start plus 0..399, thus never before it, and an arc may go more than once
      // round.
      command.a = static_cast<int>(random() % 80);
      command.b = static_cast<int>(random() % 80) - 10;
      command.c = static_cast<int>(random() % 361);
      command.d = static_cast<int>(random() % 400) - 40;
      command.e = command.d + static_cast<int>(random() % 400);
      break;
    case Kind::Text:
      command.points.push_back(random_point(random));
      // Zero characters is a valid outcome and gives an empty text.
      for (std::size_t n = random() % 6; n > 0; --n) {
        const int pick = static_cast<int>(random() % 12);
        // One pick in twelve is a line break and one the byte 0x10; the others run from space to
        // '~' (32 + 94 = 126), which takes in the quote and the backslash that source_line has to
        // escape.
        command.text += pick == 0 ? '\x0D' : pick == 1 ? '\x10' : static_cast<char>(' ' + random() % 95);
      }
      break;
  }
  return command;
}

std::string point_text(Point p) { return "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")"; }

// The command as a line of the picture language.
std::string source_line(const Command& command) {
  // Each point brings its own leading space, so the string can follow the keyword directly.
  std::string points;
  for (const Point& p : command.points) points += " " + point_text(p);
  switch (command.kind) {
    case Kind::Colour:
      return std::string("colour ") + ColourNames[command.a] + " " + ModeNames[command.b];
    case Kind::Background:
      return std::string("background ") + ColourNames[command.a];
    case Kind::Clear:
      // The number is written here and the name for a background, so both spellings of a colour
      // reach the compiler.
      return "clear " + std::to_string(command.a);
    case Kind::Style:
      return "style " + std::to_string(command.a);
    case Kind::Width:
      // Upper case on purpose of the case rule: keywords must compile whatever their case.
      return "WIDTH " + std::to_string(command.a);
    case Kind::Dot:
      return "dot" + points;
    case Kind::Flood:
      return "flood" + points;
    case Kind::Block:
      return "block" + points;
    case Kind::Rect:
      return "rect" + points;
    case Kind::Circle:
      return "circle" + points + " " + std::to_string(command.a);
    case Kind::Arc:
      return "arc" + points + " " + std::to_string(command.a) + " " + std::to_string(command.b) + " turn " +
             std::to_string(command.c) + " from " + std::to_string(command.d) + " to " + std::to_string(command.e);
    case Kind::Line:
      return "line" + points;
    case Kind::Move:
      return "move" + points;
    // Reverses what the compiler does with a quoted text: 0x0D goes out as the escape \n, 0x10 as
    // the character U+03C0, and quote and backslash get a backslash in front. Without the last, a
    // quote would end the text early.
    case Kind::Text: {
      std::string quoted = "\"";
      for (char c : command.text) {
        if (c == '\x0D') {
          quoted += "\\n";
        } else if (c == '\x10') {
          quoted += "\u03C0";
        } else if (c == '"' || c == '\\') {
          quoted += std::string("\\") + c;
        } else {
          quoted += c;
        }
      }
      return "text" + points + " " + quoted + "\"";
    }
  }
  return "";
}

// The independent interpreter: each command drawn with the primitives at
// its absolute points, from a context with pen and cursor at (0, 0).
void draw_commands(const std::vector<Command>& commands, GraphicsContext& c) {
  for (const Command& command : commands) {
    const std::vector<Point>& p = command.points;
    switch (command.kind) {
      case Kind::Colour:
        set_foreground(c, command.a);
        set_write_mode(c, command.b);
        break;
      case Kind::Background:
        set_background(c, command.a);
        break;
      case Kind::Clear:
        set_background(c, command.a);
        clear_screen(c);
        break;
      case Kind::Style:
        set_line_style(c, command.a);
        break;
      case Kind::Width:
        set_line_width(c, command.a);
        break;
      case Kind::Dot:
        // The pen follows each dot and so ends on the last one.
        for (const Point& q : p) {
          set_pen(c, q.x, q.y);
          put_pixel(c, q.x, q.y);
        }
        break;
      case Kind::Flood:
        set_pen(c, p[0].x, p[0].y);
        flood_fill(c, p[0].x, p[0].y, c.foreground);
        break;
      case Kind::Block:
        clear_rectangle(c, p[0].x, p[0].y, p[1].x, p[1].y);
        set_pen(c, p[0].x, p[0].y);
        break;
      case Kind::Rect:
        // The sides go once round from the first corner. For (10,10) and (20,20) they run to
        // (20,10), (20,20), (10,20) and back to (10,10), and the pen is then put on that first
        // corner.
        draw_line(c, p[0].x, p[0].y, p[1].x, p[0].y);
        draw_line(c, p[1].x, p[0].y, p[1].x, p[1].y);
        draw_line(c, p[1].x, p[1].y, p[0].x, p[1].y);
        draw_line(c, p[0].x, p[1].y, p[0].x, p[0].y);
        set_pen(c, p[0].x, p[0].y);
        break;
      case Kind::Circle:
        draw_circle(c, p[0].x, p[0].y, command.a);
        set_pen(c, p[0].x, p[0].y);
        break;
      case Kind::Arc:
        draw_arc(c, p[0].x, p[0].y, command.a, command.b, command.c, command.d, command.e);
        set_pen(c, p[0].x, p[0].y);
        break;
      case Kind::Line:
        for (std::size_t i = 1; i < p.size(); ++i) draw_line(c, p[i - 1].x, p[i - 1].y, p[i].x, p[i].y);
        set_pen(c, p.back().x, p.back().y);
        break;
      case Kind::Move:
        set_pen(c, p[0].x, p[0].y);
        break;
      case Kind::Text:
        move_cursor(c, p[0].x, p[0].y);
        for (char ch : command.text) {
          if (ch == '\x0D') {
            // A line break returns to the x where the text began, not to the screen's edge, before
            // 0x0A is put.
            c.cursor_x = static_cast<std::int16_t>(p[0].x);
            put_character(c, 0x0A);
          } else {
            put_character(c, static_cast<std::uint8_t>(ch));
          }
        }
        // The cursor goes back to the text's start, because the next text's step counts from there
        // and not from the end of the writing. expected_length keeps its cursor in the same way.
        move_cursor(c, p[0].x, p[0].y);
        break;
    }
  }
}

// How long the list must be: each step in its shortest pair, a command
// byte only where a repeated kind does not follow itself.
int pair_size(int dx, int dy) {
  // The range is half open, as in two's complement: limit 4 admits -4..3. Both parts must fit, so
  // (3,-4) takes one byte, (4,0) two and (64,0) three.
  const auto within = [&](int limit) { return dx >= -limit && dx < limit && dy >= -limit && dy < limit; };
  return within(4) ? 1 : within(64) ? 2 : 3;
}
std::size_t expected_length(const std::vector<Command>& commands) {
  std::size_t length = 0;
  Point pen{0, 0}, cursor{0, 0};
  // The kind set here has no effect, since previous_repeats starts false and the first command
  // therefore always counts its command byte.
  Kind previous = Kind::Colour;
  bool previous_repeats = false;
  for (const Command& command : commands) {
    // Settings, lines and moves need a command byte each time; the other kinds can follow
    // themselves without one.
    const bool repeats = command.kind != Kind::Line && command.kind != Kind::Move && !command.points.empty();
    if (!(repeats && previous_repeats && previous == command.kind)) ++length;
    previous = command.kind;
    previous_repeats = repeats;
    if (command.points.empty()) {
      ++length;  // the setting's byte
      continue;
    }
    // A reference, so that assigning to it below moves the pen or the cursor itself. Texts step
    // from the cursor and leave the pen alone.
    Point& from = command.kind == Kind::Text ? cursor : pen;
    // A block or outline steps only to its first corner. The second is stored as a size relative
    // to the first, added below, and does not move the pen.
    const std::size_t steps = command.kind == Kind::Block || command.kind == Kind::Rect ? 1 : command.points.size();
    for (std::size_t i = 0; i < steps; ++i) {
      length += pair_size(command.points[i].x - from.x, command.points[i].y - from.y);
      from = command.points[i];
    }
    switch (command.kind) {
      case Kind::Block:
      case Kind::Rect:
        length += pair_size(command.points[1].x - command.points[0].x, command.points[1].y - command.points[0].y);
        break;
      case Kind::Circle:
        length += 2;
        break;
      case Kind::Arc:
        // The radii are one pair, the turn two bytes, the angles another pair. Radii 30 and 20
        // with angles 0 and 90 take 2 + 2 + 3 = 7 bytes.
        length += pair_size(command.a, command.b) + 2 + pair_size(command.d, command.e);
        break;
      case Kind::Text:
        // The extra byte is the zero that ends the text.
        length += command.text.size() + 1;
        break;
      default:
        break;
    }
  }
  return length;
}

// Runs a list on a blank frame of its own. The drawing target is shared state and points into this
// local array, so it is reset before the function returns.
Frame run_list(const Bytes& list) {
  Frame frame{};
  set_drawing_target(frame.data());
  Window window{};
  window.context = full_screen_context();
  run_picture(window, list);
  reset_drawing_target();
  return frame;
}

// Starts from the same blank frame and full-screen context as run_list, so a differing byte comes
// from the drawing commands.
Frame draw_independently(const std::vector<Command>& commands) {
  Frame frame{};
  set_drawing_target(frame.data());
  GraphicsContext context = full_screen_context();
  set_pen(context, 0, 0);
  move_cursor(context, 0, 0);
  draw_commands(commands, context);
  reset_drawing_target();
  return frame;
}

// Gives 0 to 13 commands, so the empty picture is among the cases.
std::vector<Command> random_commands(std::mt19937& random) {
  std::vector<Command> commands;
  for (std::size_t n = random() % 14; n > 0; --n) commands.push_back(random_command(random));
  return commands;
}

std::string source_of(const std::vector<Command>& commands) {
  std::string source;
  for (const Command& command : commands) source += source_line(command) + "\n";
  return source;
}

TEST(PictureRoundTrip, CompiledSourcesDrawWhatTheIndependentInterpreterDraws) {
  std::mt19937 random(4242);
  for (int round = 0; round < 600; ++round) {
    const std::vector<Command> commands = random_commands(random);
    const std::string source = source_of(commands);
    const CompiledPicture compiled = compile_picture_source(source, 0);
    // The streamed message is evaluated only when the assertion fails, so front() is not called on
    // an empty vector.
    ASSERT_TRUE(compiled.errors.empty()) << source << compiled.errors.front().message;
    ASSERT_EQ(compiled.list.size(), expected_length(commands)) << source;
    ASSERT_EQ(run_list(compiled.list), draw_independently(commands)) << source;

    // unpicture then picture: the same bytes.
    const std::string listed = list_picture_source(compiled.list);
    const CompiledPicture again = compile_picture_source(listed, 0);
    ASSERT_TRUE(again.errors.empty()) << listed;
    // Equal bytes can be asked for here because the list came from the compiler, already in its
    // shortest forms. The lists of the next test are only held to the same drawing.
    ASSERT_EQ(again.list, compiled.list) << source << "\n--\n" << listed;
  }
}

TEST(PictureRoundTrip, AnyListListsAsSourceThatDrawsTheSame) {
  std::mt19937 random(99);
  static constexpr std::uint8_t Commands[] = {0x0F, 0x24, 0x25, 0x26, 0x2A, 0x2C, 0x2E, 0x2F, 0x30, 0x31, 0x33,
                                              0x35, 0x37, 0x38, 0x39, 0x3E, 0x3F, 0x27, 0x00, 0x13, 0x3B};
  for (int round = 0; round < 3000; ++round) {
    Bytes list(random() % 60);
    for (std::uint8_t& b : list) {
      // One byte in four comes from the table and the others are arbitrary, so lists hold unlikely
      // operands and may stop in the middle of a command.
      b = random() % 4 == 0 ? Commands[random() % std::size(Commands)] : static_cast<std::uint8_t>(random());
    }
    const std::string listed = list_picture_source(list);
    const CompiledPicture compiled = compile_picture_source(listed, 0);
    ASSERT_TRUE(compiled.errors.empty()) << listed << compiled.errors.front().message;
    ASSERT_EQ(run_list(compiled.list), run_list(list)) << listed;
    // The frame does not show where the pen stopped, so its final x is compared as well.
    ASSERT_EQ(picture_end_positions(compiled.list).pen_x, picture_end_positions(list).pen_x) << listed;
  }
}

class RenderRoundTrip : public TempDirectoryTest {};

TEST_F(RenderRoundTrip, RenderImportAndRenderGiveTheSamePixels) {
  std::mt19937 random(31);
  for (int round = 0; round < 40; ++round) {
    const CompiledPicture compiled = compile_picture_source(source_of(random_commands(random)), 0);
    ASSERT_TRUE(compiled.errors.empty());
    // Both renders of a round must get the same flag, or their pixels could differ for that reason
    // alone.
    const bool blue = round % 2;
    const RgbImage first = render_picture(compiled.list, blue);
    ASSERT_TRUE(write_png("first.png", first));
    std::string imported;
    ASSERT_TRUE(import_png("first.png", 0, 199, imported));
    // The imported source need not resemble the first one; only the pixels it renders to are
    // compared.
    const CompiledPicture again = compile_picture_source(imported, 0);
    ASSERT_TRUE(again.errors.empty());
    const RgbImage second = render_picture(again.list, blue);
    ASSERT_EQ(second.pixels, first.pixels) << round;
  }
}

}  // namespace
