// The compiler of picture source: a reader of one line's words, numbers,
// points and texts, and one routine per command that appends its bytes.
// A line with an error appends nothing.
#include "author/picture_source.h"

#include <algorithm>
#include <cstdint>
#include <span>

#include "author/author_io.h"
#include "lessons/picture_list.h"

namespace {

namespace pc = picture_command;

// Turns picture source into the bytes of a display list, line by line. A LineReader takes the line
// apart and keeps its error, while compile_line builds the bytes and new positions in a LineOutput
// and leaves the Compiler untouched. Only a line that succeeds is appended and hands its positions
// and joinable command to the next one. Source points are absolute and the list holds steps, so
// these positions must stay exact. Lines after an error are still compiled, so one run reports
// errors from several lines.
constexpr int StepLimit = 1024;  // a pair's components lie in -1024..1023
constexpr int LargestTwelveBit = 4095;
constexpr int LargestStyle = 7;
constexpr int LargestWidth = 63;

// The write modes of `colour`, as the packed byte's bits 2-3 hold them.
struct ModeWord {
  const char* word;
  int mode;
};
// Mode 2 has no word here; a picture that uses it has to be written with `raw`.
constexpr ModeWord ModeWords[] = {{"replace", 0}, {"transparent", 1}, {"xor", 3}};

struct Point {
  int x, y;
};

// The reader of one line. Errors keep the first message and its column.
struct LineReader {
  std::string_view text;
  std::size_t at = 0;
  int line = 0;
  bool failed = false;
  PictureSourceError error{};

  // The column of byte `position`: the characters before it, plus one.
  int column_of(std::size_t position) const {
    int column = 1;
    // UTF-8 continuation bytes (10xxxxxx) are not counted, so a two-byte letter before the
    // position moves the column by one.
    for (std::size_t i = 0; i < position && i < text.size(); ++i) column += (text[i] & 0xC0) != 0x80;
    return column;
  }

  bool fail_at(std::size_t position, const std::string& message) {
    // A caller may fail again after an inner failure; the first message is nearer the cause and
    // stays.
    if (!failed) error = {line, column_of(position), message};
    failed = true;
    return false;
  }
  bool fail(const std::string& message) { return fail_at(at, message); }

  void skip_blanks() {
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t' || text[at] == '\r')) ++at;
  }
  // The end of the line's command: its end or a comment.
  bool at_end() {
    // This moves `at` past blanks, so after a false answer text[at] is a valid character that
    // begins the next operand.
    skip_blanks();
    return at == text.size() || text[at] == '#';
  }
  bool ends() { return at_end() || fail("extra operand"); }

  // A word of letters, lower-cased; empty when none stands here.
  std::string word() {
    skip_blanks();
    std::string taken;
    while (at < text.size() && ((text[at] >= 'a' && text[at] <= 'z') || (text[at] >= 'A' && text[at] <= 'Z'))) {
      // Setting bit 0x20 turns 'A' (0x41) into 'a' (0x61); it is right only for letters, which the
      // loop condition ensures.
      taken += static_cast<char>(text[at] | 0x20);
      ++at;
    }
    return taken;
  }

  // A decimal number within [least, most], called `what` in messages.
  bool number(int least, int most, const char* what, int& value) {
    if (at_end()) return fail(std::string("missing operand: ") + what);
    const std::size_t start = at;
    const bool negative = text[at] == '-';
    if (negative) ++at;
    if (at == text.size() || text[at] < '0' || text[at] > '9') {
      // Going back makes the message point at the minus sign instead of at what follows it.
      at = start;
      return fail(std::string("expected ") + what);
    }
    long long magnitude = 0;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
      // The cap keeps a long run of digits from overflowing, and is still far outside the range of
      // an int, so the test below refuses it.
      magnitude = std::min(magnitude * 10 + (text[at] - '0'), 1LL << 40);
      ++at;
    }
    const long long signed_value = negative ? -magnitude : magnitude;
    if (signed_value < least || signed_value > most) {
      return fail_at(start, text_of("number out of range: %s must lie in %d..%d", what, least, most));
    }
    value = static_cast<int>(signed_value);
    return true;
  }

  bool expect(char c, const char* what) {
    skip_blanks();
    if (at < text.size() && text[at] == c) {
      ++at;
      return true;
    }
    return at_end() ? fail(std::string("missing operand: ") + what) : fail(std::string("expected ") + what);
  }

  // A point (x, y) in screen coordinates.
  bool point(Point& p) {
    // The parts are read in order and the first failure ends the chain. Coordinates are held to 16
    // bits because the pen and cursor are.
    return expect('(', "a point (x, y)") && number(INT16_MIN, INT16_MAX, "x", p.x) && expect(',', "',' in a point") &&
           number(INT16_MIN, INT16_MAX, "y", p.y) && expect(')', "')' closing a point");
  }
  bool point_follows() {
    skip_blanks();
    return at < text.size() && text[at] == '(';
  }

  // A colour word or 0-3.
  bool colour(int& value) {
    if (at_end()) return fail("missing operand: a colour");
    const std::size_t start = at;
    // Digits go through number(), so 7 gets the range message and not "unknown colour".
    if (text[at] >= '0' && text[at] <= '9') return number(0, 3, "a colour", value);
    const std::string name = word();
    for (int c = 0; c < 4; ++c) {
      if (name == ColourWords[c]) {
        value = c;
        return true;
      }
    }
    // When no letters stand here the word is empty, and the message shows the character found.
    return fail_at(start, "unknown colour " + (name.empty() ? std::string(1, text[start]) : name));
  }

  // A keyword that must stand here.
  bool keyword(const char* expected) {
    if (at_end()) return fail(std::string("missing operand: ") + expected);
    const std::size_t start = at;
    if (word() == expected) return true;
    at = start;
    return fail(std::string("expected ") + expected);
  }

  bool text_literal(std::vector<std::uint8_t>& bytes);
  bool hex_bytes(std::vector<std::uint8_t>& bytes);
};

// Decodes one UTF-8 character at `text[at]`; false for a malformed one.
bool utf8_character(std::string_view text, std::size_t& at, char32_t& character) {
  const auto lead = static_cast<unsigned char>(text[at]);
  // The lead byte's high bits give the length: 0xxxxxxx 1, 110xxxxx 2, 1110xxxx 3, 11110xxx 4.
  // Anything else, such as a stray continuation byte, gives 0.
  const int length = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 0;
  if (length == 0 || at + length > text.size()) return false;
  // The mask keeps the lead byte's own bits. For C3 A9 it leaves 3, and the loop makes (3 << 6) |
  // 0x29 = 0xE9.
  character = length == 1 ? lead : lead & (0x7F >> length);
  for (int k = 1; k < length; ++k) {
    const auto next = static_cast<unsigned char>(text[at + k]);
    if ((next & 0xC0) != 0x80) return false;
    character = (character << 6) | (next & 0x3F);
  }
  // `at` moves only after the whole character has proved well formed.
  at += static_cast<std::size_t>(length);
  return true;
}

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A text in double quotes: printable ASCII, the font's symbols, and the
// escapes \n (line break), \xHH (any byte but 00), \\ and \".
bool LineReader::text_literal(std::vector<std::uint8_t>& bytes) {
  if (!expect('"', "a text in double quotes")) return false;
  const std::size_t opening = at - 1;
  while (at < text.size()) {
    const std::size_t start = at;
    const char c = text[at];
    if (c == '"') {
      ++at;
      return true;
    }
    if (c == '\\') {
      // A backslash at the end of the line gives '\0', which matches no escape and so ends in the
      // bad-escape message.
      const char escaped = at + 1 < text.size() ? text[at + 1] : '\0';
      if (escaped == 'n' || escaped == '\\' || escaped == '"') {
        bytes.push_back(escaped == 'n' ? PictureLineBreak : static_cast<std::uint8_t>(escaped));
        at += 2;
        continue;
      }
      // The length test must come before the digit tests, since they read text[at + 2] and text[at
      // + 3].
      if (escaped == 'x' && at + 3 < text.size() && hex_digit(text[at + 2]) >= 0 && hex_digit(text[at + 3]) >= 0) {
        const int value = hex_digit(text[at + 2]) * 16 + hex_digit(text[at + 3]);
        // compile_line ends each text with a zero byte, so a zero inside it would cut the text
        // short.
        if (value == 0) return fail_at(start, "bad escape: \\x00 would end the text");
        bytes.push_back(static_cast<std::uint8_t>(value));
        at += 4;
        continue;
      }
      return fail_at(start, "bad escape: use \\n, \\xHH, \\\\ or \\\"");
    }
    char32_t character = 0;
    if (!utf8_character(text, at, character)) return fail_at(start, "a byte that is not UTF-8");
    if (character >= 0x20 && character < 0x7F) {
      bytes.push_back(static_cast<std::uint8_t>(character));
      continue;
    }
    const auto symbol = std::find_if(std::begin(FontSymbols), std::end(FontSymbols),
                                     [&](const FontSymbol& s) { return s.character == character; });
    if (symbol == std::end(FontSymbols)) {
      // Control characters such as a tab come here too, and are refused unless the font lists
      // them.
      return fail_at(start, text_of("character U+%04X is not in the font's texts", static_cast<unsigned>(character)));
    }
    bytes.push_back(symbol->code);
  }
  // The message points at the opening quote, because the end of the line says little about where
  // the text began.
  return fail_at(opening, "unclosed text");
}

// The bytes of `raw`: two hex digits each.
bool LineReader::hex_bytes(std::vector<std::uint8_t>& bytes) {
  if (at_end()) return fail("missing operand: a byte in hex");
  while (!at_end()) {
    const std::size_t start = at;
    while (at < text.size() && text[at] != ' ' && text[at] != '\t' && text[at] != '\r' && text[at] != '#') ++at;
    const std::string_view token = text.substr(start, at - start);
    // The token reaches to the next blank or '#', so "1ff" is refused as a whole and not split
    // into digits.
    if (token.size() != 2 || hex_digit(token[0]) < 0 || hex_digit(token[1]) < 0) {
      return fail_at(start, "not a byte in hex: " + std::string(token));
    }
    bytes.push_back(static_cast<std::uint8_t>(hex_digit(token[0]) * 16 + hex_digit(token[1])));
  }
  return true;
}

// The compiler's state between lines.
struct Compiler {
  std::vector<std::uint8_t> list;
  PicturePositions at;
  std::uint8_t joinable = 0;  // the repeated command the next item may join
};

// What one line appends, and where it leaves the pen and cursor.
struct LineOutput {
  std::vector<std::uint8_t> bytes;
  PicturePositions at;
  std::uint8_t joinable = 0;
  bool raw = false;
};

// A point, and the step to it from (from_x, from_y) (the pen, or for texts
// the text cursor), which moves there; steps wrap as 16-bit positions do.
bool stepped_point(LineReader& reader, LineOutput& out, std::int16_t& from_x, std::int16_t& from_y) {
  reader.skip_blanks();
  const std::size_t where = reader.at;
  Point to{};
  if (!reader.point(to)) return false;
  // A move from x 32767 to -32768 is -65535 as an int and becomes a step of 1, which takes a
  // 16-bit position to the same place.
  const int dx = static_cast<std::int16_t>(to.x - from_x);
  const int dy = static_cast<std::int16_t>(to.y - from_y);
  if (!append_pair(out.bytes, dx, dy)) {
    return reader.fail_at(where, text_of("step (%d, %d) beyond the 3-byte form (-1024..1023)", dx, dy));
  }
  // The references lead into the line's own LineOutput, so a later error on the line leaves the
  // compiler's positions as they were.
  from_x = static_cast<std::int16_t>(to.x);
  from_y = static_cast<std::int16_t>(to.y);
  return true;
}

// The command byte of a repeated command, left out when the line joins
// the previous one's command.
void open_repeated(LineOutput& out, const Compiler& compiler, std::uint8_t command) {
  // After "dot (10, 10)", the line "dot (12, 10)" adds only the pair (2, 0). A joinable of 0
  // matches no command, since byte 0 ends a list.
  if (compiler.joinable != command) out.bytes.push_back(command);
  out.joinable = command;
}

void append_twelve_bit(LineOutput& out, int value) {
  // Six bits go in each byte, the high ones first: 100 gives 1 and 36, and the largest value,
  // 4095, gives 63 and 63.
  out.bytes.push_back(static_cast<std::uint8_t>(value >> 6));
  out.bytes.push_back(static_cast<std::uint8_t>(value & 63));
}

// Points with steps from the pen: `least` to `most` of them.
bool pen_points(LineReader& reader, LineOutput& out, int least, int most) {
  int count = 0;
  while (!reader.at_end()) {
    // The count is tested before another point is read, so a second point after `move` is reported
    // as extra at its own column.
    if (count == most) return reader.fail("extra operand");
    if (!stepped_point(reader, out, out.at.pen_x, out.at.pen_y)) return false;
    ++count;
  }
  return count >= least || reader.fail("missing operand: a point (x, y)");
}

constexpr int AnyNumber = 1 << 30;

// block P Q and rect P Q: the step to P, then Q - P as a pair.
bool corners(LineReader& reader, LineOutput& out) {
  if (!stepped_point(reader, out, out.at.pen_x, out.at.pen_y)) return false;
  reader.skip_blanks();
  const std::size_t second = reader.at;
  Point q{};
  if (!reader.point(q) || !reader.ends()) return false;
  // The pen already stands at P, and Q is not stored, so the next step counts from P. "block (10,
  // 10) (20, 15)" gives the size pair (10, 5).
  const int w = static_cast<std::int16_t>(q.x - out.at.pen_x), h = static_cast<std::int16_t>(q.y - out.at.pen_y);
  return append_pair(out.bytes, w, h) ||
         reader.fail_at(second, text_of("size (%d, %d) beyond the 3-byte form (-1024..1023)", w, h));
}

// One pair operand of plain numbers (arc radii, angles), with the keyword
// that stands before the second when there is one.
bool number_pair(LineReader& reader, LineOutput& out, const char* first, const char* between, const char* second) {
  int a = 0, b = 0;
  if (!reader.number(-StepLimit, StepLimit - 1, first, a)) return false;
  if (between && !reader.keyword(between)) return false;
  if (!reader.number(-StepLimit, StepLimit - 1, second, b)) return false;
  // The answer can be ignored: both numbers were held to -1024..1023 above, which the longest form
  // takes.
  append_pair(out.bytes, a, b);
  return true;
}

// Compiles one command line into `out`.
bool compile_line(LineReader& reader, const Compiler& compiler, LineOutput& out) {
  // Steps are measured from where the last successful line left the pen and cursor.
  out.at = compiler.at;
  const std::size_t start = (reader.skip_blanks(), reader.at);
  const std::string command = reader.word();
  if (command.empty()) return reader.fail("unknown command");
  if (command == "colour" || command == "color") {
    int colour = 0, mode = 0;
    if (!reader.colour(colour)) return false;
    if (!reader.at_end()) {
      const std::size_t where = reader.at;
      const std::string name = reader.word();
      const auto found = std::find_if(std::begin(ModeWords), std::end(ModeWords),
                                      [&](const ModeWord& m) { return name == m.word; });
      if (found == std::end(ModeWords)) return reader.fail_at(where, "unknown write mode " + name);
      mode = found->mode;
      if (!reader.ends()) return false;
    }
    // The colour goes in bits 4-5 and the mode in bits 2-3: a mapped colour of 2 with xor gives 32
    // + 12 = 44. The listing applies the same map to get the word back, so the map must be its own
    // inverse.
    out.bytes = {pc::Colour, static_cast<std::uint8_t>(16 * PictureColourMap[colour] + 4 * mode)};
    return true;
  }
  if (command == "background" || command == "clear") {
    int colour = 0;
    if (!reader.colour(colour) || !reader.ends()) return false;
    // `background` stores the colour number as it is, while `clear` stores it through the map; the
    // listing reads them back with the same difference.
    out.bytes = command == "background" ? std::vector<std::uint8_t>{pc::Background, static_cast<std::uint8_t>(colour)}
                                        : std::vector<std::uint8_t>{pc::ClearScreen, PictureColourMap[colour]};
    return true;
  }
  if (command == "style" || command == "width") {
    const bool style = command == "style";
    int value = 0;
    if (!reader.number(0, style ? LargestStyle : LargestWidth, style ? "a line style" : "a line width", value) ||
        !reader.ends()) {
      return false;
    }
    // Settings leave `joinable` at 0, so a repeated command after one writes its command byte
    // again.
    out.bytes = {style ? pc::Style : pc::Width, static_cast<std::uint8_t>(value)};
    return true;
  }
  if (command == "dot" || command == "flood") {
    open_repeated(out, compiler, command == "dot" ? pc::Dots : pc::Floods);
    return pen_points(reader, out, 1, AnyNumber);
  }
  if (command == "block" || command == "rect") {
    open_repeated(out, compiler, command == "block" ? pc::Blocks : pc::Outlines);
    return corners(reader, out);
  }
  if (command == "circle") {
    open_repeated(out, compiler, pc::Circles);
    int radius = 0;
    if (!stepped_point(reader, out, out.at.pen_x, out.at.pen_y) ||
        !reader.number(0, LargestTwelveBit, "a radius", radius) || !reader.ends()) {
      return false;
    }
    append_twelve_bit(out, radius);
    return true;
  }
  if (command == "arc") {
    open_repeated(out, compiler, pc::Arcs);
    if (!stepped_point(reader, out, out.at.pen_x, out.at.pen_y) ||
        !number_pair(reader, out, "a radius rx", nullptr, "a radius ry")) {
      return false;
    }
    int turn = 0;
    const std::size_t before_turn = (reader.skip_blanks(), reader.at);
    if (reader.word() == "turn") {
      if (!reader.number(0, LargestTwelveBit, "a turn", turn)) return false;
    } else {
      // The word was not "turn", so it is put back for the `from` test below to read.
      reader.at = before_turn;
    }
    // Written even when the line has no turn, as two zero bytes, because the angles come after
    // this field in the list.
    append_twelve_bit(out, turn);
    return reader.keyword("from") && number_pair(reader, out, "a start angle", "to", "an end angle") && reader.ends();
  }
  if (command == "line" || command == "move") {
    // A polyline never joins the one before it: its first point moves the pen, and in a joined
    // command it would be drawn to instead.
    out.bytes.push_back(pc::Polyline);
    return command == "line" ? pen_points(reader, out, 2, AnyNumber) : pen_points(reader, out, 1, 1);
  }
  if (command == "text") {
    open_repeated(out, compiler, pc::Text);
    // Text steps from the text cursor and leaves the pen alone, so lines and texts can alternate
    // without affecting each other's steps.
    if (!stepped_point(reader, out, out.at.cursor_x, out.at.cursor_y) || !reader.text_literal(out.bytes) ||
        !reader.ends()) {
      return false;
    }
    // This zero ends the text within its item; the next joined text starts right after it with its
    // own pair.
    out.bytes.push_back(0);
    return true;
  }
  if (command == "raw") {
    out.raw = true;
    return reader.hex_bytes(out.bytes);
  }
  return reader.fail_at(start, "unknown command " + command);
}

}  // namespace

bool append_pair(std::vector<std::uint8_t>& bytes, int dx, int dy) {
  // The range is half open, as two's complement needs: a limit of 4 means -4..3, which is what
  // three bits hold.
  const auto within = [&](int limit) { return dx >= -limit && dx < limit && dy >= -limit && dy < limit; };
  if (within(4)) {
    // The shortest form that fits is used, and the top two bits tell the forms apart: 01 one byte,
    // 10 two, 11 three. (1, -1) gives 0x40 | 0x08 | 0x07 = 0x4F.
    bytes.push_back(static_cast<std::uint8_t>(0x40 | ((dx & 7) << 3) | (dy & 7)));
  } else if (within(64)) {
    // Seven bits each: (10, -20) packs 0x0A and 0x6C into 0x56C, written as 85 6C.
    const unsigned packed = (static_cast<unsigned>(dx & 0x7F) << 7) | static_cast<unsigned>(dy & 0x7F);
    bytes.push_back(static_cast<std::uint8_t>(0x80 | (packed >> 8)));
    bytes.push_back(static_cast<std::uint8_t>(packed));
  } else if (within(StepLimit)) {
    // Eleven bits each: (100, -200) packs 0x064 and 0x738 into 0x32738, written as C3 27 38.
    const unsigned packed = (static_cast<unsigned>(dx & 0x7FF) << 11) | static_cast<unsigned>(dy & 0x7FF);
    bytes.push_back(static_cast<std::uint8_t>(0xC0 | (packed >> 16)));
    bytes.push_back(static_cast<std::uint8_t>(packed >> 8));
    bytes.push_back(static_cast<std::uint8_t>(packed));
  } else {
    // Nothing has been appended when the pair is refused, so the caller can report it with `bytes`
    // unchanged.
    return false;
  }
  return true;
}

CompiledPicture compile_picture_source(std::string_view source, int limit) {
  CompiledPicture compiled;
  Compiler compiler;
  int crossing_line = 0;
  int line_number = 0;
  std::size_t begin = 0;
  while (begin < source.size()) {
    std::size_t end = source.find('\n', begin);
    if (end == std::string_view::npos) end = source.size();
    LineReader reader{source.substr(begin, end - begin)};
    reader.line = ++line_number;
    // For a last line without a newline this lies one past the end, which still ends the loop.
    begin = end + 1;
    // The whole line is searched before it is compiled, so a NUL inside a comment is refused too.
    const std::size_t nul = reader.text.find('\0');
    if (nul != std::string_view::npos) {
      reader.fail_at(nul, "a NUL in the source");
    } else if (!reader.at_end()) {
      LineOutput out;
      if (compile_line(reader, compiler, out)) {
        compiler.list.insert(compiler.list.end(), out.bytes.begin(), out.bytes.end());
        // Raw bytes are not read here: the positions after them are the
        // ones the list so far leaves, and they join nothing.
        compiler.at = out.raw ? picture_end_positions(compiler.list) : out.at;
        // Taken over from each successful line, so anything that did not open a repeated command
        // clears it.
        compiler.joinable = out.joinable;
        // Only the first line that crosses the limit is kept. Compiling goes on, so later lines
        // still have their errors found; a limit of 0 turns the test off.
        if (limit > 0 && crossing_line == 0 && static_cast<int>(compiler.list.size()) > limit) {
          crossing_line = line_number;
        }
      }
    }
    if (reader.failed) compiled.errors.push_back(reader.error);
  }
  if (crossing_line > 0) {
    // The size given is that of the finished list, not the size at the crossing line, so it shows
    // how much must go.
    compiled.errors.push_back({crossing_line, 1,
                               text_of("the list reaches %zu bytes, above the %d a picture member holds",
                                       compiler.list.size(), limit)});
  }
  // The limit error was added last but belongs to an earlier line; sorting puts it among the
  // others in source order.
  std::stable_sort(compiled.errors.begin(), compiled.errors.end(),
                   [](const PictureSourceError& a, const PictureSourceError& b) { return a.line < b.line; });
  // The list is handed over even when there are errors, and then lacks the failed lines, so
  // callers must look at `errors` before using it.
  compiled.list = std::move(compiler.list);
  return compiled;
}

std::string source_error_line(const std::string& file, const PictureSourceError& error) {
  return text_of("%s:%d:%d: %s", file.c_str(), error.line, error.column, error.message.c_str());
}
