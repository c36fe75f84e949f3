#pragma once

// What the key decoder's tests share: the decoder's names, the moment their input starts, the PC
// keyboard's bytes of an extended key, and bytes shown readably in a failure message.

#include <chrono>
#include <cstdio>
#include <string>
#include <string_view>

#include "terminal/key_decoder.h"

namespace tabrino::key_decoder_test {

using namespace std::literals;
using pc::Key_Decoder;
using pc::Terminal_Event;

// Where a test's input starts; its times are counted from here.
inline const pc::Steady_Time Start{};

inline std::string Ext(int scan) {
  return std::string{'\0', static_cast<char>(scan)};
}

// Printable ASCII as itself, every other byte as <XX>.
inline std::string Shown(std::string_view bytes) {
  std::string text;
  for (unsigned char ch : bytes) {
    char hex[8];
    std::snprintf(hex, sizeof hex, ch >= 0x20 && ch < 0x7F ? "%c" : "<%02X>", ch);
    text += hex;
  }
  return text;
}

}  // namespace tabrino::key_decoder_test
