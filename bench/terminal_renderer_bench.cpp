// The terminal back end brings the terminal up to date before every key wait, so an unchanged
// screen must cost next to nothing, a one-cell change (a typed character) little more, and a
// full frame must stay far below a frame's time. The renderer works with xterm's codes here.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include <tabrino/cp437.h>

#include "terminal/terminal_renderer.h"
#include "terminal/terminal_renderer_test_codes.h"

using namespace tabrino;

namespace {

// xterm conceals with a code of its own.
pc::Renderer_Codes Xterm_Codes() {
  pc::Renderer_Codes codes = Ansi_Codes();
  codes.Invisible = Csi("8m");
  return codes;
}

// A busy picture: every cell differs from its neighbour in character and attribute.
std::unique_ptr<pc::Text_Memory> Busy_Memory(std::uint8_t salt) {
  auto memory = std::make_unique<pc::Text_Memory>();
  for (std::size_t i = 0; i < memory->size(); ++i) {
    (*memory)[i] = pc::Cp437_Cell(static_cast<std::uint8_t>(0xB0 + (i + salt) % 40),
                                  static_cast<std::uint8_t>((i + salt) % 256));
  }
  return memory;
}

void Unchanged_Screen(benchmark::State& state) {
  pc::Screen_Renderer renderer(Xterm_Codes());
  auto memory = Busy_Memory(0);
  renderer.Update(*memory, 25, 80);
  for (auto _ : state) benchmark::DoNotOptimize(renderer.Update(*memory, 25, 80));
}
BENCHMARK(Unchanged_Screen);

// Every cell changes: the whole frame goes out.
void Full_Frame(benchmark::State& state) {
  pc::Screen_Renderer renderer(Xterm_Codes());
  auto first = Busy_Memory(0);
  auto second = Busy_Memory(1);
  bool flip = false;
  double bytes = 0;
  for (auto _ : state) {
    std::string out = renderer.Update(flip ? *first : *second, 25, 80);
    bytes += static_cast<double>(out.size());
    benchmark::DoNotOptimize(out);
    flip = !flip;
  }
  state.counters["bytes"] = benchmark::Counter(bytes, benchmark::Counter::kAvgIterations);
}
BENCHMARK(Full_Frame);

// A character typed into a field: one cell changes, next to the last one, in the attribute
// the terminal has.
void One_Cell_Change(benchmark::State& state) {
  pc::Screen_Renderer renderer(Xterm_Codes());
  auto memory = Busy_Memory(0);
  renderer.Update(*memory, 25, 80);
  int typed = 0;
  double bytes = 0;
  for (auto _ : state) {
    int column = typed % 30;
    auto ch = static_cast<std::uint8_t>('A' + (typed / 30) % 2);
    (*memory)[12 * 80 + 20 + column] = pc::Cp437_Cell(ch, 0x4F);
    std::string out = renderer.Update(*memory, 25, 80);
    bytes += static_cast<double>(out.size());
    benchmark::DoNotOptimize(out);
    ++typed;
  }
  state.counters["bytes"] = benchmark::Counter(bytes, benchmark::Counter::kAvgIterations);
}
BENCHMARK(One_Cell_Change);

}  // namespace

BENCHMARK_MAIN();
