// The adaptive sampler that plots a function of one parameter: it walks the
// parameter in even steps, draws the chords between samples that lie inside
// the dependent bounds, and samples again, six times finer, where the slope
// turns sharply or grows huge (poles, jumps, the edges of a domain).
//
// The sampler knows nothing of expressions: the plotted function is an
// evaluation callback, so the plotting code passes the numeric walk and
// tests pass functions of their own.
#pragma once

#include <cfloat>

#include "screen/graphics_context.h"

// The value of a sample where the function has none.
inline constexpr double UndefinedSample = DBL_MAX;

// How many levels of walks a plot may go down, the top level included.
inline constexpr int SamplerDepth = 8;
// The steps of a refinement between two samples.
inline constexpr int RefinementSteps = 6;
// The remembered pixel before anything is drawn: no pixel.
inline constexpr int NoPixel = 32767;

// What a plot samples and how its samples become pixels.
struct SamplerSetup {
  // The function at t, or UndefinedSample. `data` is the caller's.
  double (*evaluate)(void* data, double t);
  void* data;
  // Points are (t, f(t)) when set, else (f(t), t).
  bool parameter_horizontal;
  // The dependent window bounds: a value counts as inside when
  // low <= value <= high.
  double low, high;
  // Thresholds: no refinement of stretches of at most `eps`; a turn of the
  // slope from below -steep to above steep (or back), or a slope of at
  // least `huge` in size, asks for one.
  double eps, steep, huge;
};

// One sample: the parameter and the value there.
struct Sample {
  double t;
  double value;
};

// The state of one plot while the sampler runs.
struct SamplerRun {
  const SamplerSetup* setup;
  GraphicsContext* context;  // where the chords and points go
  int last_x, last_y;        // the pixel drawn last (NoPixel, NoPixel at first)
  bool drawn;                // some point has been drawn
  bool stopped;              // a stop request ended the plot
};

// A fresh run of `setup` drawing in `context`.
SamplerRun start_sampler_run(const SamplerSetup& setup, GraphicsContext& context);

// The slope between two samples: 0 when both are undefined or the
// parameters are equal; huge * 1000 when only the current one is undefined
// and -huge * 1000 when only the previous one is; otherwise the difference
// quotient.
double sample_slope(const SamplerSetup& setup, const Sample& previous, const Sample& current);

// Walks t = t0 + k * h (k = 0, 1, ...) while t <= t1 + h / 2 at `depth`
// (decremented first; nothing happens once it reaches 0), each sample after
// `previous`, refining between samples as the thresholds ask and drawing as
// it goes. Before each sample a pending Ctrl-Break is handed to the break
// poll; outside the calculator, where the poll leaves it pending, the plot
// ends there, `stopped` is set and BreakFlag is cleared. A step that is not
// a positive finite number walks nothing.
void run_sampler(SamplerRun& run, int depth, double t0, double t1, double h, Sample previous);

// The sample count a count of 0 (or less) stands for.
inline constexpr int DefaultSampleCount = 101;

// The function a plot draws and how its samples become points.
struct PlottedFunction {
  double (*evaluate)(void* data, double t);  // as in SamplerSetup
  void* data;
  bool parameter_horizontal;                 // points (t, f(t)), else (f(t), t)
};

// Plots `function` over [a, b] (either order) with `count` steps (0 or
// less: DefaultSampleCount) in `context`, inside the dependent limits of
// the area in force (ymin..ymax for points (t, f(t)), else xmin..xmax),
// from depth SamplerDepth with no previous value. The thresholds scale
// with r = half the interval / the dependent range: eps = 1e-6 / r,
// steep = 10 / r, huge = 1e6 / r. An interval that is empty or not finite,
// or a dependent range that is 0 or not finite, draws nothing. Answers
// whether a point was drawn.
bool plot_function(GraphicsContext& context, const PlottedFunction& function, int count, double a, double b);
