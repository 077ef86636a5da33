// The adaptive sampler on its own, with evaluation callbacks that record
// where the function was sampled: the even steps, the refinements at poles
// and domain edges, the slopes, the chords, the guards and the stop request.
// The calculator's default area: inner columns 170..317 (x = -10..10, 7.4
// pixels a unit), inner rows 74..197 (6.2 pixels a unit).
#include <cmath>
#include <limits>
#include <vector>

#include "graph/graph_fixture.h"
#include "graph/sampler.h"
#include "lisp/machine_flags.h"
#include "screen/keyboard.h"

namespace {

// A function in plain double arithmetic and the parameters it was asked
// for.
struct Recorder {
  explicit Recorder(double (*function)(double)) : f(function) {}
  double (*f)(double);
  std::vector<double> asked;
  // When set, the evaluation with this index raises BreakFlag.
  long break_at = -1;
};

double recorded(void* data, double t) {
  Recorder& recorder = *static_cast<Recorder*>(data);
  if (static_cast<long>(recorder.asked.size()) == recorder.break_at) BreakFlag = true;
  recorder.asked.push_back(t);
  return recorder.f(t);
}

double square(double t) { return t * t; }
double sine(double t) { return std::sin(t); }
double reciprocal(double t) { return t == 0.0 ? UndefinedSample : 1.0 / t; }
double root_of_four_less_square(double t) { return t * t > 4.0 ? UndefinedSample : std::sqrt(4.0 - t * t); }
double three(double) { return 3.0; }

// The top-level parameters of a plot of 101 steps over the default limits.
double grid(int k) { return -10.0 + k * (20.0 / 101); }

// Where the walk went: how many top-level samples it took, and which
// top-level stretches [t(k-1), t(k)] it refined (a refinement starts again
// at t(k-1) right after t(k) was sampled).
struct WalkShape {
  int top_level = 0;
  std::vector<int> refined;  // k of each refined [t(k-1), t(k)]
};

WalkShape shape_of(const std::vector<double>& asked, double (*top)(int)) {
  WalkShape shape;
  int k = -1;
  bool after_top_level = false;
  for (double t : asked) {
    if (t == top(k + 1)) {
      ++k;
      ++shape.top_level;
      after_top_level = true;
      continue;
    }
    if (after_top_level && k >= 1 && t == top(k - 1)) shape.refined.push_back(k);
    after_top_level = false;
  }
  return shape;
}

class SamplerTest : public GraphTest {
 protected:
  void SetUp() override {
    GraphTest::SetUp();
    use_calculator_defaults();
    callouts.poll_break = count_poll;
    polls = 0;
    InCalculator = false;
    BreakFlag = false;
    context = GraphWindow.context;
    set_clip(context, 169, 198, 318, 73);
    set_foreground(context, 3);
  }

  void TearDown() override {
    InCalculator = false;
    BreakFlag = false;
    GraphTest::TearDown();
  }

  // The poll as outside the calculator: it leaves the flag as it is.
  static void count_poll() { ++polls; }

  bool plot(Recorder& recorder, bool horizontal = true, int count = 0, double a = -10, double b = 10) {
    return plot_function(context, PlottedFunction{recorded, &recorder, horizontal}, count, a, b);
  }

  static bool lit(int x, int y) { return pixel(x, y) == 3; }
  static int lit_in(int left, int top, int right, int bottom) {
    int count = 0;
    for (int y = bottom; y <= top; ++y) {
      for (int x = left; x <= right; ++x) count += lit(x, y);
    }
    return count;
  }

  GraphicsContext context{};
  static inline int polls = 0;
};

TEST_F(SamplerTest, ParabolaTakesTheEvenStepsAndNothingElse) {
  Recorder recorder{square};
  EXPECT_TRUE(plot(recorder));
  ASSERT_EQ(recorder.asked.size(), 102u);
  for (int k = 0; k <= 101; ++k) EXPECT_DOUBLE_EQ(recorder.asked[k], grid(k)) << k;
  // The mapped (1, 1) and (2, 4).
  EXPECT_TRUE(lit(251, 142));
  EXPECT_TRUE(lit(259, 161));
  EXPECT_EQ(pixels_outside(169, 198, 318, 73, 3), 0);
}

TEST_F(SamplerTest, SineTakesTheEvenStepsAndNothingElse) {
  Recorder recorder{sine};
  EXPECT_TRUE(plot(recorder));
  EXPECT_EQ(recorder.asked.size(), 102u);
  EXPECT_TRUE(shape_of(recorder.asked, grid).refined.empty());
}

TEST_F(SamplerTest, PoleOfTheReciprocalIsRefinedOnBothSidesOnly) {
  Recorder recorder{reciprocal};
  plot(recorder);
  const WalkShape shape = shape_of(recorder.asked, grid);
  EXPECT_EQ(shape.top_level, 102);
  EXPECT_EQ(shape.refined, (std::vector<int>{51, 52}));
  // Every sample lies within the limits, and the refinements closer to the
  // pole than the even steps.
  double closest = 1.0;
  for (double t : recorder.asked) {
    EXPECT_TRUE(t >= -10.0 && t <= 10.0 + 1e-12) << t;
    closest = std::min(closest, std::fabs(t));
  }
  EXPECT_LT(closest, std::fabs(grid(50)) / 1000.0);
}

TEST_F(SamplerTest, NoChordAcrossThePole) {
  struct Case {
    double ymin, ymax;
    int left, top, right, bottom;  // the box around the pole that stays dark
  };
  const Case cases[] = {
      {-10, 10, 240, 148, 247, 123},
      // Here the samples beside the pole lie inside the window, and a chord
      // from the previous sample's own pixel would cross.
      {-15, 15, 241, 144, 247, 127},
  };
  for (const Case& c : cases) {
    CgaMemory.fill(0);
    set_graph_limits(CalculatorGraphState, -10, 10, c.ymin, c.ymax);
    Recorder recorder{reciprocal};
    plot(recorder);
    EXPECT_EQ(lit_in(c.left, c.top, c.right, c.bottom), 0) << c.ymin;
  }
  // The branches themselves are drawn: (2, 0.5) and (-2, -0.5) under the
  // default limits.
  CgaMemory.fill(0);
  set_default_graph_limits(CalculatorGraphState);
  Recorder recorder{reciprocal};
  plot(recorder);
  EXPECT_TRUE(lit(259, 139));
  EXPECT_TRUE(lit(228, 132));
}

TEST_F(SamplerTest, DomainEdgesAreFoundByRefinement) {
  Recorder recorder{root_of_four_less_square};
  plot(recorder);
  // (-2, 0), (2, 0) and (0, 2) are reached although no even step lands on
  // x = +-2.
  EXPECT_TRUE(lit(228, 136));
  EXPECT_TRUE(lit(259, 136));
  EXPECT_TRUE(lit(244, 148));
  const WalkShape shape = shape_of(recorder.asked, grid);
  EXPECT_EQ(shape.refined.size(), 2u);
}

TEST_F(SamplerTest, VerticalParameterDrawsAColumn) {
  Recorder recorder{three};
  plot(recorder, false);
  for (int row = 73; row <= 198; ++row) EXPECT_TRUE(lit(266, row)) << row;
  EXPECT_EQ(count_colour(3), 198 - 73 + 1);
}

TEST_F(SamplerTest, SlopeCases) {
  SamplerSetup setup{};
  setup.huge = 2e6;
  const double U = UndefinedSample;
  struct Case {
    Sample previous, current;
    double slope;
  };
  const Case cases[] = {
      {{0, U}, {1, U}, 0},          // both undefined
      {{1, 4}, {1, 9}, 0},          // the same parameter
      {{1, U}, {1, 9}, 0},          // the same parameter, one undefined
      {{0, 1}, {1, U}, 2e9},        // the function disappears
      {{0, U}, {1, 1}, -2e9},       // the function appears
      {{1, 1}, {3, 9}, 4},          // a difference quotient
      {{2, 5}, {-2, 1}, 1},         // backwards
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(sample_slope(setup, c.previous, c.current), c.slope)
        << c.previous.t << "," << c.previous.value << " -> " << c.current.t << "," << c.current.value;
  }
}

TEST_F(SamplerTest, CountsAndIntervals) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    int count;
    double a, b;
    std::size_t samples;
  };
  const Case cases[] = {
      {0, -10, 10, 102},    {-5, -10, 10, 102},   {2, -10, 10, 3},    {32767, -10, 10, 32768},
      {101, 10, -10, 102},  // the interval is sorted first
      {5, 3, 3, 0},         {5, nan, 1, 0},       {5, 0, nan, 0},     {5, -inf, 0, 0},
      {5, -1e308, 1e308, 0},  // its length is not finite
  };
  for (const Case& c : cases) {
    Recorder recorder{square};
    plot(recorder, true, c.count, c.a, c.b);
    EXPECT_EQ(recorder.asked.size(), c.samples) << c.count << " over " << c.a << ".." << c.b;
    if (!recorder.asked.empty()) {
      EXPECT_EQ(recorder.asked.front(), std::fmin(c.a, c.b)) << c.count;
    }
  }
}

TEST_F(SamplerTest, DependentRangeOfZeroOrNotFiniteDrawsNothing) {
  const double inf = std::numeric_limits<double>::infinity();
  for (double ymax : {-10.0, inf}) {
    set_graph_limits(CalculatorGraphState, -10, 10, -10, ymax);
    CalculatorGraphState.yrange = ymax - (-10.0);
    Recorder recorder{square};
    EXPECT_FALSE(plot(recorder));
    EXPECT_TRUE(recorder.asked.empty()) << ymax;
  }
}

TEST_F(SamplerTest, WalkWithoutAUsableStepTakesNoSample) {
  SamplerSetup setup{};
  Recorder recorder{square};
  setup.evaluate = recorded;
  setup.data = &recorder;
  setup.low = -10;
  setup.high = 10;
  SamplerRun run = start_sampler_run(setup, context);
  for (double h : {0.0, -1.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
    run_sampler(run, SamplerDepth, 0, 1, h, Sample{0, UndefinedSample});
  }
  // Depth 1 is used up before anything is sampled.
  run_sampler(run, 1, 0, 1, 0.5, Sample{0, UndefinedSample});
  EXPECT_TRUE(recorder.asked.empty());
}

TEST_F(SamplerTest, OutsideTheCalculatorAStopRequestEndsThePlot) {
  Recorder recorder{square};
  recorder.break_at = 40;
  EXPECT_TRUE(plot(recorder));
  EXPECT_EQ(recorder.asked.size(), 41u);
  EXPECT_FALSE(BreakFlag);
  EXPECT_EQ(polls, 1);
  // What was drawn before the request stays: the left branch down to
  // x = -2.08 (columns 221 to 229), nothing right of it.
  EXPECT_GT(lit_in(221, 198, 229, 73), 0);
  EXPECT_EQ(lit_in(230, 198, 318, 73), 0);
}

TEST_F(SamplerTest, InTheCalculatorTheBreakPollDecides) {
  InCalculator = true;
  // Answered Yes: the poll takes the flag away and the plot goes on.
  callouts.poll_break = [] {
    ++polls;
    BreakFlag = false;
  };
  Recorder recorder{square};
  recorder.break_at = 40;
  plot(recorder);
  EXPECT_EQ(recorder.asked.size(), 102u);
  EXPECT_EQ(polls, 1);
}

}  // namespace
