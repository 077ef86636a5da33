// The adaptive sampler: even steps, refinement where the slope turns or
// explodes, chords drawn from the pixel drawn last.
#include "graph/sampler.h"

#include <cmath>
#include <utility>

#include "graph/graph_state.h"
#include "graph/pixel_mapping.h"
#include "lisp/machine_flags.h"
#include "platform/callouts.h"
#include "screen/keyboard.h"
#include "screen/lines.h"

namespace {

// A screen pixel of a sample.
struct Pixel {
  int x, y;
};

bool is_defined(const Sample& sample) { return sample.value != UndefinedSample; }

// Inside the dependent bounds, the bounds themselves included.
bool is_inside(const SamplerSetup& setup, const Sample& sample) {
  return is_defined(sample) && setup.low <= sample.value && sample.value <= setup.high;
}

// The pixel of the sample's point, (t, f) or (f, t).
Pixel pixel_of(const SamplerSetup& setup, const Sample& sample) {
  if (setup.parameter_horizontal) return {world_to_pixel_x(sample.t), world_to_pixel_y(sample.value)};
  return {world_to_pixel_x(sample.value), world_to_pixel_y(sample.t)};
}

// Whether the slope asks for a closer look at the stretch it ends: it
// turned from steeply down to steeply up or back, or it is huge.
bool slope_asks_refinement(const SamplerSetup& setup, double previous_slope, double slope) {
  const bool turned_up = previous_slope < -setup.steep && slope > setup.steep;
  const bool turned_down = previous_slope > setup.steep && slope < -setup.steep;
  return turned_up || turned_down || std::fabs(slope) >= setup.huge;
}

// Hands a pending Ctrl-Break to the break poll. In the calculator the poll
// owns the flag (and may abandon the command); elsewhere a Ctrl-Break only
// sets it, and the plot ends here.
bool stop_requested(SamplerRun& run) {
  if (!BreakFlag) return false;
  callouts.poll_break();
  if (!BreakFlag || InCalculator) return false;
  BreakFlag = false;
  run.stopped = true;
  return true;
}

// Draws the current sample when it lies inside: a chord from the pixel
// drawn last when the previous sample was inside too (nothing when both
// are the same pixel), else a single point. The chord starts at the pixel
// drawn last rather than at the previous sample's own pixel, so that after
// a refinement, which ends on the current parameter, nothing is left to
// draw across the stretch it looked into.
void draw_sample(SamplerRun& run, const Sample& previous, const Sample& current) {
  const SamplerSetup& setup = *run.setup;
  if (!is_inside(setup, current)) return;
  const Pixel pixel = pixel_of(setup, current);
  if (is_inside(setup, previous) && run.last_x != NoPixel) {
    if (pixel.x != run.last_x || pixel.y != run.last_y) draw_line(*run.context, run.last_x, run.last_y, pixel.x, pixel.y);
  } else {
    put_pixel(*run.context, pixel.x, pixel.y);
  }
  run.last_x = pixel.x;
  run.last_y = pixel.y;
  run.drawn = true;
}

}  // namespace

// Nothing drawn yet, nothing remembered.
SamplerRun start_sampler_run(const SamplerSetup& setup, GraphicsContext& context) {
  return {&setup, &context, NoPixel, NoPixel, false, false};
}

// Undefined values give the slope a size that always asks for refinement,
// signed by which side the function disappears on.
double sample_slope(const SamplerSetup& setup, const Sample& previous, const Sample& current) {
  const bool previous_defined = is_defined(previous);
  const bool current_defined = is_defined(current);
  if (!previous_defined && !current_defined) return 0.0;
  if (current.t == previous.t) return 0.0;
  if (!current_defined) return setup.huge * 1000.0;
  if (!previous_defined) return -setup.huge * 1000.0;
  return (current.value - previous.value) / (current.t - previous.t);
}

// The parameter is computed from its index each time, so that it does not
// drift from the even steps. A refinement runs before the current sample is
// drawn, starting from the same previous sample, and every walk starts
// with a previous slope of 0.
void run_sampler(SamplerRun& run, int depth, double t0, double t1, double h, Sample previous) {
  if (--depth <= 0) return;
  if (!(h > 0.0) || !std::isfinite(h)) return;
  const SamplerSetup& setup = *run.setup;
  const double end = t1 + h / 2.0;
  double previous_slope = 0.0;
  for (long k = 0;; ++k) {
    const double t = t0 + static_cast<double>(k) * h;
    if (!(t <= end)) break;
    if (stop_requested(run)) return;
    const Sample current{t, setup.evaluate(setup.data, t)};
    const double slope = sample_slope(setup, previous, current);
    if (slope_asks_refinement(setup, previous_slope, slope) && t - previous.t > setup.eps) {
      run_sampler(run, depth, previous.t, t, (t - previous.t) / RefinementSteps, previous);
      if (run.stopped) return;
    }
    draw_sample(run, previous, current);
    previous = current;
    previous_slope = slope;
  }
}

// The thresholds mean the same on the screen whatever the limits: they
// grow with the dependent range and shrink with the parameter interval.
bool plot_function(GraphicsContext& context, const PlottedFunction& function, int count, double a, double b) {
  if (a > b) std::swap(a, b);
  const GraphState& state = *CurrentGraphState;
  const double low = function.parameter_horizontal ? state.ymin : state.xmin;
  const double high = function.parameter_horizontal ? state.ymax : state.xmax;
  const double half_interval = (b - a) / 2.0;
  const double dependent_range = high - low;
  if (!(half_interval > 0.0) || !std::isfinite(half_interval)) return false;
  if (dependent_range == 0.0 || !std::isfinite(dependent_range)) return false;
  if (count <= 0) count = DefaultSampleCount;

  const double inverse_ratio = 1.0 / (half_interval / dependent_range);
  SamplerSetup setup{};
  setup.evaluate = function.evaluate;
  setup.data = function.data;
  setup.parameter_horizontal = function.parameter_horizontal;
  setup.low = low;
  setup.high = high;
  setup.eps = inverse_ratio * 1e-6;
  setup.steep = inverse_ratio * 10.0;
  setup.huge = inverse_ratio * 1e6;
  SamplerRun run = start_sampler_run(setup, context);
  run_sampler(run, SamplerDepth, a, b, (b - a) / count, Sample{a, UndefinedSample});
  return run.drawn;
}
