// Scan-line flood fill with a fixed, wrapping seed stack.
#include "screen/flood_fill.h"

#include <array>

#include "screen/frame_buffer.h"

namespace {

constexpr int SeedStackSize = 512;

struct Seed {
  std::int16_t x, y;
};

// The seed stack: pushing onto a full stack overwrites its oldest entry.
struct SeedStack {
  std::array<Seed, SeedStackSize> seeds;
  int top = 0;    // index of the next free slot
  int count = 0;  // live entries, at most SeedStackSize
};

// Pushes a seed, wrapping around when the stack is full.
void push_seed(SeedStack& stack, int x, int y) {
  stack.seeds[stack.top] = {static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)};
  stack.top = (stack.top + 1) % SeedStackSize;
  if (stack.count < SeedStackSize) ++stack.count;
}

// Takes the newest seed; false when none is left.
bool pop_seed(SeedStack& stack, Seed& seed) {
  if (stack.count == 0) return false;
  stack.top = (stack.top + SeedStackSize - 1) % SeedStackSize;
  --stack.count;
  seed = stack.seeds[stack.top];
  return true;
}

// Pushes the first pixel of each run of `region` colour on row y between
// columns left and right.
void push_runs(SeedStack& stack, const GraphicsContext& context, int left, int right, int y, int region) {
  if (y < context.clip_bottom || y > context.clip_top) return;
  bool in_run = false;
  for (int x = left; x <= right; ++x) {
    bool matches = get_pixel(x, y) == region;
    if (matches && !in_run) push_seed(stack, x, y);
    in_run = matches;
  }
}

}  // namespace

// Fills run by run: each popped seed fills its row's run of the region
// colour and pushes the runs touching it above and below.
void flood_fill(GraphicsContext& context, int x, int y, int colour) {
  set_foreground(context, colour);
  const int fill = context.foreground;
  if (x < context.clip_left || x > context.clip_right || y < context.clip_bottom || y > context.clip_top) return;
  const int region = get_pixel(x, y);
  if (region == fill) return;

  static SeedStack stack;
  stack.top = 0;
  stack.count = 0;
  push_seed(stack, x, y);
  Seed seed;
  while (pop_seed(stack, seed)) {
    if (get_pixel(seed.x, seed.y) != region) continue;
    int left = seed.x;
    while (left > context.clip_left && get_pixel(left - 1, seed.y) == region) --left;
    int right = seed.x;
    while (right < context.clip_right && get_pixel(right + 1, seed.y) == region) ++right;
    fill_rectangle(left, seed.y, right, seed.y, fill);
    push_runs(stack, context, left, right, seed.y + 1, region);
    push_runs(stack, context, left, right, seed.y - 1, region);
  }
}
