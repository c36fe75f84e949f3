#pragma once

// Code page 437, the character set of every text and screen cell, against Unicode: what a byte
// shows as, which byte a Unicode character is, and UTF-8 writing, for back ends and callers that
// meet UTF-8 text at the edge of the program.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <tabrino/pc.h>

// A shared build of the library exports what its public headers declare, and nothing else.
#pragma GCC visibility push(default)
namespace tabrino {
inline namespace pc {

// The Unicode character a code page 437 byte stands for on screen (NUL shows as a blank).
char32_t Cp437_To_Unicode(std::uint8_t ch);
// The code page 437 byte of a Unicode character, if code page 437 has it.
std::optional<std::uint8_t> Unicode_To_Cp437(char32_t ch);
// A digit, "0" to "9": the same bytes in code page 437 as in ASCII.
constexpr bool Is_Digit(char ch) {
  return ch >= '0' && ch <= '9';
}

// The character a code page 437 byte puts into a screen cell: the Unicode character it shows
// as, and U+0000 (shown blank) for the byte 0, so that every byte reads back as itself.
// Inline, since every code page write goes through it.
extern const std::array<char32_t, 256> Cp437_Cell_Chars;
inline char32_t Cp437_Cell_Char(std::uint8_t ch) {
  return Cp437_Cell_Chars[ch];
}
// The code page 437 byte a cell's character reads back as: the byte that puts it there, and
// "?" for a character code page 437 lacks.
std::uint8_t Cell_Char_Cp437(char32_t ch);
// A cell that holds a code page 437 byte in the attribute.
inline Cell Cp437_Cell(std::uint8_t ch, std::uint8_t attribute) {
  return Cell{Cp437_Cell_Char(ch), attribute};
}
// Appends the UTF-8 bytes of a Unicode character to out.
void Append_Utf8(std::string& out, char32_t ch);
// Reads the UTF-8 character at `at` into `point` and steps past it; where the bytes there are
// not UTF-8 (a stray or cut sequence, an overlong form, a surrogate), steps one byte and is false.
bool Next_Utf8(std::string_view text, std::size_t& at, char32_t& point);

// Text crosses the engine's interface as code page 437 bytes (field texts, masks, bound text
// variables, the screen); these convert such text from and to UTF-8. A character code page 437
// lacks, or a byte that is not UTF-8, becomes "?".
std::string Cp437_Text_To_Utf8(std::string_view bytes);
std::string Utf8_Text_To_Cp437(std::string_view text);

}  // namespace pc
}  // namespace tabrino
#pragma GCC visibility pop
