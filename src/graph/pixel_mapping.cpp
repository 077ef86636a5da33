// World coordinates to pixels of the current graph area and back.
#include "graph/pixel_mapping.h"

#include <algorithm>
#include <cmath>

#include "graph/graph_state.h"

namespace {

constexpr double PixelLimit = 32767.0;

// One axis of the mapping: the lower limit, the range, and the inner
// drawing area's first pixel and size along that axis.
struct AxisScale {
  double low;
  double range;
  int inner_start;
  int inner_size;
};

// The horizontal axis of the area in force.
AxisScale horizontal_scale() {
  const GraphState& state = *CurrentGraphState;
  return {state.xmin, state.xrange, state.left + 1, state.width - 2};
}

// The vertical axis of the area in force.
AxisScale vertical_scale() {
  const GraphState& state = *CurrentGraphState;
  return {state.ymin, state.yrange, state.bottom + 1, state.height - 2};
}

// The pixel of a world coordinate along one axis. The half pixel goes with
// the sign of the world coordinate, not of the offset, so values below zero
// land one pixel nearer the low edge than rounding would put them.
std::int16_t pixel_of(const AxisScale& scale, double value) {
  double offset = scale.range == 0.0 ? 0.0 : (value - scale.low) * (scale.inner_size / scale.range);
  if (value > 0.0) {
    offset += 0.5;
  } else if (value < 0.0) {
    offset -= 0.5;
  }
  offset += scale.inner_start;
  // A NaN fails both tests and goes far off the area, where nothing draws.
  if (!(offset >= -PixelLimit)) offset = -PixelLimit;
  if (offset > PixelLimit) offset = PixelLimit;
  return static_cast<std::int16_t>(offset);
}

// The world coordinate at the middle of what maps to `pixel`; 0 for the
// origin's own pixel. Measured in pixel offsets from the inner start,
// values on the positive side of the origin reach pixel p from
// [p - 0.5, p + 0.5) and values on the negative side from [p + 0.5, p + 1.5);
// the longer of the two stretches is taken.
double world_of(const AxisScale& scale, int pixel) {
  if (scale.range == 0.0 || scale.inner_size <= 0) return scale.low;
  if (pixel_of(scale, 0.0) == pixel) return 0.0;
  const double world_per_pixel = scale.range / scale.inner_size;
  const double origin = -scale.low / world_per_pixel;
  const double p = pixel - scale.inner_start;
  const bool positive_above_origin = world_per_pixel > 0.0;

  double positive_low = p - 0.5, positive_high = p + 0.5;
  double negative_low = p + 0.5, negative_high = p + 1.5;
  if (positive_above_origin) {
    positive_low = std::max(positive_low, origin);
    negative_high = std::min(negative_high, origin);
  } else {
    positive_high = std::min(positive_high, origin);
    negative_low = std::max(negative_low, origin);
  }
  const double positive_length = positive_high - positive_low;
  const double negative_length = negative_high - negative_low;
  if (positive_length <= 0.0 && negative_length <= 0.0) return 0.0;
  const double middle = positive_length >= negative_length ? (positive_low + positive_high) / 2.0
                                                           : (negative_low + negative_high) / 2.0;
  return scale.low + middle * world_per_pixel;
}

}  // namespace

// The column of x in the area in force.
std::int16_t world_to_pixel_x(double x) { return pixel_of(horizontal_scale(), x); }

// The row of y in the area in force.
std::int16_t world_to_pixel_y(double y) { return pixel_of(vertical_scale(), y); }

// The x a column stands for.
double pixel_to_world_x(int column) { return world_of(horizontal_scale(), column); }

// The y a row stands for.
double pixel_to_world_y(int row) { return world_of(vertical_scale(), row); }
