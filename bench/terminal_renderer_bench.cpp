// The terminal back end brings the terminal up to date before every key wait, so an unchanged
// screen must cost next to nothing, a one-cell change (a typed character) little more, and a
// full frame must stay far below a frame's time. The renderer works with xterm's codes here.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/terminal_caps.h"
#include "platform/terminal_renderer.h"

namespace {

std::string Csi(const std::string& text) {
  return "\x1b[" + text;
}

pc::Renderer_Codes Xterm_Codes() {
  pc::Renderer_Codes codes;
  for (int attribute = 0; attribute < 256; ++attribute) {
    codes.Looks[attribute] =
        pc::Map_Attribute(static_cast<std::uint8_t>(attribute), pc::Colour_Depth::Sixteen);
  }
  codes.Reset = Csi("m");
  codes.Bold = Csi("1m");
  codes.Underline = Csi("4m");
  codes.Reverse = Csi("7m");
  codes.Blink = Csi("5m");
  codes.Invisible = Csi("8m");
  codes.Underline_Off = Csi("24m");
  codes.Reverse_Off = Csi("27m");
  codes.Default_Colours = Csi("39;49m");
  for (int colour = 0; colour < 16; ++colour) {
    codes.Foreground[colour] = Csi((colour < 8 ? "3" : "9") + std::to_string(colour % 8) + "m");
    codes.Background[colour] = Csi((colour < 8 ? "4" : "10") + std::to_string(colour % 8) + "m");
  }
  codes.Sgr_Merges = true;
  codes.Move_To = [](int row, int column) {
    return Csi(std::to_string(row + 1) + ";" + std::to_string(column + 1) + "H");
  };
  codes.Home = Csi("H");
  codes.Column_To = [](int column) { return Csi(std::to_string(column + 1) + "G"); };
  codes.Forward = [](int count) { return Csi(std::to_string(count) + "C"); };
  codes.Repeat_Last = [](int count) { return Csi(std::to_string(count) + "b"); };
  codes.Erase_Line = Csi("K");
  codes.Erase_Below = Csi("J");
  codes.Erase_Takes_Background = true;
  codes.Wraps_Safely = true;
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
    (*memory)[12 * 80 + 20 + column] = pc::Cell{ch, 0x4F};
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
