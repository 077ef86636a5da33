// The dispatcher: running a line (commands, parameters, expressions), the
// error reports, the interim native, the command loop with its quit check,
// the line reader's raised characters, the prompt, IF and PAUSE, and the
// calculator's entry and exit.
#include <string>
#include <vector>

#include "calc/calculator_natives.h"
#include "calc/lesson_variables.h"
#include "lisp/machine_stack.h"
#include "lisp/native.h"
#include "commands_fixture.h"
#include "support/run_program.h"
#include "support/temp_directory.h"

using namespace commands_test;

namespace {

// What a recording command saw: its arguments, printed, and the mask.
struct Call {
  std::vector<std::string> arguments;
  // The dispatcher changes Mask around a command, so the value seen inside must be kept here;
  // after run_line the global holds its earlier value again.
  std::uint32_t mask;
};
// Outlives a test, so SetUp empties it. An empty list after a line is the proof that the recording
// command was not run.
std::vector<Call> Calls;
// What the recording command leaves as its result.
LispValue RecordedResult = NIL;

// A command that records its arguments (as many as its record asks for)
// and leaves RecordedResult.
void recording_command() {
  // param_count takes in the current expression where the command works on it: for ADDROW it is 4,
  // although the error text asks for 3 parameters. A RestOfLine command has one argument, its
  // text, and its marker must not be used as a count.
  const int count = CommandInProgress->param_count == RestOfLine ? 1 : CommandInProgress->param_count;
  const int base = native_enter(count);
  Call call{{}, Mask};
  // The arguments are kept as printed text, read before native_return gives up the slots, so a
  // test can compare them long after the command has ended.
  for (int i = 0; i < count; ++i) call.arguments.push_back(forms_test::printed(slot_value(base + i)));
  Calls.push_back(call);
  native_return(base, RecordedResult);
}

// A command that leaves one value too many.
void unbalanced_command() {
  // Takes the two arguments ADD is given, the current expression and the typed parameter, and
  // returns properly first. The push after native_return is what leaves the stack one value too
  // high.
  const int base = native_enter(2);
  native_return(base, small_int(1));
  LPUSH(small_int(2));
}

// A command that ends the command loop.
void quitting_command() {
  const int base = native_enter(0);
  // The command itself returns normally; the loop finds the cell set once the line is done, and
  // the quit check can still keep the calculator running.
  value_cell(id::QUITTING) = id::YES;
  native_return(base, NIL);
}

// A command that reports what the calculator's modes are while it runs.
std::vector<LispValue> ModesSeen;
void mode_watching_command() {
  const int base = native_enter(0);
  // The order ERROR, SHOW, DEGREES is the order in which the test lists its expected values.
  ModesSeen = {value_cell(id::ERROR), value_cell(id::SHOW), value_cell(id::DEGREES)};
  native_return(base, NIL);
}

// A command that never stops calling itself; the flag and the frame's
// bytes keep the compiler from turning the call into a loop.
volatile bool KeepRecursing = true;
// No native_return matches the native_enter calls, so when the recursion is cut off the Lisp stack
// is still full of its frames and the dispatcher has to put it back.
void runaway_command() {
  native_enter(0);
  volatile char frame[64] = {};
  if (KeepRecursing) runaway_command();
  // Work after the call means the call is not the last thing done, so every level keeps its own
  // machine frame and the stack really grows.
  frame[0] = static_cast<char>(frame[1] + 1);
}

// The break poll's stand-in: counts its calls.
int BreakPolls = 0;
void count_break_poll() {
  ++BreakPolls;
  // Marks the break as dealt with, as BreakFlag would otherwise still be pending for the next
  // line.
  BreakFlag = false;
}

class Dispatch : public CommandsTest {
 protected:
  // The recorder's globals are shared by the whole program, so what an earlier test left in them
  // must go before the next one runs. BreakPolls is reset by the one test that uses it.
  void SetUp() override {
    CommandsTest::SetUp();
    Calls.clear();
    RecordedResult = NIL;
    ModesSeen.clear();
  }

  // Makes the typed expression current without drawing anything.
  void make_current(const std::string& typed) {
    // expression leaves the parsed value on the stack, and LPOP both stores it and restores the
    // stack height. DISPLAY is set directly, so no line is run for it.
    expression(typed);
    value_cell(id::DISPLAY) = LPOP();
  }
};

// Covers too few and too many parameters, blanks and commas between them, and shortened names: DIF
// and ADDR are reported under the full names DIFFERENTIATE and ADDROW.
TEST_F(Dispatch, WrongParameterCountsReportAndRunNothing) {
  struct Case {
    const char* line;
    const char* message;
    LispValue function;
  };
  const Case cases[] = {
      {"ADD", "ADD needs 1 parameter(s).", id::ADD},
      {"ADD 1 2", "ADD needs 1 parameter(s).", id::ADD},
      {"add 1,2", "ADD needs 1 parameter(s).", id::ADD},
      {"GO x", "GO needs 0 parameter(s).", id::GO},
      {"GO 1 2 3", "GO needs 0 parameter(s).", id::GO},
      {"DIF", "DIFFERENTIATE needs 1 parameter(s).", id::DIFF},
      {"FACTOR 2", "FACTOR needs 0 parameter(s).", id::FACTOR},
      {"ADDR 1 2", "ADDROW needs 3 parameter(s).", id::ADDROW},
  };
  for (const Case& c : cases) {
    // The recorder stands in for the real native, so a count error that still ran the function
    // would show up in Calls.
    function_cell(c.function) = recording_command;
    MessageTexts.clear();
    make_current("x");
    EXPECT_EQ(run_line(c.line), NIL) << c.line;
    EXPECT_EQ(MessageTexts, std::vector<std::string>{c.message}) << c.line;
    EXPECT_TRUE(Calls.empty()) << c.line;
    EXPECT_EQ(current(), "x") << c.line;
  }
}

TEST_F(Dispatch, ParametersFollowTheCurrentExpression) {
  function_cell(id::ADDROW) = recording_command;
  make_current("x+1");
  // A blank and a comma both separate parameters, and each parameter is parsed as an expression of
  // its own: y^2 arrives as (PWR y 2), behind the current x+1.
  run_line("addrow 1 2,y^2");
  ASSERT_EQ(Calls.size(), 1u);
  EXPECT_EQ(Calls[0].arguments, (std::vector<std::string>{"(SUM x 1)", "1", "2", "(PWR y 2)"}));
}

// Uses the real ADD: x with parameter 3 gives (SUM x 3), and the x it replaces moves to HISTORY.
TEST_F(Dispatch, AShownResultBecomesCurrent) {
  make_current("x");
  run_line("add 3");
  EXPECT_EQ(current(), "(SUM x 3)");
  EXPECT_EQ(printed(value_cell(id::HISTORY)), "x");
}

TEST_F(Dispatch, AResultThatIsNotShownIsDropped) {
  function_cell(id::COLOR) = recording_command;
  RecordedResult = small_int(7);
  make_current("x");
  // run_line still hands the 7 back to its caller; what is dropped is the step that would make it
  // the current expression.
  EXPECT_EQ(run_line("COL 2"), small_int(7));
  EXPECT_EQ(current(), "x");
}

// AD is too short to stand for ADD and is read as A times D, while three letters are enough for
// DIF or COL. Text after a comma is ignored, and leading blanks do not matter.
TEST_F(Dispatch, LinesThatAreNoCommandAreExpressions) {
  struct Case {
    const char* line;
    const char* current;
  };
  const Case cases[] = {
      {"AD 3", "(PROD (PROD A D) 3)"},
      {"sqrt(4)", "(PWR 4 (QUOT 1 2))"},
      {"x+1, anything after the comma", "(SUM x 1)"},
      {"  2 x", "(PROD 2 x)"},
  };
  for (const Case& c : cases) {
    run_line(c.line);
    EXPECT_EQ(current(), c.current) << c.line;
  }
}

TEST_F(Dispatch, AStoredVariableStandsForItsValue) {
  expression("y+2");
  // set_stored_value wants the name below the value. The value of y+2 is already on the stack
  // here, so the name is pushed on top and SWAP puts the two in order.
  LPUSH(id::ch('a'));
  SWAP();
  set_stored_value();
  LPOP();
  run_line("a");
  EXPECT_EQ(current(), "(SUM y 2)");
}

// The case "add )" shows that an unreadable parameter of a good command gives the same 127 as an
// unreadable expression, not a count error, and leaves x current like the others.
TEST_F(Dispatch, UnreadableLinesReport127) {
  for (const char* line : {"exp(x)", "x+", "add )", "2 +* 3"}) {
    Messages.clear();
    make_current("x");
    EXPECT_EQ(run_line(line), NIL) << line;
    EXPECT_EQ(Messages, std::vector<int>{127}) << line;
    EXPECT_EQ(current(), "x") << line;
  }
}

// An empty rest arrives as an empty text, not as a missing parameter, so CLR alone passes the
// count check. Blanks before the text are dropped and those after it kept: "clr   e  " gives "e
// ".
TEST_F(Dispatch, RestOfLineCommandsReceiveTheirTextEvenWhenEmpty) {
  function_cell(id::CLR) = recording_command;
  run_line("CLR");
  run_line("clr   e  ");
  ASSERT_EQ(Calls.size(), 2u);
  EXPECT_EQ(Calls[0].arguments, std::vector<std::string>{"\"\""});
  EXPECT_EQ(Calls[1].arguments, std::vector<std::string>{"\"e  \""});
}

// The two masks differ in the top bit alone, 0x80000000: it is set while the command runs and
// cleared again afterwards, with the other bits untouched.
TEST_F(Dispatch, CtrlBreakIsLiveOnlyWhileTheCommandRuns) {
  function_cell(id::ADD) = recording_command;
  Mask = 0x47016100;
  run_line("ADD 1");
  ASSERT_EQ(Calls.size(), 1u);
  EXPECT_EQ(Calls[0].mask, 0xC7016100u);
  EXPECT_EQ(Mask, 0x47016100u);
}

// A line of blanks counts as empty: it is neither parsed, which would report an error, nor does it
// replace the current expression.
TEST_F(Dispatch, AnEmptyLineOnlyRedrawsTheKeyGuides) {
  make_current("x");
  EXPECT_EQ(run_line("   "), NIL);
  EXPECT_EQ(GuideClears, 1);
  EXPECT_EQ(current(), "x");
  EXPECT_TRUE(Messages.empty());
}

TEST_F(Dispatch, AnUnbalancedCommandIsReportedAndTheStackRepaired) {
  function_cell(id::ADD) = unbalanced_command;
  // The diagnostic goes to stderr and not to the message box, so capturing must start before the
  // line is run.
  testing::internal::CaptureStderr();
  run_line("ADD 1");
  EXPECT_NE(testing::internal::GetCapturedStderr().find("****** Bad lsp in DOSM ******"), std::string::npos);
}

TEST_F(Dispatch, ABalancedCommandWritesNoDiagnostic) {
  testing::internal::CaptureStderr();
  make_current("x");
  run_line("ADD 1");
  EXPECT_EQ(testing::internal::GetCapturedStderr().find("Bad lsp"), std::string::npos);
}

// Without a defer the pop-up is closed at once. While a defer runs the pop-up stays, but a message
// box is still closed, after one wait for Enter so that it can be read.
TEST_F(Dispatch, PopUpsCloseBeforeALineUnlessADeferRuns) {
  open_window(PopupWindow);
  run_line("x");
  EXPECT_FALSE(PopupWindow.open);

  DeferRunning = true;
  open_window(PopupWindow);
  open_window(MessageBox);
  run_line("x");
  EXPECT_TRUE(PopupWindow.open);
  EXPECT_FALSE(MessageBox.open);
  EXPECT_EQ(EnterWaits, 1);
  // DeferRunning is a global, put back so that it does not reach later tests.
  DeferRunning = false;
}

TEST_F(Dispatch, ARunawayCommandEndsOnlyItself) {
  // The machine stack must be set up before the runaway starts, as its recursion is ended by error
  // 209 from the stack check. The add 1 that follows shows that both stacks are usable again and
  // that x is still current.
  init_machine_stack();
  function_cell(id::GO) = runaway_command;
  make_current("x");
  EXPECT_EQ(run_line("GO"), NIL);
  EXPECT_EQ(Messages, std::vector<int>{209});
  run_line("add 1");
  EXPECT_EQ(current(), "(SUM x 1)");
}

TEST_F(Dispatch, APendingBreakIsPolledBeforeTheLine) {
  BreakPolls = 0;
  // The poll is a callout, so the test can count it. With BreakFlag clear it is not called at all;
  // with the flag set it is called once for the line.
  callouts.poll_break = count_break_poll;
  run_line("x");
  EXPECT_EQ(BreakPolls, 0);
  BreakFlag = true;
  run_line("x");
  EXPECT_EQ(BreakPolls, 1);
}

// SMERROR takes the error number from the stack and leaves NIL whether or not it shows anything,
// so callers can pop a result in both modes. With ERROR at NIL a numbered error, a text error and
// a wrong parameter count all stay silent, and Messages still holds just the first 165.
TEST_F(Dispatch, ErrorsShowOnlyWhileTheErrorModeIsOn) {
  LPUSH(small_int(165));
  SMERROR();
  EXPECT_EQ(LPOP(), NIL);
  EXPECT_EQ(Messages, std::vector<int>{165});

  value_cell(id::ERROR) = NIL;
  LPUSH(small_int(165));
  SMERROR();
  EXPECT_EQ(LPOP(), NIL);
  report_error_text("not shown");
  run_line("ADD");
  EXPECT_EQ(Messages, std::vector<int>{165});
  EXPECT_TRUE(MessageTexts.empty());
}

TEST_F(Dispatch, EveryCommandHasANativeOfItsOwn) {
  int checked = 0;  // the loop must have met commands with functions
  for (const CommandEntry& entry : command_records()) {
    // A record without a function has no function cell to look at.
    if (entry.function == NIL) continue;
    ++checked;
    char name[CommandNameField];
    // An empty cell and the interim native are checked apart, so a failure tells an unbound
    // command from one that is bound but not written.
    EXPECT_NE(function_cell(entry.function), nullptr) << command_full_name(entry, name);
    EXPECT_NE(function_cell(entry.function), command_not_available) << command_full_name(entry, name);
  }
  EXPECT_GT(checked, 0);
}

// A command left without a native gets the interim one, which names the
// command and changes nothing.
TEST_F(Dispatch, ACommandWithoutANativeSaysItIsNotAvailableYet) {
  // Binding gives the interim native to cells that are empty, so these two must be emptied first.
  // ADD, which has its own native, is checked to show that binding does not spread further.
  function_cell(id::ZOOM) = nullptr;
  function_cell(id::GRAPHIT) = nullptr;
  bind_calculator_natives();
  EXPECT_EQ(function_cell(id::ZOOM), command_not_available);
  EXPECT_EQ(function_cell(id::GRAPHIT), command_not_available);
  EXPECT_NE(function_cell(id::ADD), command_not_available);
  struct Case {
    const char* line;
    const char* message;
  };
  // The message gives the command's full typed name, GRAPH, also for the short gra, and not the
  // name of its function symbol, GRAPHIT.
  const Case cases[] = {
      {"ZOOM 2", "ZOOM is not available yet."},
      {"graph y=x", "GRAPH is not available yet."},
      {"gra y=x", "GRAPH is not available yet."},
  };
  for (const Case& c : cases) {
    MessageTexts.clear();
    make_current("x");
    EXPECT_EQ(run_line(c.line), NIL) << c.line;
    EXPECT_EQ(MessageTexts, std::vector<std::string>{c.message}) << c.line;
    EXPECT_EQ(current(), "x") << c.line;
  }
}

TEST_F(Dispatch, BindingLeavesNativesAlreadyBound) {
  function_cell(id::GRAPHIT) = recording_command;
  bind_calculator_natives();
  EXPECT_EQ(function_cell(id::GRAPHIT), recording_command);
}

// A raised character is the plain one with its top bit set: 0xB2 is '2' (0x32) plus 0x80. A run of
// them is wrapped once, so two raised digits give ^(23). A raised blank is not part of an
// exponent: it ends the run and becomes an ordinary blank.
TEST_F(Dispatch, RaisedCharactersBecomeBracketedExponents) {
  struct Case {
    std::string edited;
    const char* text;
  };
  const Case cases[] = {
      {"x\xB2", "x^(2)"},
      {"x\xB2+1", "x^(2)+1"},
      {"x\xB2\xB3", "x^(23)"},
      {"x\xB2\xA0y", "x^(2) y"},
      {"\xA0", " "},
      {"a\xAD\xB1", "a^(-1)"},
      {"plain", "plain"},
      {"", ""},
  };
  for (const Case& c : cases) {
    char text[64];
    raised_line_to_text(c.edited.c_str(), text);
    EXPECT_STREQ(text, c.text) << c.edited;
  }
}

// Six bytes hold five characters and the terminator. The whole text ^(1234567) would need eleven,
// so it is cut after the 3, without its closing parenthesis but still terminated.
TEST_F(Dispatch, TheBracketedTextNeverOverrunsItsBuffer) {
  char text[6];
  raised_line_to_text("\xB1\xB2\xB3\xB4\xB5\xB6\xB7", text);
  EXPECT_STREQ(text, "^(123");
}

// The line comes from the scripted Lines and is left on the stack as a text, already converted.
// The mask seen during the read equals the caller's, so SMREAD adds no keys of its own.
TEST_F(Dispatch, SmreadHandsOnTheConvertedLine) {
  Lines = {"x\xB2+1"};
  Mask = 0x47016100;
  SMREAD();
  EXPECT_EQ(printed(LPOP()), "\"x^(2)+1\"");
  ASSERT_EQ(MasksAtLineReads.size(), 1u);
  EXPECT_EQ(MasksAtLineReads[0], 0x47016100u);
  EXPECT_TRUE(CommandLineWindow.open);
  EXPECT_TRUE(text_at(screen(), ">", 1, 22, 2));
}

TEST_F(Dispatch, ThePromptShowsWhetherADeferIsRecorded) {
  SETPROMPT();
  EXPECT_EQ(LPOP(), NIL);
  EXPECT_TRUE(text_at(screen(), ">", 1, 22, 3));
  EXPECT_EQ(CommandLineWindow.context.clip_left, 9);
  EXPECT_EQ(CommandLineWindow.context.foreground, 3);

  // Any value other than NIL in DEFER_NAME means that a defer is being recorded. The same sign at
  // the same place is then matched with 1 instead of 3.
  value_cell(id::DEFER_NAME) = id::ch('d');
  SETPROMPT();
  LPOP();
  EXPECT_TRUE(text_at(screen(), ">", 1, 22, 1));
}

// THEN and ELSE may be left out and may be typed in any case. A false condition without a second
// command leaves x as it is. In the last case the brackets nest, so the inner IF is run as the
// chosen command and gives x+5.
TEST_F(Dispatch, IfRunsTheChosenCommand) {
  struct Case {
    const char* line;
    const char* current;
  };
  const Case cases[] = {
      {"IF [2<3] THEN [ADD 1] ELSE [SUB 1]", "(SUM x 1)"},
      {"if [3<2] then [ADD 1] else [SUB 1]", "(DIF x 1)"},
      {"IF [2=2] [ADD 1] [SUB 1]", "(SUM x 1)"},
      {"IF [2=3] [ADD 1] [SUB 1]", "(DIF x 1)"},
      {"IF [1+1=2] Then [MUL 2]", "(PROD x 2)"},
      {"IF [1>2] [MUL 2]", "x"},
      {"IF [2>=2] [IF [1<2] [ADD 5]]", "(SUM x 5)"},
  };
  for (const Case& c : cases) {
    make_current("x");
    run_line(c.line);
    EXPECT_EQ(current(), c.current) << c.line;
  }
}

// 170 is for a relation that cannot be decided, as x has no value; 171 is for a condition that is
// no relation; 127 is for a missing bracket or a wrong word between the parts. In each case the
// ADD is not run.
TEST_F(Dispatch, IfRefusesWhatCannotDecide) {
  struct Case {
    const char* line;
    int error;
  };
  const Case cases[] = {
      {"IF [x=2] [ADD 1]", 170},
      {"IF [2] [ADD 1]", 171},
      {"IF x=2 [ADD 1]", 127},
      {"IF [2=2 [ADD 1]", 127},
      {"IF [2=2] THAN [ADD 1]", 127},
      {"IF [2=2] [ADD 1", 127},
      {"IF [2=2] ADD 1", 127},
  };
  for (const Case& c : cases) {
    Messages.clear();
    make_current("x");
    run_line(c.line);
    EXPECT_EQ(Messages, std::vector<int>{c.error}) << c.line;
    EXPECT_EQ(current(), "x") << c.line;
  }
}

// The stored 2 replaces a before the relation is tested, so [a=2] is decided as 2=2, where a
// variable without a value would give error 170.
TEST_F(Dispatch, IfSeesStoredVariables) {
  LPUSH(id::ch('a'));
  LPUSH(small_int(2));
  set_stored_value();
  LPOP();
  make_current("x");
  run_line("IF [a=2] [ADD 1]");
  EXPECT_EQ(current(), "(SUM x 1)");
}

TEST_F(Dispatch, PauseWaitsForEnterWithItsOwnKeys) {
  Mask = 0x47016100;
  run_line("PAUSE");
  EXPECT_EQ(EnterWaits, 1);
  // PAUSE may change the mask while it waits, but the caller's keys must be back when it ends.
  EXPECT_EQ(Mask, 0x47016100u);
}

// With nothing changed no question is asked. The answer no gives the changes up, clears
// DefersChanged and allows leaving. The answer yes refuses to leave, shows message 180, waits for
// a key and keeps DefersChanged set, so the question comes again next time.
TEST_F(Dispatch, TheQuitCheckAsksOnlyAboutChangedDefers) {
  EXPECT_TRUE(quit_check_allows_leaving());
  EXPECT_TRUE(Questions.empty());

  DefersChanged = true;
  YesAnswer = false;
  EXPECT_TRUE(quit_check_allows_leaving());
  EXPECT_EQ(Questions, std::vector<std::string>{"Want to save defers?"});
  EXPECT_FALSE(DefersChanged);

  DefersChanged = true;
  YesAnswer = true;
  Mask = 0x47016100;
  EXPECT_FALSE(quit_check_allows_leaving());
  EXPECT_TRUE(DefersChanged);
  EXPECT_EQ(Messages, std::vector<int>{180});
  EXPECT_EQ(KeyWaits, 1);
  EXPECT_EQ(Mask, 0x47016100u);
}

// The whole calculator, from its entry, on scripted lines.
class Calculator : public Dispatch {};

TEST_F(Calculator, RunsLinesUntilItIsLeftAndHandsOverTheResult) {
  // The run has to begin from outside the calculator, so the flag is cleared first.
  InCalculator = false;
  Lines = {"x^2", "add 1"};
  run_calculator();
  EXPECT_EQ(current(), "(SUM (PWR x 2) 1)");
  EXPECT_FALSE(InCalculator);
  EXPECT_EQ(printed(plist_of(id::SAM_VAR)), "((PEXPR SUM (PWR x 2) 1))");
  // Two lines are typed but three reads are made: the third finds no line left, and that ends the
  // calculator.
  EXPECT_EQ(MasksAtLineReads.size(), 3u);
  for (std::uint32_t mask : MasksAtLineReads) EXPECT_EQ(mask, 0x4701E900u);
  EXPECT_FALSE(FullWindow.open);
  EXPECT_FALSE(CommandLineWindow.open);
  EXPECT_EQ(CurrentGraphState, &LessonGraphState);
}

// ERROR, SHOW and DEGREES are swapped with their CALC_ partners on entry and on exit. Inside, all
// three read YES although the lesson has the first two at NIL. SHOW OFF typed inside ends up in
// CALC_SHOW, and the lesson's own cells come back as they were.
TEST_F(Calculator, KeepsItsOwnModesApartFromTheLessons) {
  InCalculator = false;
  value_cell(id::ERROR) = NIL;
  value_cell(id::SHOW) = NIL;
  value_cell(id::CALC_DEGREES) = id::YES;
  function_cell(id::GO) = mode_watching_command;
  Lines = {"GO", "SHOW OFF"};
  run_calculator();
  EXPECT_EQ(ModesSeen, (std::vector<LispValue>{id::YES, id::YES, id::YES}));
  EXPECT_EQ(value_cell(id::ERROR), NIL);
  EXPECT_EQ(value_cell(id::SHOW), NIL);
  EXPECT_EQ(value_cell(id::DEGREES), NIL);
  EXPECT_EQ(value_cell(id::CALC_SHOW), NIL);
  EXPECT_EQ(value_cell(id::CALC_ERROR), id::YES);
  EXPECT_EQ(value_cell(id::CALC_DEGREES), id::YES);
}

TEST_F(Calculator, AnAbandonedCommandEndsOnlyItsLine) {
  // The three bad lines sit between x and add 2, so the final (SUM x 2) shows that neither the
  // current expression nor the loop was harmed by them.
  InCalculator = false;
  // GRAPH's unreadable sample count abandons it from inside the parser.
  Lines = {"x", "exp(x)", "ADD", "GRAPH )", "add 2"};
  run_calculator();
  EXPECT_EQ(current(), "(SUM x 2)");
  EXPECT_EQ(Messages, (std::vector<int>{127, 127}));
  EXPECT_EQ(MessageTexts, std::vector<std::string>{"ADD needs 1 parameter(s)."});
}

// GO sets QUITTING, the answer yes to saving makes the check refuse, and the loop goes on to read
// x. Running out of lines later leaves without a second question.
TEST_F(Calculator, QuittingPassesTheQuitCheck) {
  InCalculator = false;
  function_cell(id::GO) = quitting_command;
  DefersChanged = true;
  YesAnswer = true;
  Lines = {"GO", "x"};
  run_calculator();
  // Asked when GO ended the loop: the student stayed and typed on.
  EXPECT_EQ(Questions.size(), 1u);
  EXPECT_EQ(Messages, std::vector<int>{180});
  EXPECT_EQ(current(), "x");
}

// Every line read while recording is kept; a leave that no line asked for
// drops none of them.
TEST_F(Calculator, RecordedLinesAreKeptToTheLastWhenTheCalculatorIsLeft) {
  // On leaving, the recorded lines are filed in DEFERCMDS under the name D in the order typed, the
  // two recording cells are cleared, and DefersChanged is set so that the quit check will ask
  // about them.
  InCalculator = false;
  value_cell(id::DEFER_NAME) = make_text("D");
  Lines = {"x", "add 1"};
  run_calculator();
  EXPECT_EQ(value_cell(id::DEFER_NAME), NIL);
  EXPECT_EQ(value_cell(id::DEFER_SEQ), NIL);
  EXPECT_EQ(printed(value_cell(id::DEFERCMDS)), "((\"D\" \"x\" \"add 1\"))");
  EXPECT_TRUE(DefersChanged);
}

TEST_F(Calculator, TheMenuKeyGoesOnToTheCourseMenu) {
  InCalculator = false;
  struct MenuKey {
    // Throws out of the middle of the line read, as the menu key does, so run_calculator must
    // still clean up and clear InCalculator before the menu restarts.
    static void leave(void*, char*, int) { lisp_throw(id::QUIT, id::DO_MENU); }
  };
  callouts.edit_line = MenuKey::leave;
  run_calculator();
  EXPECT_EQ(MenuRestarts, std::vector<int>{1});
  EXPECT_FALSE(InCalculator);
}

TEST_F(Calculator, TheMenuKeyIsOfferedUnlessACourseMenuWaits) {
  InCalculator = false;
  struct Waiting {
    static bool yes() { return true; }
  };
  callouts.menu_active = Waiting::yes;
  run_calculator();
  ASSERT_EQ(MasksAtLineReads.size(), 1u);
  // Differs from the usual 0x4701E900 in the bit 0x800 alone, which is the menu key's: it is left
  // out when a course menu is already waiting.
  EXPECT_EQ(MasksAtLineReads[0], 0x4701E100u);
}

// enter_calculator takes its start value from the stack and leaves a result there, hence the push
// and the pop. The symbol d reaches STEP as the text "d".
TEST_F(Calculator, AStartOtherThanQuitStepsThroughThatDefer) {
  InCalculator = false;
  function_cell(id::STEP) = recording_command;
  LPUSH(id::ch('d'));
  enter_calculator();
  LPOP();
  ASSERT_EQ(Calls.size(), 1u);
  EXPECT_EQ(Calls[0].arguments, std::vector<std::string>{"\"d\""});
}

}  // namespace

// The calculator alone, run by the built program on a key script.
namespace {

class CalculatorProgram : public TempDirectoryTest {
 protected:
  // Runs the program without a lesson data file, typing `keys`.
  ProgramRun run_keys(const std::string& keys) {
    // The keys go through a file in the temporary directory, and none.dat is a path that is not
    // created, so the program starts without lesson data.
    write_host_file("keys.txt", keys);
    return run_velmar({"--headless", "--keys=" + root + "/keys.txt", root + "/none.dat", root + "/USERS.BKM", root + "/"});
  }
};

// Every upward call of the calculator reaches its owner: none of the
// stand-in defaults speaks (but the help loader's, whose lesson data file
// is not read yet), and no command leaves the stack unbalanced.
void expect_wired(const ProgramRun& run) {
  std::string err = run.err;
  const std::string help_loader = "velmar: no lesson data file to load help member";
  // Takes out each help loader line together with its newline, since the search below would
  // otherwise match its opening words. The full output is still printed on failure.
  for (std::size_t at; (at = err.find(help_loader)) != std::string::npos;) err.erase(at, err.find('\n', at) - at + 1);
  EXPECT_EQ(err.find("velmar: no "), std::string::npos) << run.err;
  EXPECT_EQ(err.find("Bad lsp"), std::string::npos) << run.err;
}

TEST_F(CalculatorProgram, TheCalcKeyLeavesTheCalculatorAndTheRunEnds) {
  // The scripts cover plain results, reported errors, the help key, IF with undo, and blank lines;
  // F9 then has to end the run with code 0.
  const char* scripts[] = {
      "x^2{Enter}add 1{Enter}{F9}",
      "ADD{Enter}exp(x){Enter}FACTOR{Enter}{F9}",
      "s{F1}{Enter}dif{F1}{Enter}{F9}",
      "IF [2<3] THEN [x] ELSE [y]{Enter}undo{Enter}{F9}",
      "{Enter}   {Enter}{F9}",
  };
  for (const char* keys : scripts) {
    ProgramRun run = run_keys(keys);
    EXPECT_EQ(run.exit_code, 0) << keys << "\n" << run.err;
    expect_wired(run);
  }
}

// The y answers the question that Esc brings up, and the run then ends with 255 rather than the 0
// of F9.
TEST_F(CalculatorProgram, ExitConfirmedEndsTheRunFromTheCalculator) {
  ProgramRun run = run_keys("x+1{Enter}{Esc}y");
  EXPECT_EQ(run.exit_code, 255) << run.err;
  expect_wired(run);
}

TEST_F(CalculatorProgram, TheCalculatorWaitsForTheNextLine) {
  ProgramRun run = run_keys("x+1{Enter}");
  // 240 is the code of a run whose key script is used up while the program still waits for input,
  // so the calculator did not leave by itself.
  EXPECT_EQ(run.exit_code, 240) << run.err;
  expect_wired(run);
}

}  // namespace
