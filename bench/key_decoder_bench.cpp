// A hostile paste: ESC [ and then "1;" over and over with no final byte, read in chunks of 512
// bytes as the terminal back end reads them, and a key typed after it. The cost must grow
// linearly with the flood (4 MiB at most 4.5 times 1 MiB), and the key must come out at once.

#include <benchmark/benchmark.h>

#include <string>

#include "terminal/key_decoder.h"

using namespace tabrino;

namespace {

constexpr std::size_t Read_Size = 512;

std::string Flood(std::size_t bytes) {
  std::string flood = "\x1b[";
  while (flood.size() < bytes) flood += "1;";
  return flood;
}

void Unfinished_Flood_Then_A_Key(benchmark::State& state) {
  const std::string flood = Flood(static_cast<std::size_t>(state.range(0)) << 20);
  const pc::Steady_Time start{};
  for (auto _ : state) {
    pc::Key_Decoder decoder;
    for (std::size_t at = 0; at < flood.size(); at += Read_Size) {
      decoder.Feed(std::string_view(flood).substr(at, Read_Size), start);
      benchmark::DoNotOptimize(decoder.Next(start));
    }
    // After the second of silence that ends the unfinished sequence.
    const pc::Steady_Time later = start + pc::Key_Decoder::Sequence_Timeout;
    decoder.Feed("x", later);
    auto key = decoder.Next(later);
    if (!key || key->Char != 'x') state.SkipWithError("the key after the flood was not read");
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * flood.size()));
}
BENCHMARK(Unfinished_Flood_Then_A_Key)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
