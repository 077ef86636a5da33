// Defers inside the calculator: reading names, the lines a defer may hold,
// looking defers up, DEF_DEFER and CLRDFR_AUX as lesson code calls them,
// recording, running and stepping, the editor's keys, and the defers check.
#include <deque>
#include <random>
#include <string>
#include <vector>

#include "calc/defers.h"
#include "lisp/builtins.h"
#include "commands_fixture.h"
#include "support/test_names.h"

using namespace commands_test;

namespace {

// A random text of up to `longest` characters from `alphabet`.
std::string random_text(std::mt19937& random, const std::string& alphabet, int longest) {
  std::string text;
  const int length = static_cast<int>(random() % static_cast<unsigned>(longest + 1));
  for (int i = 0; i < length; ++i) text += alphabet[random() % alphabet.size()];
  return text;
}

// Keys the editor reads, one per call; X once they run out.
std::deque<std::uint8_t> EditorKeys;
std::vector<std::uint32_t> MasksAtKeyReads;
std::uint8_t next_editor_key(void*) {
  MasksAtKeyReads.push_back(Mask);
  if (EditorKeys.empty()) return 'X';
  const std::uint8_t key = EditorKeys.front();
  EditorKeys.pop_front();
  return key;
}

class Defers : public CommandsTest {
 protected:
  void SetUp() override {
    CommandsTest::SetUp();
    EditorKeys.clear();
    MasksAtKeyReads.clear();
    callouts.read_guided_key = next_editor_key;
  }

  // Defines a defer through DEF_DEFER; answers its result.
  static LispValue def_defer(LispValue name, LispValue lines) {
    LPUSH(name);
    LPUSH(lines);
    DEF_DEFER();
    return LPOP();
  }
  // A list of texts.
  static LispValue texts(std::initializer_list<const char*> lines) {
    const int depth = StackTop;
    for (const char* line : lines) LPUSH(make_text(line));
    LPUSH(NIL);
    for (std::size_t i = 0; i < lines.size(); ++i) CONS();
    const LispValue list = LPOP();
    StackTop = depth;
    value_cell(id::LIST) = list;  // kept reachable until it is used
    return list;
  }
  static void define(const char* name, std::initializer_list<const char*> lines) {
    ASSERT_NE(def_defer(make_text(name), texts(lines)), NIL) << name;
  }
  static std::string defers() { return printed(value_cell(id::DEFERCMDS)); }
  // Makes the typed expression current without drawing anything.
  static void make_current(const std::string& typed) {
    expression(typed);
    value_cell(id::DISPLAY) = LPOP();
  }
};

// ---- read_defer_name ----------------------------------------------------------------

struct NameCase {
  const char* text;
  bool private_allowed;
  const char* read;  // printed result
  int end;           // position after the word
};
void PrintTo(const NameCase& c, std::ostream* os) { *os << '"' << c.text << '"' << (c.private_allowed ? " $" : ""); }

class ReadDeferName : public Defers, public testing::WithParamInterface<NameCase> {};

TEST_P(ReadDeferName, ReadsTheNameOrNothing) {
  const NameCase& c = GetParam();
  LPUSH(make_text(c.text));
  int position = 0;
  const LispValue name = read_defer_name(StackTop, position, c.private_allowed);
  EXPECT_EQ(printed(name), c.read);
  EXPECT_EQ(position, c.end);
}

const NameCase NameCases[] = {
    {"A1", false, "\"A1\"", 2},
    {"abc", false, "\"ABC\"", 3},
    {"  Run2 7", false, "\"RUN2\"", 6},
    {"D,3", false, "\"D\"", 1},
    {"ABCDEFGH", false, "\"ABCDEFGH\"", 8},
    {"ABCDEFGHI", false, "NIL", 9},
    {"ABCDEFGHI 2", false, "NIL", 9},
    {"1A", false, "NIL", 2},
    {"1A 3", false, "NIL", 2},
    {"A-B C", false, "NIL", 3},
    {"$X", false, "NIL", 2},
    {"$X", true, "\"$X\"", 2},
    {"$x9 1", true, "\"$X9\"", 3},
    {"X$", true, "NIL", 2},
    {"$", true, "\"$\"", 1},
    {"", false, "NIL", 0},
    {"   ", true, "NIL", 3},
    {",A", false, "NIL", 0},
    {"ALL", false, "ALL", 3},
    {"all", true, "ALL", 3},
    {"AlLoY 3", false, "ALL", 5},
    {"ALLEN", true, "ALL", 5},
    {"AL", false, "\"AL\"", 2},
    {"\x10X", false, "NIL", 2},
};
INSTANTIATE_TEST_SUITE_P(Names, ReadDeferName, testing::ValuesIn(NameCases), NameFromPrintedCase());

// Random texts: whatever comes back is nothing, ALL, or a name that the
// check accepts and that spells the word read, upper case.
TEST_F(Defers, ReadingRandomTextsGivesOnlyNamesThatCheckOut) {
  std::mt19937 random(14);
  for (int round = 0; round < 3000; ++round) {
    const std::string text = random_text(random, "aZ$9 ,lL.x\x10-", 13);
    const bool private_allowed = random() % 2 == 0;
    LPUSH(make_text(text.c_str()));
    int position = 0;
    const LispValue name = read_defer_name(StackTop, position, private_allowed);
    ASSERT_GE(position, 0);
    ASSERT_LE(position, static_cast<int>(text.size()));
    if (is_text(name)) {
      const std::string read = text_chars(name);
      ASSERT_TRUE(is_defer_name(read.c_str(), private_allowed)) << text;
      std::string typed = text.substr(position - read.size(), read.size());
      for (char& ch : typed) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
      ASSERT_EQ(typed, read) << text;
    } else {
      ASSERT_TRUE(name == NIL || name == id::ALL) << text;
    }
    StackTop = 0;
  }
}

// ---- lines and DEF_DEFER --------------------------------------------------------------

TEST_F(Defers, LinesHoldOnlyWhatATypedLineCanHold) {
  struct Case {
    std::string line;
    bool accepted;
  };
  const std::string longest(LongestCommandText, 'x');
  const Case cases[] = {
      {"ADD 1", true},
      {"", true},
      {"x\x10+\x12(2)\x18y \x1B\x1D\x1F ^()[]!?~`@", true},
      {longest, true},
      {longest + "x", false},
      {"say \"hi\"", false},
      {"x#2", false},
      {"a_b", false},
      {"tab\there", false},
      {"\x7F", false},
      {"\x80", false},
  };
  for (const Case& c : cases) EXPECT_EQ(is_defer_line(make_text(c.line.c_str())), c.accepted) << c.line;
  EXPECT_FALSE(is_defer_line(small_int(3)));
  EXPECT_FALSE(is_defer_line(id::ch('x')));
}

// Lesson code may call DEF_DEFER with anything: only a defer name and a
// proper list of defer lines define, the name upper case, and the flag of
// changes is left alone.
TEST_F(Defers, DefDeferDefinesOnlyFromANameAndLines) {
  struct Case {
    const char* label;
    LispValue name;
    LispValue lines;
    const char* defined;  // the defers afterwards, printed
  };
  const Case cases[] = {
      {"name and lines", make_text("D"), texts({"ADD 1", "SIMP"}), "((\"D\" \"ADD 1\" \"SIMP\"))"},
      {"lower case", make_text("ab3"), texts({"x"}), "((\"AB3\" \"x\"))"},
      {"private", make_text("$st"), texts({"x"}), "((\"$ST\" \"x\"))"},
      {"no lines", make_text("D"), NIL, "NIL"},
      {"ALL first", make_text("ALLOY"), texts({"x"}), "NIL"},
      {"digit first", make_text("1A"), texts({"x"}), "NIL"},
      {"nine letters", make_text("ABCDEFGHI"), texts({"x"}), "NIL"},
      {"a blank", make_text("A B"), texts({"x"}), "NIL"},
      {"identifier name", id::ch('D'), texts({"x"}), "NIL"},
      {"number name", small_int(4), texts({"x"}), "NIL"},
      {"dotted lines", make_text("D"), NIL, "NIL"},
      {"number line", make_text("D"), NIL, "NIL"},
      {"quote in a line", make_text("D"), texts({"a\"b"}), "NIL"},
  };
  for (const Case& c : cases) {
    value_cell(id::DEFERCMDS) = NIL;
    DefersChanged = true;
    LispValue lines = c.lines;
    if (std::string(c.label) == "dotted lines") {
      LPUSH(make_text("x"));
      LPUSH(make_text("y"));
      CONS();
      lines = LPOP();
    } else if (std::string(c.label) == "number line") {
      LPUSH(make_text("x"));
      LPUSH(small_int(2));
      LPUSH(NIL);
      CONS();
      CONS();
      lines = LPOP();
    }
    value_cell(id::LIST) = lines;
    const LispValue result = def_defer(c.name, lines);
    EXPECT_EQ(defers(), c.defined) << c.label;
    EXPECT_EQ(result == NIL, std::string(c.defined) == "NIL") << c.label;
    EXPECT_TRUE(DefersChanged) << c.label;
  }
}

TEST_F(Defers, DefDeferReplacesTheDefersOfItsNameAndKeepsTheOthers) {
  define("A", {"x"});
  define("B", {"y"});
  define("a", {"z"});
  EXPECT_EQ(defers(), "((\"A\" \"z\") (\"B\" \"y\"))");
  LPUSH(make_text("b"));
  CLRDFR_AUX();
  EXPECT_EQ(LPOP(), NIL);
  EXPECT_EQ(defers(), "((\"A\" \"z\"))");
}

TEST_F(Defers, ThePrivateVersionIsFoundFirst) {
  define("X", {"public"});
  define("$X", {"private"});
  define("Y", {"only public"});
  const struct {
    const char* name;
    const char* lines;
  } cases[] = {
      {"X", "(\"private\")"}, {"x", "(\"private\")"}, {"$X", "(\"private\")"},
      {"Y", "(\"only public\")"}, {"$Y", "NIL"}, {"Z", "NIL"}, {"", "NIL"},
  };
  for (const auto& c : cases) EXPECT_EQ(printed(find_defer(make_text(c.name))), c.lines) << c.name;
}

// ---- recording ----------------------------------------------------------------------------

TEST_F(Defers, StopDefinesTheLinesInTypedOrderWithoutTheNewest) {
  run_line("DEFER a1");
  EXPECT_EQ(printed(value_cell(id::DEFER_NAME)), "\"A1\"");
  // What the command loop pushes: every line read, STOP's own last.
  for (const char* line : {"ADD 1", "MUL 2", "STOP"}) {
    LPUSH(make_text(line));
    LPUSH(value_cell(id::DEFER_SEQ));
    CONS();
    value_cell(id::DEFER_SEQ) = LPOP();
  }
  run_line("STOP");
  EXPECT_EQ(defers(), "((\"A1\" \"ADD 1\" \"MUL 2\"))");
  EXPECT_EQ(value_cell(id::DEFER_NAME), NIL);
  EXPECT_TRUE(DefersChanged);

  // Only the line that ended it: nothing is defined, the old defer is gone.
  run_line("DEFER A1");
  value_cell(id::DEFER_SEQ) = texts({"STOP"});
  run_line("STOP");
  EXPECT_EQ(defers(), "NIL");
}

TEST_F(Defers, TheCalculatorRecordsEveryLineAndFailedOnesToo) {
  InCalculator = false;
  Lines = {"DEFER R", "x", "foo+", "ADD", "add 1", "DEFER S", "y", "STOP"};
  run_calculator();
  EXPECT_EQ(defers(), "((\"S\" \"y\") (\"R\" \"x\" \"foo+\" \"ADD\" \"add 1\"))");
}

// The defers check, as the hot keys and the quit check run it: a recording
// ends with all its lines, then the question is asked.
TEST_F(Defers, TheDefersCheckEndsTheRecordingThenAsks) {
  EXPECT_FALSE(defers_check_says_stay());
  EXPECT_TRUE(Questions.empty());

  value_cell(id::DEFER_NAME) = make_text("R");
  value_cell(id::DEFER_SEQ) = texts({"ADD 2", "ADD 1"});
  YesAnswer = true;
  EXPECT_TRUE(defers_check_says_stay());
  EXPECT_EQ(Questions, std::vector<std::string>{"Want to save defers?"});
  EXPECT_EQ(defers(), "((\"R\" \"ADD 1\" \"ADD 2\"))");
  EXPECT_TRUE(DefersChanged);

  YesAnswer = false;
  EXPECT_FALSE(defers_check_says_stay());
  EXPECT_FALSE(DefersChanged);
}

TEST_F(Defers, ClrdfrDeletesOneOrAllAndEndsTheirRecording) {
  define("A", {"x"});
  define("B", {"y"});
  define("$A", {"z"});
  DefersChanged = true;
  run_line("CLRDFR a");
  EXPECT_EQ(defers(), "((\"$A\" \"z\") (\"B\" \"y\"))");
  run_line("CLRDFR $A");
  EXPECT_EQ(defers(), "((\"B\" \"y\"))");
  EXPECT_TRUE(DefersChanged);

  run_line("DEFER C");
  value_cell(id::DEFER_SEQ) = texts({"CLRDFR C", "ADD 3"});
  run_line("CLRDFR c");
  EXPECT_EQ(value_cell(id::DEFER_NAME), NIL);
  EXPECT_EQ(defers(), "((\"B\" \"y\"))");

  run_line("CLRDFR 1B");
  EXPECT_EQ(Messages, std::vector<int>{146});
  run_line("CLRDFR ALLIGATOR");
  EXPECT_EQ(defers(), "NIL");
  EXPECT_FALSE(DefersChanged);
}

// ---- running ------------------------------------------------------------------------------

TEST_F(Defers, RunXRunsThePrivateX) {
  define("X", {"ADD 1"});
  define("$X", {"ADD 2"});
  make_current("y");
  run_line("RUN X");
  EXPECT_EQ(current(), "(SUM y 2)");
  run_line("RUN $X");
  EXPECT_EQ(current(), "(SUM (SUM y 2) 2)");
}

// A line may delete or redefine the running defer: the run goes on with
// the lines it started with; REPEAT looks the defer up again each round.
TEST_F(Defers, ARunKeepsTheLinesItStartedWith) {
  define("D", {"CLRDFR D", "ADD 1", "ADD 2"});
  make_current("y");
  run_line("RUN D");
  EXPECT_EQ(current(), "(SUM (SUM y 1) 2)");
  EXPECT_EQ(defers(), "NIL");

  define("E", {"ADD 1", "CLRDFR E"});
  make_current("y");
  run_line("REPEAT E 3");
  EXPECT_EQ(current(), "(SUM y 1)");
  EXPECT_EQ(Messages, std::vector<int>{132});
}

// A defer that runs itself ends in the stack's own failure, and the
// calculator goes on.
TEST_F(Defers, ADeferThatRunsItselfEndsInTheStacksFailure) {
  define("S", {"RUN S"});
  InCalculator = false;
  Lines = {"RUN S", "x"};
  run_calculator();
  ASSERT_EQ(Messages.size(), 1u);
  EXPECT_TRUE(Messages[0] == 176 || Messages[0] == 209) << Messages[0];
  EXPECT_EQ(current(), "x");
  EXPECT_FALSE(DeferRunning);
}

// While stepping with SHOW on, each line waits for Enter before it runs,
// except the commands that show or wait themselves; TEXT waits after.
TEST_F(Defers, SteppingPausesBeforeEachLine) {
  struct Case {
    const char* line;
    bool show;
    int waits;
  };
  const Case cases[] = {
      {"ADD 1", true, 1}, {"x+1", true, 1},      {"PAUSE", true, 1}, {"SHOW ON", true, 0},
      {"TEXT hi", true, 1}, {"NEXT RUN Q", true, 0}, {"ADD 1", false, 0}, {"TEXT hi", false, 0},
  };
  for (const Case& c : cases) {
    value_cell(id::DEFERCMDS) = NIL;
    define("T", {c.line});
    value_cell(id::SHOW) = c.show ? id::YES : NIL;
    EnterWaits = 0;
    Mask = 0x47016100;
    run_line("STEP T");
    EXPECT_EQ(EnterWaits, c.waits) << c.line << (c.show ? "" : " (SHOW off)");
    EXPECT_EQ(value_cell(id::STEPPING), NIL);
    EXPECT_EQ(Mask, 0x47016100u);
  }
}

// ---- the editor ------------------------------------------------------------------------------

struct EditCase {
  const char* label;
  std::vector<const char*> lines;  // the defer before
  std::string keys;
  std::vector<std::string> typed;  // lines that I reads
  const char* after;               // the defers afterwards
  bool changed;
};
void PrintTo(const EditCase& c, std::ostream* os) { *os << c.label; }

class EditorKeySequence : public Defers, public testing::WithParamInterface<EditCase> {};

TEST_P(EditorKeySequence, LeavesTheDeferAsTheKeysSay) {
  const EditCase& c = GetParam();
  value_cell(id::DEFERCMDS) = NIL;
  if (!c.lines.empty()) {
    for (const char* line : c.lines) LPUSH(make_text(line));
    LPUSH(NIL);
    for (std::size_t i = 0; i < c.lines.size(); ++i) CONS();
    value_cell(id::LIST) = LPOP();
    ASSERT_NE(def_defer(make_text("E"), value_cell(id::LIST)), NIL);
  }
  const LispValue stored = value_cell(id::DEFERCMDS);
  for (char key : c.keys) EditorKeys.push_back(static_cast<std::uint8_t>(key));
  for (const std::string& line : c.typed) Lines.push_back(line);
  Mask = 0x47016100;
  run_line("EDD E");
  EXPECT_EQ(defers(), c.after);
  EXPECT_EQ(DefersChanged, c.changed);
  EXPECT_EQ(value_cell(id::EDSEQ), NIL);
  EXPECT_EQ(value_cell(id::EDAUX), NIL);
  EXPECT_EQ(Mask, 0x47016100u);
  // Every case ends in Q or X, so the editor reads each key once, the
  // last one ending it; the masks are then checked at every read.
  EXPECT_TRUE(EditorKeys.empty());
  EXPECT_EQ(MasksAtKeyReads.size(), c.keys.size());
  for (std::uint32_t mask : MasksAtKeyReads) EXPECT_EQ(mask, 0xB5000000u);
  if (!c.changed) {
    EXPECT_EQ(value_cell(id::DEFERCMDS), stored);
  }
}

const EditCase EditCases[] = {
    {"N_at_END_changes_nothing", {"ADD 1"}, "NNNQ", {}, "((\"E\" \"ADD 1\"))", true},
    {"I_at_END_appends", {"ADD 1"}, "NIQ", {"MUL 2"}, "((\"E\" \"ADD 1\" \"MUL 2\"))", true},
    {"P_at_the_start_stays", {"ADD 1", "ADD 2"}, "PPIQ", {"SUB 1"}, "((\"E\" \"SUB 1\" \"ADD 1\" \"ADD 2\"))", true},
    {"P_steps_back", {"ADD 1", "ADD 2"}, "NNPDQ", {}, "((\"E\" \"ADD 1\"))", true},
    {"D_deletes_at_the_cursor", {"A", "B", "C"}, "NDQ", {}, "((\"E\" \"A\" \"C\"))", true},
    {"D_at_END_does_nothing", {"A"}, "NDQ", {}, "((\"E\" \"A\"))", true},
    {"Q_to_an_empty_list_deletes", {"A", "B"}, "DDQ", {}, "NIL", true},
    {"X_leaves_it_untouched", {"A", "B"}, "DNIX", {"C"}, "((\"E\" \"A\" \"B\"))", false},
    {"lower_case_keys", {"A"}, "niq", {"B"}, "((\"E\" \"A\" \"B\"))", true},
    {"other_keys_beep", {"A"}, "Z7\x86Q", {}, "((\"E\" \"A\"))", true},
    {"a_new_name_starts_empty", {}, "IQ", {"ADD 5"}, "((\"E\" \"ADD 5\"))", true},
    {"a_new_name_left_empty", {}, "Q", {}, "NIL", true},
};
INSTANTIATE_TEST_SUITE_P(Editor, EditorKeySequence, testing::ValuesIn(EditCases), NameFromPrintedCase());

// EDD X with a private $X edits $X's lines, and Q defines X with them.
TEST_F(Defers, EditingAPublicNameStartsFromItsPrivateVersion) {
  define("X", {"public"});
  define("$X", {"private"});
  EditorKeys = {'Q'};
  run_line("EDD X");
  EXPECT_EQ(defers(), "((\"X\" \"private\") (\"$X\" \"private\"))");
  run_line("EDD $X");
  EXPECT_EQ(Messages, std::vector<int>{146});
}

// A hot key that leaves the editor (here Ctrl-Break answered No, which
// throws to SMERROR) drops the edit as X does.
TEST_F(Defers, AHotKeyThatLeavesTheEditorDropsTheEdit) {
  define("E", {"A", "B"});
  struct Leaving {
    static std::uint8_t key(void*) { lisp_throw(id::SMERROR, NIL); }
  };
  callouts.read_guided_key = Leaving::key;
  Mask = 0x47016100;
  run_line("EDD E");
  EXPECT_EQ(defers(), "((\"E\" \"A\" \"B\"))");
  EXPECT_EQ(value_cell(id::EDSEQ), NIL);
  // The mask EDD found, the command's Ctrl-Break bit included; the command
  // loop sets its own before the next line.
  EXPECT_EQ(Mask, 0xC7016100u);
}

// ---- what is left for the files ------------------------------------------------------------

TEST_F(Defers, SaveWantsAPublicDefer) {
  run_line("SAVE X");
  define("$P", {"ADD 1"});
  run_line("SAVE X");
  EXPECT_EQ(Messages, (std::vector<int>{162, 162}));
}

TEST_F(Defers, TheFileHoldsThePublicDefersNewestFirst) {
  define("OLD", {"ADD 1", "x\x10\x12\x18\x1B\x1D\x1F"});
  define("$P", {"hidden"});
  define("NEW", {""});
  EXPECT_EQ(defer_file_bytes(),
            "(DEF_DEFER \"NEW\" '(\r\n\"\"\r\n))\n\r\n\r"
            "(DEF_DEFER \"OLD\" '(\r\n\"ADD 1\"\r\n\"x#&*{}_\"\r\n))\n\r\n\r");
}

struct PathCase {
  const char* text;
  int message;
  const char* path;  // with DeferPath "DEF\"
};
void PrintTo(const PathCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class DeferFilePath : public Defers, public testing::WithParamInterface<PathCase> {};

TEST_P(DeferFilePath, IsBuiltOrRefused) {
  struct Path {
    static const char* deferred() { return "DEF\\"; }
  };
  callouts.defer_path = Path::deferred;
  std::string path = "unchanged";
  EXPECT_EQ(defer_file_path(GetParam().text, path), GetParam().message);
  EXPECT_EQ(path, GetParam().path);
}

const PathCase PathCases[] = {
    {"MYDEFS", 0, "DEF\\MYDEFS.SM"},
    {"my.def", 0, "DEF\\my.SM"},
    {"T1 and more", 0, "DEF\\T1.SM"},
    {"A:X", 0, "A:X.SM"},
    {"C:\\SUB\\Y2", 0, "C:\\SUB\\Y2.SM"},
    {"SUB\\Z", 0, "SUB\\Z.SM"},
    {"ABCDEFGH", 0, "DEF\\ABCDEFGH.SM"},
    {"NUL", 0, "DEF\\NUL.SM"},
    {"1ABC", 217, "unchanged"},
    {"ABCDEFGHI", 217, "unchanged"},
    {"C:\\X\\", 198, "unchanged"},
    {"C:", 198, "unchanged"},
    {"", 198, "unchanged"},
    {".SM", 198, "unchanged"},
    {"C:\\1X", 217, "unchanged"},
    {"A/B", 217, "unchanged"},
    {"A-B", 217, "unchanged"},
    {"x\x10", 217, "unchanged"},
    {"1AB.\x10", 217, "unchanged"},
};
INSTANTIATE_TEST_SUITE_P(Files, DeferFilePath, testing::ValuesIn(PathCases), NameFromPrintedCase());

// Random texts: a path comes only from a letter-led base of at most eight
// characters, and always ends in .SM.
TEST_F(Defers, RandomFileNamesAreBuiltOnlyFromGoodNames) {
  std::mt19937 random(214);
  for (int round = 0; round < 3000; ++round) {
    const std::string text = random_text(random, "aZ9:\\. -$", 15);
    std::string path;
    const int message = defer_file_path(text.c_str(), path);
    ASSERT_TRUE(message == 0 || message == 198 || message == 217) << text;
    if (message != 0) continue;
    ASSERT_GE(path.size(), 4u);
    ASSERT_EQ(path.substr(path.size() - 3), ".SM") << text;
    const std::string name = path.substr(0, path.size() - 3);
    const std::size_t cut = name.find_last_of("\\:");
    const std::string base = cut == std::string::npos ? name : name.substr(cut + 1);
    ASSERT_FALSE(base.empty()) << text;
    ASSERT_LE(base.size(), 8u) << text;
    ASSERT_TRUE(std::isalpha(static_cast<unsigned char>(base[0]))) << text;
  }
}

}  // namespace
