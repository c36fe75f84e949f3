#pragma once

// Code page 437, the character set of every text and screen cell, against Unicode: what a byte
// shows as, which byte a Unicode character is, and UTF-8 writing, for back ends and callers that
// meet UTF-8 text at the edge of the program.

#include <cstdint>
#include <optional>
#include <string>

// A shared build of the library exports what its public headers declare, and nothing else.
#pragma GCC visibility push(default)
namespace tabrino {
inline namespace pc {

// The Unicode character a code page 437 byte stands for on screen (NUL shows as a blank).
char32_t Cp437_To_Unicode(std::uint8_t ch);
// The code page 437 byte of a Unicode character, if code page 437 has it.
std::optional<std::uint8_t> Unicode_To_Cp437(char32_t ch);
// Appends the UTF-8 bytes of a Unicode character to out.
void Append_Utf8(std::string& out, char32_t ch);

}  // namespace pc
}  // namespace tabrino
#pragma GCC visibility pop
