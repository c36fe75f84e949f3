// Typed text beyond ASCII, pasted in one go: 1 MiB of accented letters and box characters in
// UTF-8 and in Latin-1, read in chunks of 512 bytes as the terminal back end reads them. Each
// character goes through the locale's conversion; the cost per byte must stay in the same
// order as for ASCII text.

#include <benchmark/benchmark.h>

#include <clocale>
#include <string>

#include "terminal/key_decoder.h"

using namespace tabrino;

namespace {

constexpr std::size_t Read_Size = 512;
constexpr std::size_t Paste_Bytes = std::size_t{1} << 20;

std::string Repeated(std::string_view piece) {
  std::string text;
  while (text.size() < Paste_Bytes) text += piece;
  return text;
}

void Decode_Paste(benchmark::State& state, const char* locale, const std::string& paste) {
  const pc::Steady_Time start{};
  pc::Key_Decoder probe(locale);
  probe.Feed(paste.substr(0, 64), start);
  if (!probe.Next(start)) state.SkipWithError("the locale decodes nothing here");
  for (auto _ : state) {
    pc::Key_Decoder decoder(locale);
    for (std::size_t at = 0; at < paste.size(); at += Read_Size) {
      decoder.Feed(std::string_view(paste).substr(at, Read_Size), start);
      while (auto event = decoder.Next(start)) benchmark::DoNotOptimize(event);
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * paste.size()));
}

void Ascii_Text(benchmark::State& state) {
  Decode_Paste(state, "C.UTF-8", Repeated("Hello, world "));
}
void Utf8_Text(benchmark::State& state) {
  Decode_Paste(state, "C.UTF-8", Repeated("äöüß éèàç ─│┼ £½ "));
}
void Latin1_Text(benchmark::State& state) {
  Decode_Paste(state, "en_US.ISO-8859-1", Repeated("\xE4\xF6\xFC\xDF \xE9\xE8\xE0\xE7 \xA3\xBD "));
}
BENCHMARK(Ascii_Text)->Unit(benchmark::kMillisecond);
BENCHMARK(Utf8_Text)->Unit(benchmark::kMillisecond);
BENCHMARK(Latin1_Text)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
