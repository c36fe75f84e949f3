#pragma once

// The screen cell, alone: what code that reads or writes text memory needs without the machine
// behind it (pc.h).

#include <cstdint>

// A shared build of the library exports what its public headers declare, and nothing else.
#pragma GCC visibility push(default)
namespace tabrino {
inline namespace pc {

// One screen cell in four bytes: a Unicode character (U+0000 shows as a blank) and its
// attribute byte. Code page 437 text goes in and comes out through Cp437_Cell_Char and
// Cell_Char_Cp437 (cp437.h).
struct Cell {
  constexpr Cell() = default;
  constexpr Cell(char32_t ch, std::uint8_t attr) : Ch(ch & Max_Char), Attr(attr) {}
  static constexpr char32_t Max_Char = 0x1FFFFF;
  char32_t Ch : 24 = U' ';
  std::uint8_t Attr = 0x07;
  bool operator==(const Cell&) const = default;
};
static_assert(sizeof(Cell) == 4);

}  // namespace pc
}  // namespace tabrino
#pragma GCC visibility pop
