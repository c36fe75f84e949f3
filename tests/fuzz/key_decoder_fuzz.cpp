// The key decoder fed any bytes a terminal (or a paste) may send. Besides what the sanitizers
// catch, it checks that the keys and mouse reports do not depend on how the bytes are split
// into reads, but for the one place where a read's end counts: a terminal string opens only
// when its introducer comes with more bytes in one read. The first four bytes of the input
// choose the read sizes, the rest is the input.

#include <cstdint>
#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <string_view>

#include "terminal/key_decoder.h"

using namespace tabrino;

namespace {

using namespace std::chrono_literals;

const pc::Steady_Time Start{};

// Some terminfo strings, among them ones that also look like plain CSI or SS3 sequences.
const std::map<std::string, std::string> Terminfo = {
    {"kf1", "\x1bOP"},      {"kf5", "\x1b[15~"}, {"kf13", "\x1b[25~"}, {"kcuu1", "\x1bOA"},
    {"kLFT5", "\x1b[1;5D"}, {"khome", "\x1b[H"}, {"kf2", "\x1b[[B"},   {"kcbt", "\x1b[Z"},
    {"kf63", "\x1b[99;9~"}, {"kDC", "\x1b[3$"},  {"kich1", "\x1b[2~"}, {"kend", "\x1bOF"},
};

pc::Key_Decoder Make_Decoder() {
  pc::Key_Decoder decoder;
  decoder.Load_Terminfo_Keys([](const char* name) -> const char* {
    auto found = Terminfo.find(name);
    return found == Terminfo.end() ? nullptr : found->second.c_str();
  });
  return decoder;
}

void Check(bool condition) {
  if (!condition) std::abort();
}

void Append(std::string& out, const pc::Terminal_Event& event) {
  if (event.What == pc::Terminal_Event::Pc_Key) {
    Check(event.Char != 0 || event.Scan != 0);
    out += 'K';
    out += static_cast<char>(event.Char);
    out += static_cast<char>(event.Scan);
    return;
  }
  Check(event.Column >= 1 && event.Row >= 1 && event.Buttons <= 3 && event.Pressed <= 3);
  out += 'M' + std::to_string(event.Column) + ',' + std::to_string(event.Row) + ',' +
         std::to_string(event.Buttons) + ',' + std::to_string(event.Pressed);
}

bool Starts_String(char introducer) {
  return std::string_view("]P_^X").find(introducer) != std::string_view::npos;
}

// The length of a read from `at` of about `size` bytes that does not end right after Esc and a
// string's introducer.
std::size_t Allowed_Size(std::string_view input, std::size_t at, std::size_t size) {
  size = std::min(size, input.size() - at);
  for (std::size_t end = at + size; end >= 2 && end < input.size(); ++end, ++size) {
    if (input[end - 2] != '\x1b' || !Starts_String(input[end - 1])) break;
  }
  return size;
}

// Every event of `input` fed in reads of the sizes `next_size` gives, then a pause.
template <typename Sizes>
std::string Events(std::string_view input, Sizes next_size) {
  pc::Key_Decoder decoder = Make_Decoder();
  std::string out;
  for (std::size_t at = 0; at < input.size();) {
    std::size_t size = Allowed_Size(input, at, next_size());
    decoder.Feed(input.substr(at, size), Start);
    at += size;
    while (auto event = decoder.Next(Start)) Append(out, *event);
  }
  while (auto event = decoder.Next(Start + 1s)) Append(out, *event);
  Check(!decoder.Deadline().has_value());
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  std::uint32_t seed =
      data[0] | data[1] << 8 | data[2] << 16 | static_cast<std::uint32_t>(data[3]) << 24;
  std::string_view input(reinterpret_cast<const char*>(data + 4), size - 4);
  std::string whole = Events(input, [&] { return input.size(); });
  std::minstd_rand random(seed | 1);
  std::string split = Events(input, [&] { return std::size_t{1} + random() % 24; });
  Check(whole == split);
  return 0;
}
