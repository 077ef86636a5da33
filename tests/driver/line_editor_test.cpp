// The line editor driven by typed keys: what the keys do to the line and
// the cursor, the limit, insert and overwrite, the exponent mode, the
// recall, the function keys, the current expression (F7), the help pages,
// the keys refused with a beep and the guide bits set before each key.
#include "driver/line_editor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "lessons/hot_keys.h"
#include "lessons/key_guide_mask.h"
#include "lessons/key_guides.h"
#include "lessons/lessons_natives.h"
#include "lessons/mode_flags.h"
#include "lisp/identifiers.h"
#include "lisp/machine_flags.h"
#include "lisp/stores.h"
#include "lisp/value_stack.h"
#include "math/engine_natives.h"
#include "platform/bios.h"
#include "platform/callouts.h"
#include "platform/clock.h"
#include "platform/frontend.h"
#include "platform/key_feed.h"
#include "platform/key_script.h"
#include "platform/keyguide_service.h"
#include "platform/unwind.h"
#include "screen/frame_buffer.h"
#include "screen/keyboard.h"
#include "screen/sound.h"
#include "screen/windows.h"
#include "support/frame_probe.h"

namespace {

// The calculator's live keys while it waits for a line, MENU included.
constexpr KeyMask CalculatorMask = {0x4701, 0xE900};
// Sign-on's live keys (EXIT), with the graph grid key added as the tests'
// probe.
constexpr KeyMask SignOnMask = {0x0300, 0x0000};
// The user-list editor's typing bits: letters, Enter, blank and digits.
constexpr KeyMask UserListTypingBits = {0x3002, 0x0060};

// What the probe key (Alt+G, the graph grid hot key) saw: the live keys
// and the window's text cursor as they stood while a key was awaited.
struct Probe {
  KeyMask mask;
  int cursor_x, cursor_y;
  int help_box_pixel;  // a pixel inside the HELP guide's box
};
std::vector<Probe> probes;
Window* probed_window = nullptr;
// Run at each probe instead of the plain record, when set.
void (*probe_action)() = nullptr;
void record_probe() {
  probes.push_back({KeyGuideMask, probed_window->context.cursor_x, probed_window->context.cursor_y,
                    pixel_at(CgaMemory.data(), 5, 1)});
  if (probe_action) probe_action();
}

std::vector<int> reported_errors;
void record_reported_error(int number) { reported_errors.push_back(number); }

std::vector<std::string> help_members;
void record_help_member(const char* member) { help_members.emplace_back(member); }
std::vector<std::string> command_help_lines;
void record_command_help(const char* line) { command_help_lines.emplace_back(line); }

// The sign-on name box: x 110..198, y 120..109, unframed, dark on light.
Window SignOnBox{};

enum class Mode { SignOn, Calculator, Lesson };

// One edit: where it runs, what the buffer holds first and the keys typed.
struct EditRun {
  Mode mode;
  std::string initial;
  std::string script;
  KeyMask typing_bits;
  bool insert = false;
};

class LineEditorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    lisp_initialise();
    bind_engine_natives();
    bind_lessons_natives();
    reset_platform();
    reset_callouts();
    install_lessons_callouts();
    callouts.report_error = record_reported_error;
    reset_key_guide_service();
    close_all_windows();
    reset_windows();
    reset_drawing_target();
    CgaMemory.fill(0);
    reset_hot_key_hooks();
    hot_key_hooks.graph_grid = record_probe;
    reset_help_viewer_hooks();
    InCalculator = false;
    SigningOn = false;
    MenuActive = false;
    DeferRunning = false;
    MenuCoversStrip = false;
    BreakFlag = false;
    ErrorBeepEnabled = true;
    KeyGuideMask = {0, 0};
    DrawnKeyGuideMask = {0, 0};
    LineEditorStart = {0, 0, false};
    clear_recall_line();
    HelpPageIndex = -1;
    probes.clear();
    probe_action = nullptr;
    reported_errors.clear();
    help_members.clear();
    command_help_lines.clear();
    beep_cycles = measure_one_beep();
  }

  void TearDown() override {
    close_all_windows();
    InCalculator = false;
    SigningOn = false;
    probe_action = nullptr;
    reset_hot_key_hooks();
    reset_help_viewer_hooks();
    reset_platform();
    reset_callouts();
  }

  // How long one error beep keeps the clock busy.
  static TimerCycles measure_one_beep() {
    const TimerCycles before = clock_now();
    error_beep();
    return clock_now() - before;
  }

  static void type_keys(const std::string& script) {
    std::vector<KeyEvent> events;
    KeyScriptError error;
    ASSERT_TRUE(parse_key_script(script, events, error)) << error.message;
    play_key_script(events);
  }

  // The input window of `mode`, with its text cursor where the caller puts
  // it before editing, and the live keys the caller has set.
  static Window& prepare(Mode mode) {
    switch (mode) {
      case Mode::SignOn:
        SigningOn = true;
        KeyGuideMask = SignOnMask;
        SignOnBox = Window{};
        set_window_rectangle(SignOnBox, 110, 120, 198, 109);
        SignOnBox.context.background = 3;
        SignOnBox.context.foreground = 0;
        move_cursor(SignOnBox.context, 111, 119);
        return SignOnBox;
      case Mode::Calculator:
        InCalculator = true;
        KeyGuideMask = CalculatorMask;
        // The prompt narrows the command line's strip to start at x 9.
        set_clip(CommandLineWindow.context, 9, 22, 318, 13);
        move_cursor(CommandLineWindow.context, 9, 22);
        return CommandLineWindow;
      case Mode::Lesson:
        KeyGuideMask = SignOnMask;
        SignOnBox = Window{};
        set_window_rectangle(SignOnBox, 110, 120, 198, 109);
        move_cursor(SignOnBox.context, 111, 119);
        return SignOnBox;
    }
    return MainWindow;
  }

  // Runs one edit into a buffer of `capacity` bytes and answers the line.
  // The edit runs twice, first with silent beeps: the time the second run
  // takes beyond the first is the time spent beeping, which counts the
  // refused keys. Everything the first run leaves behind is put back.
  std::string edit(const EditRun& run, std::size_t capacity = LineBufferSize) {
    const auto recall = RecallLine;
    const int help_page = HelpPageIndex;
    const std::uint8_t keyboard_flags = bios_keyboard_flags();
    ErrorBeepEnabled = false;
    const TimerCycles silent = timed_edit(run, capacity);
    RecallLine = recall;
    HelpPageIndex = help_page;
    bios_set_keyboard_flags(keyboard_flags);
    probes.clear();
    reported_errors.clear();
    help_members.clear();
    command_help_lines.clear();
    ErrorBeepEnabled = true;
    const TimerCycles beeping = timed_edit(run, capacity);
    beeps = static_cast<int>((beeping - silent + beep_cycles / 2) / beep_cycles);
    return std::string(last_line.data(), strnlen(last_line.data(), last_line.size()));
  }

  // One run of the edit; the line it made is in last_line.
  TimerCycles timed_edit(const EditRun& run, std::size_t capacity) {
    Window& window = prepare(run.mode);
    probed_window = &window;
    last_line.assign(capacity, 0);
    std::copy_n(run.initial.begin(), std::min(run.initial.size(), capacity), last_line.begin());
    type_keys(run.script);
    const TimerCycles before = clock_now();
    try {
      edit_line(window, run.typing_bits, run.insert, std::span<char>(last_line.data(), last_line.size()));
    } catch (const PlatformExit&) {
      ADD_FAILURE() << "the keys ran out before the line was finished: " << run.script;
    }
    return clock_now() - before;
  }

  // The cursor's index in the line at probe `n`, from the text cursor.
  static int cursor_at_probe(std::size_t n, int start_x) {
    EXPECT_LT(n, probes.size());
    if (n >= probes.size()) return -1;
    return (probes[n].cursor_x - start_x) / 8;
  }

  TimerCycles beep_cycles = 1;
  int beeps = 0;
  std::vector<char> last_line;
};

std::string bytes(std::initializer_list<int> codes) {
  std::string text;
  for (int c : codes) text.push_back(static_cast<char>(c));
  return text;
}

// ---- keys typed: the line and the cursor --------------------------------------------

struct KeyCase {
  const char* name;
  Mode mode;
  std::string initial;
  std::string script;  // ends with the probe and then whatever finishes
  std::string line;
  int cursor;  // at the probe
  bool insert = false;
};

void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name << " {" << c.script << "}"; }

const KeyCase KeyCases[] = {
    {"Typing", Mode::Calculator, "", "abc{Alt+G}{Enter}", "abc", 3},
    {"OverwriteInside", Mode::Calculator, "", "abc{Left}{Left}X{Alt+G}{Enter}", "aXc", 2},
    {"InsertInside", Mode::Calculator, "", "abc{Left}{Left}{Ins}X{Alt+G}{Enter}", "aXbc", 2},
    {"InsertFromTheStart", Mode::Calculator, "", "abc{Left}{Left}{Left}XY{Alt+G}{Enter}", "XYabc", 2, true},
    {"InsToggledTwiceOverwrites", Mode::Calculator, "", "ab{Left}{Ins}{Ins}X{Alt+G}{Enter}", "aX", 2},
    {"BackspaceAtTheEnd", Mode::Calculator, "", "abc{Backspace}{Alt+G}{Enter}", "ab", 2},
    {"BackspaceInside", Mode::Calculator, "", "abc{Left}{Left}{Backspace}{Alt+G}{Enter}", "bc", 0},
    {"DelUnderTheCursor", Mode::Calculator, "", "abc{Left}{Left}{Del}{Alt+G}{Enter}", "ac", 1},
    {"RightStepsOver", Mode::Calculator, "", "abc{Left}{Left}{Right}{Alt+G}{Enter}", "abc", 2},
    {"CtrlBackspaceEmpties", Mode::Calculator, "", "abc{Ctrl+Backspace}d{Alt+G}{Enter}", "d", 1},
    {"SignsOfTheKeyTable", Mode::Calculator, "", "2*x#{Alt+G}{Enter}", bytes({'2', 0x18, 'x', 0x10}), 4},
    {"RaisedDigit", Mode::Calculator, "", "x{Up}2{Down}+{Alt+G}{Enter}", bytes({'x', 0xB2, '+'}), 3},
    {"UpTwiceTypesARaisedCaret", Mode::Calculator, "", "{Up}{Up}{Alt+G}{Enter}", bytes({0xDE}), 1},
    {"RaiseStaysOnUntilDown", Mode::Calculator, "", "x{Up}ab{Down}c{Alt+G}{Enter}", bytes({'x', 0xE1, 0xE2, 'c'}), 4},
    {"RaisedBlank", Mode::Calculator, "", "x{Up} 2{Alt+G}{Enter}", bytes({'x', 0xA0, 0xB2}), 3},
    {"AltF1StartsSolvefor", Mode::Calculator, "", "abc{Alt+F1}x{Alt+G}{Enter}", "SOLVEFOR x", 10},
    {"AltF2StartsGraph", Mode::Calculator, "", "{Alt+F2}{Alt+G}{Enter}", "GRAPH ", 6},
    {"InitialContentIsEdited", Mode::Calculator, "abc", "{Alt+G}{Del}{Enter}", "bc", 0},
    {"InitialContentOverwritten", Mode::Calculator, "abc", "Z{Alt+G}{Enter}", "Zbc", 1},
    {"NameTyping", Mode::SignOn, "", "Ann Lee{Alt+G}{Enter}", "Ann Lee", 7},
};

class LineEditorKeys : public LineEditorTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(LineEditorKeys, GiveTheLineAndCursor) {
  const KeyCase& c = GetParam();
  const KeyMask typing = c.mode == Mode::SignOn ? SignOnTypingBits : CalculatorTypingBits;
  const int start_x = c.mode == Mode::SignOn ? 111 : 9;
  EXPECT_EQ(edit({c.mode, c.initial, c.script, typing, c.insert}), c.line);
  EXPECT_EQ(cursor_at_probe(0, start_x), c.cursor);
  EXPECT_EQ(beeps, 0);
  EXPECT_TRUE(reported_errors.empty());
}

INSTANTIATE_TEST_SUITE_P(Scripts, LineEditorKeys, ::testing::ValuesIn(KeyCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- keys that finish the line with a command -----------------------------------------

struct FinishingCase {
  const char* name;
  Mode mode;
  std::string script;
  std::string line;
};

void PrintTo(const FinishingCase& c, std::ostream* os) { *os << c.name << " {" << c.script << "}"; }

const FinishingCase FinishingCases[] = {
    {"F10IsUndo", Mode::Calculator, "xy{F10}", "UNDO"},
    {"F5IsSimplify", Mode::Calculator, "xy{F5}", "SIMPLIFY"},
    {"F8IsGo", Mode::Calculator, "{F8}", "GO"},
    {"F6IsValue", Mode::Calculator, "x{Left}{F6}", "VALUE"},
    {"F1OnAnEmptyLineIsHelp", Mode::Calculator, "{F1}", "HELP"},
    {"CtrlTIsTheTeacherKey", Mode::SignOn, "ab{Ctrl+T}", bytes({0xF4})},
    {"EnterOnAnEmptyCalculatorLine", Mode::Calculator, "{Enter}", ""},
};

class LineEditorFinishingKeys : public LineEditorTest, public ::testing::WithParamInterface<FinishingCase> {};

TEST_P(LineEditorFinishingKeys, FinishWithTheirLine) {
  const FinishingCase& c = GetParam();
  const KeyMask typing = c.mode == Mode::SignOn ? SignOnTypingBits : CalculatorTypingBits;
  EXPECT_EQ(edit({c.mode, "", c.script, typing}), c.line);
  EXPECT_EQ(beeps, 0);
  EXPECT_EQ(RecallLine.data(), c.line) << "the finished line is kept for recall";
}

INSTANTIATE_TEST_SUITE_P(Keys, LineEditorFinishingKeys, ::testing::ValuesIn(FinishingCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- the limit ------------------------------------------------------------------------

TEST_F(LineEditorTest, LimitFollowsTheClipWidth) {
  struct Case {
    int left, right;
    int limit;
  };
  const Case cases[] = {
      {110, 198, 10},  // the sign-on box
      {0, 319, 39},    // the whole width
      {9, 318, 38},    // the calculator's strip after the prompt
      {24, 112, 10},   // the user-list editor's name box
      {0, 2, 0},       // too narrow for one character
      {0, 0, 0},
  };
  for (const Case& c : cases) {
    Window window{};
    set_window_rectangle(window, c.left, 120, c.right, 109);
    EXPECT_EQ(edit_line_limit(window), c.limit) << c.left << ".." << c.right;
  }
}

TEST_F(LineEditorTest, EleventhLetterOfANameIsRefused) {
  EXPECT_EQ(edit({Mode::SignOn, "", "ABCDEFGHIJK{Alt+G}{Enter}", SignOnTypingBits}), "ABCDEFGHIJ");
  EXPECT_EQ(beeps, 1);
  EXPECT_EQ(cursor_at_probe(0, 111), 10);
}

TEST_F(LineEditorTest, FullNameStillTakesOverwriting) {
  EXPECT_EQ(edit({Mode::SignOn, "", "ABCDEFGHIJ{Left}Z{Enter}", SignOnTypingBits}), "ABCDEFGHIZ");
  EXPECT_EQ(beeps, 0);
}

TEST_F(LineEditorTest, FullNameRefusesInserting) {
  EXPECT_EQ(edit({Mode::SignOn, "", "ABCDEFGHIJ{Left}{Ins}Z{Enter}", SignOnTypingBits}), "ABCDEFGHIJ");
  EXPECT_EQ(beeps, 1);
}

TEST_F(LineEditorTest, RaisedCaretNeedsRoomToo) {
  // Up is live on every line, so the exponent caret checks the room itself.
  EXPECT_EQ(edit({Mode::Calculator, "", "abcd{Up}{Up}{Enter}", CalculatorTypingBits}, 5), "abcd");
  EXPECT_EQ(beeps, 1);
}

TEST_F(LineEditorTest, SmallBufferBoundsTheLine) {
  // A buffer shorter than the window allows: the line stops at the buffer.
  EXPECT_EQ(edit({Mode::Calculator, "", "abcdefg{Enter}", CalculatorTypingBits}, 5), "abcd");
  EXPECT_EQ(beeps, 3);
}

TEST_F(LineEditorTest, InitialContentWithoutTerminatorEndsAtTheBuffer) {
  EXPECT_EQ(edit({Mode::Calculator, "abcdef", "{Enter}", CalculatorTypingBits}, 4), "abc");
}

// ---- refused keys ---------------------------------------------------------------------

TEST_F(LineEditorTest, EnterOnAnEmptyNameIsRefused) {
  EXPECT_EQ(edit({Mode::SignOn, "", "{Enter}A{Enter}", SignOnTypingBits}), "A");
  EXPECT_EQ(beeps, 1);
}

TEST_F(LineEditorTest, SignOnRefusesTheExponentAndCalculatorKeys) {
  EXPECT_EQ(edit({Mode::SignOn, "", "{Up}{F7}{F10}{PgDn}+A{Enter}", SignOnTypingBits}), "A");
  EXPECT_EQ(beeps, 5);
  EXPECT_TRUE(help_members.empty());
  EXPECT_TRUE(reported_errors.empty());
}

TEST_F(LineEditorTest, KeysWithNothingToActOnAreRefused) {
  // At the start: Backspace and Left; at the end: Del and Right; Down
  // without the exponent mode.
  EXPECT_EQ(edit({Mode::Calculator, "", "{Backspace}{Left}ab{Del}{Right}{Down}{Enter}", CalculatorTypingBits}), "ab");
  EXPECT_EQ(beeps, 5);
}

// ---- refused keys reported in batch mode ------------------------------------------------

std::vector<std::string> batch_events;
void record_batch_event(char kind, const char* text) { batch_events.push_back(std::string(1, kind) + " " + text); }

struct RefusalCase {
  const char* name;
  Mode mode;
  std::string script;
  std::size_t capacity;
  std::string line;
  std::vector<std::string> events;  // the batch events of the finished line
};

void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name << " {" << c.script << "}"; }

const std::string FortyOneCharacters = "1/2+1/3+1/4+1/5+1/6+1/7+1/8+1/9+1/10+1/11";

const RefusalCase RefusalCases[] = {
    // The calculator's strip holds 38 characters: the last three are refused.
    {"CalculatorLineTooLong", Mode::Calculator, FortyOneCharacters + "{Enter}", LineBufferSize,
     FortyOneCharacters.substr(0, 38), {"! Line too long: 3 key(s) not typed."}},
    {"NameTooLong", Mode::SignOn, "ABCDEFGHIJKL{Enter}", LineBufferSize, "ABCDEFGHIJ",
     {"! Line too long: 2 key(s) not typed."}},
    // Up is always live: the raised caret finds no room itself.
    {"RaisedCaretWithoutRoom", Mode::Calculator, "abcd{Up}{Up}{Enter}", 5, "abcd",
     {"! Line too long: 1 key(s) not typed."}},
    {"KeysWithNothingToActOn", Mode::Calculator, "{Backspace}{Left}ab{Del}{Right}{Down}{Enter}", LineBufferSize, "ab",
     {"! Key not accepted here: 5 key(s) not typed."}},
    // A sign that no name holds is refused although the line has room.
    {"SignInAName", Mode::SignOn, "A+B{Enter}", LineBufferSize, "AB", {"! Key not accepted here: 1 key(s) not typed."}},
    {"BothKinds", Mode::Calculator, "abcdef{Right}{Enter}", 5, "abcd",
     {"! Line too long: 2 key(s) not typed.", "! Key not accepted here: 1 key(s) not typed."}},
    {"NothingRefused", Mode::Calculator, "abc{Left}{Del}{Enter}", LineBufferSize, "ab", {}},
};

class LineEditorRefusals : public LineEditorTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(LineEditorRefusals, AreReportedOnceTheLineIsFinished) {
  const RefusalCase& c = GetParam();
  batch_events.clear();
  callouts.batch_event = record_batch_event;
  const KeyMask typing = c.mode == Mode::SignOn ? SignOnTypingBits : CalculatorTypingBits;
  timed_edit({c.mode, "", c.script, typing}, c.capacity);
  EXPECT_EQ(std::string(last_line.data()), c.line);
  EXPECT_EQ(batch_events, c.events);
}

INSTANTIATE_TEST_SUITE_P(BatchEvents, LineEditorRefusals, ::testing::ValuesIn(RefusalCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LineEditorTest, RefusalsAreNotReportedOutsideBatchMode) {
  batch_events.clear();
  EXPECT_EQ(edit({Mode::Calculator, "", FortyOneCharacters + "{Enter}", CalculatorTypingBits}),
            FortyOneCharacters.substr(0, 38));
  EXPECT_EQ(beeps, 3);
  EXPECT_TRUE(batch_events.empty());
}

TEST_F(LineEditorTest, RightStopsShortOfTheClipsRightEdge) {
  // A window four characters wide holding a longer line: the cursor may not
  // step into the last cell.
  Window& window = prepare(Mode::Calculator);
  set_clip(window.context, 0, 22, 40, 13);
  move_cursor(window.context, 0, 22);
  probed_window = &window;
  std::array<char, LineBufferSize> buffer{};
  std::string initial = "ABCDEFG";
  std::copy(initial.begin(), initial.end(), buffer.begin());
  type_keys("{Right}{Right}{Right}{Alt+G}{Right}{Alt+G}{Right}{Enter}");
  edit_line(window, CalculatorTypingBits, false, buffer);
  ASSERT_EQ(probes.size(), 2u);
  EXPECT_TRUE(any_live(probes[0].mask, keys::Right)) << "x 24 lies below 40 - 8";
  EXPECT_FALSE(any_live(probes[1].mask, keys::Right)) << "x 32 does not";
  EXPECT_FALSE(any_live(probes[1].mask, keys::Delete));
  EXPECT_EQ(probes[1].cursor_x, 32);
}

// ---- recall ---------------------------------------------------------------------------

TEST_F(LineEditorTest, CtrlLeftRecallsTheLastLine) {
  EXPECT_EQ(edit({Mode::Calculator, "", "FACTOR{Enter}", CalculatorTypingBits}), "FACTOR");
  probes.clear();
  EXPECT_EQ(edit({Mode::Calculator, "", "xy{Ctrl+Left}{Alt+G}{Enter}", CalculatorTypingBits}), "FACTOR");
  EXPECT_EQ(cursor_at_probe(0, 9), 6);
}

TEST_F(LineEditorTest, NothingToRecallAfterALessonMemberStart) {
  EXPECT_EQ(edit({Mode::Calculator, "", "FACTOR{Enter}", CalculatorTypingBits}), "FACTOR");
  clear_recall_line();
  EXPECT_EQ(edit({Mode::Calculator, "", "xy{Ctrl+Left}{Enter}", CalculatorTypingBits}), "");
}

TEST_F(LineEditorTest, RecallIsCutToTheLimit) {
  EXPECT_EQ(edit({Mode::Calculator, "", "ABCDEFGHIJKLMN{Enter}", CalculatorTypingBits}), "ABCDEFGHIJKLMN");
  InCalculator = false;
  EXPECT_EQ(edit({Mode::SignOn, "", "{Ctrl+Left}{Enter}", SignOnTypingBits}), "ABCDEFGHIJ");
}

// ---- F7: the current expression -------------------------------------------------------

// DISPLAY := the sum of the first `count` letters a, b, c, ... and then the
// integer `last` when it is not 0.
void display_letter_sum(int count, int last) {
  LPUSH(id::ch('a'));
  for (int i = 1; i < count; ++i) {
    LPUSH(id::SUM);
    SWAP();
    LPUSH(id::ch(static_cast<unsigned char>('a' + i)));
    LIST3();
  }
  if (last != 0) {
    LPUSH(id::SUM);
    SWAP();
    LPUSH(small_int(last));
    LIST3();
  }
  value_cell(id::DISPLAY) = LPOP();
}

// DISPLAY := x^2 + 1.
void display_square_plus_one() {
  LPUSH(id::SUM);
  LPUSH(id::PWR);
  LPUSH(id::ch('x'));
  LPUSH(small_int(2));
  LIST3();
  LPUSH(small_int(1));
  LIST3();
  value_cell(id::DISPLAY) = LPOP();
}

void display_nothing() { value_cell(id::DISPLAY) = NIL; }
void display_text() { value_cell(id::DISPLAY) = make_text("words"); }
void display_fitting_sum() { display_letter_sum(18, 10); }  // 38 characters: the whole strip
void display_long_sum() { display_letter_sum(20, 0); }      // 39 characters

struct RetrieveCase {
  const char* name;
  void (*set_display)();
  std::string line;
  std::vector<int> errors;
};

void PrintTo(const RetrieveCase& c, std::ostream* os) { *os << c.name; }

const RetrieveCase RetrieveCases[] = {
    {"Expression", display_square_plus_one, bytes({'x', 0xB2, '+', '1'}), {}},
    {"ExactlyFits", display_fitting_sum, "a+b+c+d+e+f+g+h+i+j+k+l+m+n+o+p+q+r+10", {}},
    {"NoExpressionYet", display_nothing, "", {136}},
    {"NoOneLineForm", display_text, "", {136}},
    {"TooLong", display_long_sum, "", {137}},
};

class LineEditorRetrieve : public LineEditorTest, public ::testing::WithParamInterface<RetrieveCase> {};

TEST_P(LineEditorRetrieve, F7PutsTheCurrentExpressionInTheLine) {
  const RetrieveCase& c = GetParam();
  c.set_display();
  // What was typed goes; on failure the line is left empty.
  EXPECT_EQ(edit({Mode::Calculator, "", "old{F7}{Alt+G}{Enter}", CalculatorTypingBits}), c.line);
  EXPECT_EQ(reported_errors, c.errors);
  EXPECT_EQ(cursor_at_probe(0, 9), static_cast<int>(c.line.size())) << "the cursor ends the line";
}

INSTANTIATE_TEST_SUITE_P(CurrentExpression, LineEditorRetrieve, ::testing::ValuesIn(RetrieveCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LineEditorTest, RetrievedExpressionCanBeEditedFurther) {
  display_square_plus_one();
  EXPECT_EQ(edit({Mode::Calculator, "", "{F7}{Backspace}2{Enter}", CalculatorTypingBits}),
            bytes({'x', 0xB2, '+', '2'}));
}

TEST_F(LineEditorTest, F7WorksOnALessonAnswerLine) {
  display_square_plus_one();
  EXPECT_EQ(edit({Mode::Lesson, "", "{F7}{Enter}", CalculatorTypingBits}), bytes({'x', 0xB2, '+', '1'}));
  EXPECT_EQ(beeps, 0);
}

// ---- help pages and command help ------------------------------------------------------

TEST_F(LineEditorTest, PageKeysWalkRoundTheHelpPages) {
  help_viewer_hooks.show_help = record_help_member;
  EXPECT_EQ(edit({Mode::Calculator, "", "{PgDn}{PgDn}{PgDn}{Enter}", CalculatorTypingBits}), "");
  EXPECT_EQ(help_members, (std::vector<std::string>{"help0", "help1", "help2"}));
  EXPECT_EQ(HelpPageIndex, 2);

  help_members.clear();
  HelpPageIndex = -1;
  edit({Mode::Calculator, "", "{PgUp}{PgUp}{Enter}", CalculatorTypingBits});
  EXPECT_EQ(help_members, (std::vector<std::string>{"help7", "help6"}));

  help_members.clear();
  HelpPageIndex = 7;
  edit({Mode::Calculator, "", "{PgDn}{Enter}", CalculatorTypingBits});
  EXPECT_EQ(help_members, (std::vector<std::string>{"help0"}));
  EXPECT_TRUE(reported_errors.empty());
}

TEST_F(LineEditorTest, PageKeyEmptiesTheLine) {
  help_viewer_hooks.show_help = record_help_member;
  EXPECT_EQ(edit({Mode::Calculator, "", "abc{PgUp}{Alt+G}{Enter}", CalculatorTypingBits}), "");
  EXPECT_EQ(cursor_at_probe(0, 9), 0);
}

TEST_F(LineEditorTest, WithoutTheHelpViewerNoHelpIsAvailable) {
  EXPECT_EQ(edit({Mode::Calculator, "", "{PgDn}ab{PgUp}cd{F1}{Enter}", CalculatorTypingBits}), "");
  EXPECT_EQ(reported_errors, (std::vector<int>{166, 166, 166}));
}

TEST_F(LineEditorTest, F1OnATypedLineAsksForItsCommandHelp) {
  help_viewer_hooks.command_help = record_command_help;
  EXPECT_EQ(edit({Mode::Calculator, "", "fac 2{F1}{Alt+G}{Enter}", CalculatorTypingBits}), "");
  EXPECT_EQ(command_help_lines, (std::vector<std::string>{"fac 2"}));
  EXPECT_EQ(cursor_at_probe(0, 9), 0);
}

// ---- the guide bits before each key ---------------------------------------------------

TEST_F(LineEditorTest, CalculatorGuideBitsFollowTheCursor) {
  edit({Mode::Calculator, "", "{Alt+G}a{Alt+G}{Left}{Alt+G}{Up}{Alt+G}{Enter}", CalculatorTypingBits});
  ASSERT_EQ(probes.size(), 4u);
  // Empty line: Enter (the calculator takes empty lines), no Backspace,
  // Left, Del or Right, Down off, the typing bits, F7 and the calculator's
  // function keys on, Ctrl-Break off.
  EXPECT_EQ(probes[0].mask, (KeyMask{0x77AF, 0xF9E1}));
  // After a letter: Backspace and Left come on.
  EXPECT_EQ(probes[1].mask, (KeyMask{0x77BF, 0xF9E5}));
  // Back on the letter at the start: Del and Right instead.
  EXPECT_EQ(probes[2].mask, (KeyMask{0x77EF, 0xF9E9}));
  // The exponent mode brings Down.
  EXPECT_EQ(probes[3].mask, (KeyMask{0x77EF, 0xF9EB}));
}

TEST_F(LineEditorTest, SignOnGuideBitsFollowTheRoomLeft) {
  edit({Mode::SignOn, "", "{Alt+G}ABCDEFGHIJ{Alt+G}{Left}{Alt+G}{Ins}{Alt+G}{Enter}", SignOnTypingBits});
  ASSERT_EQ(probes.size(), 4u);
  // Empty name: no Enter, no exponent keys, no F7; the typing bits.
  EXPECT_EQ(probes[0].mask, (KeyMask{0x33A0, 0x0070}));
  // Full name at its end: the typing bits go, Enter and Backspace stay.
  EXPECT_EQ(probes[1].mask, (KeyMask{0x03B2, 0x0004}));
  // On the last letter: overwriting brings the typing bits back.
  EXPECT_EQ(probes[2].mask, (KeyMask{0x33F2, 0x007C}));
  // Inserting into a full name: not.
  EXPECT_EQ(probes[3].mask, (KeyMask{0x03F2, 0x000C}));
}

TEST_F(LineEditorTest, TypingBitsThatNameEnterKeepItOnAFullLine) {
  // The user-list editor passes Enter among its typing bits; an empty name
  // may be finished (it erases the name), and so may a full one.
  EXPECT_EQ(edit({Mode::Lesson, "", "{Alt+G}{Enter}", UserListTypingBits}), "");
  EXPECT_TRUE(any_live(probes[0].mask, keys::Enter));
  probes.clear();
  EXPECT_EQ(edit({Mode::Lesson, "", "ABCDEFGHIJ{Alt+G}{Enter}", UserListTypingBits}), "ABCDEFGHIJ");
  EXPECT_TRUE(any_live(probes[0].mask, keys::Enter));
  EXPECT_FALSE(any_live(probes[0].mask, keys::Letters));
  EXPECT_EQ(beeps, 0);
}

TEST_F(LineEditorTest, FinishingRestoresTheMaskAndClearsTheStrip) {
  edit({Mode::Calculator, "", "ab{Enter}", CalculatorTypingBits});
  EXPECT_EQ(KeyGuideMask, CalculatorMask);
  EXPECT_EQ(DrawnKeyGuideMask, (KeyMask{0, 0}));
  for (int x = 0; x < 320; x += 7) EXPECT_EQ(pixel_at(CgaMemory.data(), x, 5), 0) << x;
  EXPECT_TRUE(LineEditorStart.recorded);
  EXPECT_EQ(LineEditorStart.x, 9);
  EXPECT_EQ(LineEditorStart.y, 22);
  EXPECT_EQ(CommandLineWindow.context.cursor_x, 9) << "the text cursor goes back to the line's start";
}

// The first probe spoils a pixel of the HELP guide's box; the second sees
// whether the strip was drawn again.
void spoil_then_look() {
  if (probes.size() == 1) store_pixel(5, 1, 0);
}

TEST_F(LineEditorTest, NumLockChangeRedrawsTheStrip) {
  struct Case {
    const char* script;
    int colour;  // of the spoiled pixel at the second probe
  };
  const Case cases[] = {
      {"{Alt+G}a{NumLock}b{Alt+G}{Enter}", 3},
      {"{Alt+G}ab{Alt+G}{Enter}", 0},
  };
  for (const Case& c : cases) {
    probes.clear();
    probe_action = spoil_then_look;
    edit({Mode::Calculator, "", c.script, CalculatorTypingBits});
    ASSERT_EQ(probes.size(), 2u);
    // The HELP box is live and unchanged between the probes: only a full
    // redraw of the strip paints it again.
    EXPECT_EQ(probes[1].help_box_pixel, c.colour) << c.script;
  }
}

// ---- the screen -----------------------------------------------------------------------

TEST_F(LineEditorTest, LineIsRedrawnAfterEachChange) {
  edit({Mode::SignOn, "", "ABC{Left}{Left}{Backspace}{Enter}", SignOnTypingBits});
  EXPECT_TRUE(text_at(CgaMemory.data(), "BC ", 111, 119, 0, 3));
  edit({Mode::SignOn, "XY", "{Ins}Q{Enter}", SignOnTypingBits});
  EXPECT_TRUE(text_at(CgaMemory.data(), "QXY", 111, 119, 0, 3));
}

}  // namespace
