// Costs of the screen layer's hot paths: one character, clearing a window,
// and a full screen of text composed off-screen and copied to the display.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>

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
