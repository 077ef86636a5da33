// Costs of the screen layer's hot paths: one character, clearing a window,
// moving blocks that do not start or end on a byte, and a full screen of
// text composed off-screen and copied to the display.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>

#include "screen/blocks.h"
#include "screen/characters.h"
#include "screen/frame_buffer.h"
#include "screen/graphics_context.h"
#include "screen/text_writer.h"
#include "screen/windows.h"

namespace {

std::array<std::uint8_t, FrameBufferSize> BenchWindowMemory;

// One character at a cursor that walks through every byte alignment.
void BM_PutCharacter(benchmark::State& state) {
  GraphicsContext context = full_screen_context();
  int step = 0;
  for (auto _ : state) {
    move_cursor(context, (step * 9) % 312, 100);
    put_character(context, static_cast<std::uint8_t>('A' + step % 26));
    ++step;
  }
  benchmark::DoNotOptimize(display_memory()[0]);
}
BENCHMARK(BM_PutCharacter);

// Clearing the inside of the full window.
void BM_ClearWindow(benchmark::State& state) {
  GraphicsContext& context = FullWindow.context;
  for (auto _ : state) {
    clear_window(context);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ClearWindow);

// The E window's scroll for a new expression: its inner area (x 1 to 318,
// not whole bytes) moved up by a line and a gap.
void BM_ScrollExpressionWindow(benchmark::State& state) {
  for (auto _ : state) {
    move_block(1, 197 - 13, 318, 174 - 13, 0, 13);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ScrollExpressionWindow);

// A block moved sideways by a number of pixels that is not a multiple of
// four: every byte is made of two shifted ones.
void BM_MoveBlockSideways(benchmark::State& state) {
  for (auto _ : state) {
    move_block(3, 150, 200, 100, 5, 0);
    move_block(8, 150, 200, 100, -5, 0);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_MoveBlockSideways);

// A full screen: 20 lines of 40 characters composed in the window memory,
// then shown in one copy.
void BM_FullScreenComposition(benchmark::State& state) {
  attach_window_memory(BenchWindowMemory.data());
  char line[41];
  for (int i = 0; i < 40; ++i) line[i] = static_cast<char>('!' + i);
  line[40] = '\0';
  for (auto _ : state) {
    begin_off_screen_composition();
    GraphicsContext context = full_screen_context();
    clear_window(context);
    for (int row = 0; row < 20; ++row) write_line(context, line);
    show_off_screen_composition();
    benchmark::ClobberMemory();
  }
  attach_window_memory(nullptr);
}
BENCHMARK(BM_FullScreenComposition)->Unit(benchmark::kMicrosecond);

}  // namespace
