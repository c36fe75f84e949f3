#pragma once

// How the code page 437 characters of the screen go out to a terminal: as UTF-8, or in the
// character set of an 8-bit locale, where the terminal's alternate character set draws the
// lines and blocks that the locale lacks and plain ASCII stands in for what is left.

#include <locale.h>

#include <array>
#include <bitset>
#include <cstdint>
#include <string>
#include <string_view>

namespace tabrino {
inline namespace pc {

struct Glyph_Table {
  // Each character's bytes, one cell wide.
  std::array<std::string, 256> Bytes;
  // The characters whose bytes are sent in the terminal's alternate character set.
  std::bitset<256> Alternate;
};

Glyph_Table Utf8_Glyphs();

// Whether text goes out as UTF-8 in the locale: where its character set is UTF-8, and where it
// is ASCII (the C locale, or one that is missing), since ASCII says nothing of the terminal.
bool Writes_Utf8(locale_t locale);

// For an 8-bit locale. `acsc` holds the entry's pairs of line-drawing letter and the byte the
// terminal draws it with (empty where the terminal cannot switch to its alternate set). No control
// byte is sent as a character: terminals of 8-bit character sets take 80h to 9Fh for C1
// controls.
Glyph_Table Eight_Bit_Glyphs(locale_t locale, std::string_view acsc);

// The VT100 line-drawing letter that draws a character ('q' for a horizontal line), double
// lines drawn as single ones; 0 for none.
char Line_Drawing_Letter(std::uint8_t ch);
// The printable ASCII character that stands in for a character the terminal cannot show.
char Ascii_Stand_In(std::uint8_t ch);

}  // namespace pc
}  // namespace tabrino
