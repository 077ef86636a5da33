// CATCH, THROW and RETRY over the CatchStack, the system restart, and the
// recovery from machine-stack exhaustion.
#include <gtest/gtest.h>

#include <ostream>

#include <array>
#include <cstdint>

#include "eval_support.h"
#include "lisp/catch.h"
#include "lisp/identifiers.h"
#include "lisp/machine_flags.h"
#include "lisp/machine_stack.h"
#include "lisp/native.h"
#include "platform/keyguide_service.h"
#include "screen/frame_buffer.h"
#include "screen/windows.h"
#include "support/test_names.h"

namespace {

// ---- natives that the forms under test call -----------------------------------

// () pushes working values above its frame, then throws 42 to B.
void push_five_and_throw() {
  native_enter(0);
  for (int i = 0; i < 5; ++i) LPUSH(small_int(i));
  lisp_throw(intern_name("B"), small_int(42));
}

// () retries the frame of A until it has been called three times.
int RetryCalls = 0;
void retry_until_third() {
  int base = native_enter(0);
  if (++RetryCalls < 3) lisp_retry(intern_name("A"));
  native_return(base, small_int(RetryCalls));
}

// () puts a new form into the innermost frame's slot and retries it.
void replace_form_and_retry() {
  native_enter(0);
  slot_ref(CatchStack.frames[CatchStack.depth - 1].stack_position) = value_cell(intern_name("NEWFORM"));
  lisp_retry(intern_name("A"));
}

// () counts its calls, then answers (CATCH (QUOTE B) (QUOTE (RETRYONCE))).
int OuterCalls = 0;
void count_then_catch() {
  int base = native_enter(0);
  ++OuterCalls;
  LPUSH(intern_name("B"));
  push_datum("(RETRYONCE)");
  CATCH();
  native_return(base, slot_value(StackTop));
}

// () retries to the tag NIL on its first call, then answers DONE.
int RetryOnceCalls = 0;
void retry_nil_once() {
  int base = native_enter(0);
  if (++RetryOnceCalls == 1) lisp_retry(NIL);
  native_return(base, intern_name("DONE"));
}

// () nests CATCH frames one inside the other until the CatchStack is full
// and one more is refused.
int NestLevel = 0;
int DeepestCatchDepth = 0;
void nest_catches() {
  int base = native_enter(0);
  ++NestLevel;
  DeepestCatchDepth = std::max(DeepestCatchDepth, CatchStack.depth);
  LPUSH(intern_name("A"));
  // The form's own CATCH is the first frame; the 47th NEST makes the 48th.
  push_datum(NestLevel < CatchStackFrames ? "(NEST)" : "(QUOTE Z)");
  CATCH();
  native_return(base, slot_value(StackTop));
}

// () performs the system restart.
void restart_now() {
  native_enter(0);
  system_restart();
}

// () ends in a fatal unwind, which is no LISP transfer.
void unwind_fatally() {
  native_enter(0);
  fatal_unwind(5);
}

// () a runaway recursion on the machine stack alone; only the machine-stack
// check ends it.
bool KeepRecursing = true;
void recurse_forever() {
  int base = native_enter(0);
  if (KeepRecursing) recurse_forever();
  native_return(base, NIL);
}

// () a runaway recursion through EVAL and APPLY, each level with a large
// frame, so the machine stack runs out before the ValueStack does.
void recurse_through_eval() {
  int base = native_enter(0);
  volatile char pad[32 * 1024];
  pad[0] = 1;
  LPUSH(value_cell(intern_name("DEEPFORM")));
  EVAL();
  native_return(base, static_cast<LispValue>(pad[0]));
}

// () twenty levels deep, a CATCH for A around the runaway recursion.
int LevelsLeft = 0;
void catch_deep_inside() {
  int base = native_enter(0);
  if (--LevelsLeft > 0) {
    catch_deep_inside();
  } else {
    LPUSH(intern_name("A"));
    push_datum("(DEEP)");
    CATCH();
  }
  native_return(base, slot_value(StackTop));
}

// () recurses until little machine stack is left above the exhaustion
// floor, makes a CATCH for every tag there around the runaway recursion,
// and answers FINISHED whatever that CATCH gave.
[[gnu::noinline]] bool near_floor() {
  auto here = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
  return here < MachineStackFloor + 16 * 1024;
}
void catch_near_floor() {
  int base = native_enter(0);
  if (!near_floor()) {
    catch_near_floor();
  } else {
    LPUSH(NIL);
    push_datum("(DEEP)");
    CATCH();
  }
  native_return(base, intern_name("FINISHED"));
}

int WindowRestores = 0;

class CatchTest : public EvaluatorTest {
 protected:
  void SetUp() override {
    EvaluatorTest::SetUp();
    init_machine_stack();
    RetryCalls = OuterCalls = RetryOnceCalls = NestLevel = DeepestCatchDepth = WindowRestores = 0;
    InCalculator = false;
    DeferRunning = false;
    callouts.restore_calculator_windows = [] { ++WindowRestores; };
    bind("PUSHFIVE", push_five_and_throw);
    bind("RETRYCOUNT", retry_until_third);
    bind("REPLACEFORM", replace_form_and_retry);
    bind("OUTERCOUNT", count_then_catch);
    bind("RETRYONCE", retry_nil_once);
    bind("NEST", nest_catches);
    bind("RESTART", restart_now);
    bind("FATAL", unwind_fatally);
    bind("DEEP", recurse_forever);
    bind("DEEPEVAL", recurse_through_eval);
    bind("DEEPINSIDE", catch_deep_inside);
    bind("NEARFLOOR", catch_near_floor);
    push_datum("(DEEPEVAL)");
    value_cell(intern_name("DEEPFORM")) = LPOP();
    push_datum("(QUOTE DONE)");
    value_cell(intern_name("NEWFORM")) = LPOP();
  }
  void TearDown() override {
    InCalculator = false;
    DeferRunning = false;
    EvaluatorTest::TearDown();
  }
  static void bind(const char* name, NativeFunction native) { function_cell(intern_name(name)) = native; }
};

// ---- frames, tags and values -----------------------------------------------------

class CatchFormTest : public CatchTest, public testing::WithParamInterface<FormCase> {};

TEST_P(CatchFormTest, GivesValue) {
  const int depth = StackTop;
  EXPECT_EQ(evaluated(GetParam().form), GetParam().value) << GetParam().form;
  EXPECT_EQ(StackTop, depth);
  EXPECT_EQ(CatchStack.depth, 0);
  EXPECT_TRUE(LispErrors.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Forms, CatchFormTest,
    testing::Values(
        // No throw: the form's value.
        FormCase{"(CATCH (QUOTE A) (QUOTE (CONS 1 2)))", "(1 . 2)"},
        FormCase{"(CATCH (QUOTE A) (QUOTE (THROW (QUOTE A) 5)))", "5"},
        // A throw to B passes the frame of A and lands in the frame of B.
        FormCase{"(CATCH (QUOTE B) (QUOTE (LIST (CATCH (QUOTE A) (QUOTE (THROW (QUOTE B) 9))))))", "9"},
        // A frame with tag NIL catches a throw to any tag.
        FormCase{"(CATCH NIL (QUOTE (THROW (QUOTE ANY) 5)))", "5"},
        FormCase{"(CATCH (QUOTE B) (QUOTE (LIST (CATCH NIL (QUOTE (THROW (QUOTE B) 9))))))", "(9)"},
        // A throw with tag NIL is caught by the innermost frame.
        FormCase{"(CATCH (QUOTE A) (QUOTE (LIST (CATCH (QUOTE B) (QUOTE (THROW NIL 7))))))", "(7)"},
        // The thrown value is evaluated as an argument, then stored as is.
        FormCase{"(CATCH (QUOTE A) (QUOTE (THROW (QUOTE A) (QUOTE (X Y)))))", "(X Y)"},
        // Working values above the frame are cut away.
        FormCase{"(CATCH (QUOTE B) (QUOTE (PUSHFIVE)))", "42"},
        FormCase{"(LIST 1 (CATCH (QUOTE B) (QUOTE (LIST 2 (PUSHFIVE)))) 3)", "(1 42 3)"},
        // RETRY evaluates the frame's slot again.
        FormCase{"(CATCH (QUOTE A) (QUOTE (RETRYCOUNT)))", "3"},
        FormCase{"(CATCH (QUOTE A) (QUOTE (REPLACEFORM)))", "DONE"}), NameFromPrintedCase{});

// THROW and RETRY treat a NIL tag differently: RETRY looks for a frame whose
// tag is NIL, which here is the outer one.
TEST_F(CatchTest, RetryWithNilTagFindsANilFrame) {
  EXPECT_EQ(evaluated("(CATCH NIL (QUOTE (OUTERCOUNT)))"), "DONE");
  EXPECT_EQ(OuterCalls, 2);
  EXPECT_EQ(RetryOnceCalls, 2);
  EXPECT_EQ(CatchStack.depth, 0);
}

TEST_F(CatchTest, FortyEighthCatchIsRefused) {
  EXPECT_EQ(evaluated("(CATCH (QUOTE A) (QUOTE (NEST)))"), "(QUOTE Z)");
  EXPECT_EQ(DeepestCatchDepth, CatchStackFrames);
  ASSERT_EQ(LispErrors.size(), 1u);
  EXPECT_EQ(LispErrors[0].message, "Context stack overflow in CATCH");
  EXPECT_EQ(LispErrors[0].culprit, "NIL");
  EXPECT_EQ(CatchStack.depth, 0);
}

// A throw or retry that no frame takes ends the program with message 104.
TEST_F(CatchTest, UncaughtTransferEndsWith104) {
  for (const char* form : {"(THROW (QUOTE A) 1)", "(CATCH (QUOTE B) (QUOTE (THROW (QUOTE A) 1)))",
                           "(RETRY (QUOTE A))", "(CATCH (QUOTE B) (QUOTE (RETRY NIL)))"}) {
    push_datum(form);
    int value = 0;
    try {
      EVAL();
    } catch (const FatalUnwind& unwind) {
      value = unwind.value;
    }
    EXPECT_EQ(value, 104) << form;
    EXPECT_EQ(CatchStack.depth, 0) << form;
    clear_value_stack();
  }
}

// An unwind that is no LISP transfer takes the frames it passes with it.
TEST_F(CatchTest, FatalUnwindAbandonsFrames) {
  push_datum("(CATCH (QUOTE A) (QUOTE (CATCH (QUOTE B) (QUOTE (FATAL)))))");
  EXPECT_THROW(EVAL(), FatalUnwind);
  EXPECT_EQ(CatchStack.depth, 0);
  clear_value_stack();
  // A later throw to A finds no frame.
  EXPECT_TRUE(ends_in_restart([] { lisp_throw(intern_name("A"), NIL); }));
}

// A throw closes the PopupWindow; a retry leaves it open.
TEST_F(CatchTest, ThrowClosesThePopupWindow) {
  reset_key_guide_service();
  reset_window_list();
  open_window(PopupWindow);
  ASSERT_TRUE(PopupWindow.open);
  EXPECT_EQ(evaluated("(CATCH (QUOTE A) (QUOTE (RETRYCOUNT)))"), "3");
  EXPECT_TRUE(PopupWindow.open);
  EXPECT_EQ(evaluated("(CATCH (QUOTE A) (QUOTE (THROW (QUOTE A) 1)))"), "1");
  EXPECT_FALSE(PopupWindow.open);
  close_all_windows();
}

// ---- the system restart -------------------------------------------------------------

TEST_F(CatchTest, SystemRestartOutsideCalculatorThrowsBackToSkip) {
  EXPECT_EQ(evaluated("(CATCH (QUOTE SKIP) (QUOTE (LIST (CATCH (QUOTE A) (QUOTE (RESTART))))))"), "BACK_CNT");
}

TEST_F(CatchTest, SystemRestartInCalculatorLandsInInnermostFrame) {
  InCalculator = true;
  EXPECT_EQ(evaluated("(CATCH (QUOTE SMERROR) (QUOTE (LIST (CATCH (QUOTE A) (QUOTE (RESTART))))))"), "(NIL)");
}

// ---- machine-stack exhaustion ---------------------------------------------------------

struct RunawayCase {
  const char* form;
  bool in_calculator;
  const char* value;
};

// Names the case by its form in test listings.
void PrintTo(const RunawayCase& c, std::ostream* os) { *os << c.form; }

class RunawayTest : public CatchTest, public testing::WithParamInterface<RunawayCase> {};

// A runaway recursion ends in message 209 and the system restart: the
// calculator's windows come back, the running defer stops, and the throw
// lands in the frame that the restart's tag chooses.
TEST_P(RunawayTest, EndsInMessage209AndRestart) {
  InCalculator = GetParam().in_calculator;
  DeferRunning = true;
  const int depth = StackTop;
  EXPECT_EQ(evaluated(GetParam().form), GetParam().value) << GetParam().form;
  EXPECT_EQ(ReportedErrors, std::vector<int>{209});
  EXPECT_EQ(WindowRestores, 1);
  EXPECT_FALSE(DeferRunning);
  EXPECT_EQ(StackTop, depth);
  EXPECT_EQ(CatchStack.depth, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Recursions, RunawayTest,
    testing::Values(
        RunawayCase{"(CATCH (QUOTE SKIP) (QUOTE (DEEP)))", false, "BACK_CNT"},
        RunawayCase{"(CATCH (QUOTE SKIP) (QUOTE (DEEPEVAL)))", false, "BACK_CNT"},
        RunawayCase{"(CATCH (QUOTE SMERROR) (QUOTE (DEEPEVAL)))", true, "NIL"},
        // The frame of A inside the recursion does not take the restart's
        // throw to SKIP; it goes on outward.
        RunawayCase{"(CATCH (QUOTE SKIP) (QUOTE (LIST (DEEPINSIDE))))", false, "BACK_CNT"},
        // A frame too near the floor leaves the restart to an outer one.
        RunawayCase{"(CATCH (QUOTE SKIP) (QUOTE (NEARFLOOR)))", false, "BACK_CNT"}), NameFromPrintedCase{});

// The CATCH of A twenty levels down runs the restart routine once; its
// throw passes that frame on the way out to SKIP.
TEST_F(CatchTest, RestartRunsOnceFromAnInnerFrame) {
  LevelsLeft = 20;
  EXPECT_EQ(evaluated("(CATCH (QUOTE SKIP) (QUOTE (DEEPINSIDE)))"), "BACK_CNT");
  EXPECT_EQ(ReportedErrors, std::vector<int>{209});
  EXPECT_EQ(WindowRestores, 1);
}

// The restart points drawing back at the display.
TEST_F(CatchTest, RestartDrawsOnTheDisplayAgain) {
  static std::array<std::uint8_t, FrameBufferSize> off_screen;
  set_drawing_target(off_screen.data());
  EXPECT_EQ(evaluated("(CATCH (QUOTE SKIP) (QUOTE (DEEP)))"), "BACK_CNT");
  EXPECT_EQ(drawing_target(), display_memory());
}

// Without any frame the exhaustion reaches the top level, whose restart
// routine ends the program with message 104.
TEST_F(CatchTest, RunawayWithoutFrameReachesTopLevel) {
  push_datum("(DEEP)");
  EXPECT_THROW(EVAL(), MachineStackExhausted);
  EXPECT_TRUE(ends_in_restart([] { machine_stack_restart(); }));
  EXPECT_EQ(ReportedErrors, std::vector<int>{209});
}

// After the recovery the machine works normally again.
TEST_F(CatchTest, MachineWorksAfterRecovery) {
  evaluated("(CATCH (QUOTE SKIP) (QUOTE (DEEP)))");
  EXPECT_EQ(evaluated("(CATCH (QUOTE A) (QUOTE (THROW (QUOTE A) (CONS 1 2))))"), "(1 . 2)");
}

}  // namespace
