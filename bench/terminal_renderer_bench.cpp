// The terminal back end compares the whole text memory with the terminal's picture before
// every key wait (about a hundred times a second while idle), so an unchanged screen must
// cost next to nothing, and a full repaint must stay far below a frame.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/terminal_renderer.h"

namespace {

pc::Renderer_Codes Typical_Codes() {
  pc::Renderer_Codes codes;
  for (auto& code : codes.Attribute) code = "\x1b[m\x1b[97m\x1b[44m";
  codes.Move_To = [](int row, int column) {
    return "\x1b[" + std::to_string(row + 1) + ";" + std::to_string(column + 1) + "H";
  };
  return codes;
}

// A busy picture: every cell differs from its neighbour in character and attribute.
std::unique_ptr<pc::Text_Memory> Busy_Memory(std::uint8_t salt) {
  auto memory = std::make_unique<pc::Text_Memory>();
  for (std::size_t i = 0; i < memory->size(); ++i) {
    (*memory)[i] = pc::Cell{static_cast<std::uint8_t>(0xB0 + (i + salt) % 40),
                            static_cast<std::uint8_t>((i + salt) % 256)};
  }
  return memory;
}

void Unchanged_Screen(benchmark::State& state) {
  pc::Screen_Renderer renderer(Typical_Codes());
  auto memory = Busy_Memory(0);
  renderer.Update(*memory, 25, 80);
  for (auto _ : state) benchmark::DoNotOptimize(renderer.Update(*memory, 25, 80));
}
BENCHMARK(Unchanged_Screen);

void Full_Repaint(benchmark::State& state) {
  pc::Screen_Renderer renderer(Typical_Codes());
  auto first = Busy_Memory(0);
  auto second = Busy_Memory(1);
  bool flip = false;
  for (auto _ : state) {
    benchmark::DoNotOptimize(renderer.Update(flip ? *first : *second, 25, 80));
    flip = !flip;
  }
}
BENCHMARK(Full_Repaint);

}  // namespace

BENCHMARK_MAIN();
