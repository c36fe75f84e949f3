#pragma once

// What the key decoder's tests share: the PC keyboard's bytes of an extended key, and bytes
// shown readably in a failure message.

#include <cstdio>
#include <string>
#include <string_view>

namespace tabrino::key_decoder_test {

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
