#pragma once

// How the code page 437 characters of the screen go out to a terminal: as UTF-8, or in the
// character set of an 8-bit locale, where the terminal's alternate character set draws the
// lines and blocks that the locale lacks and plain ASCII stands in for what is left.

#include <locale.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

namespace tabrino {
inline namespace pc {

// Each character of the screen as the bytes of one cell: as UTF-8, or as one byte of an 8-bit
// set, of its alternate set or of ASCII. A character no terminal cell shows alone (a control, a
// combining mark, a wide character) goes out as "?", so that the terminal's cursor and the
// picture stay where they are known to be.
class Glyph_Table {
 public:
  // Inline for what screens mostly hold: ASCII, and in UTF-8 Latin letters and the PC's lines,
  // shades and blocks.
  void Append(std::string& out, char32_t ch) const {
    if (ch >= 0x20 && ch < 0x7F) {
      out += static_cast<char>(ch);
    } else if (!utf8_) {
      out += Eight_Bit(ch).Byte;
    } else if (ch >= 0xA0 && ch < 0x300 && ch != 0xAD) {
      const char bytes[2] = {static_cast<char>(0xC0 | (ch >> 6)),
                             static_cast<char>(0x80 | (ch & 0x3F))};
      out.append(bytes, 2);
    } else if (ch >= 0x2500 && ch < 0x25A0) {
      const char bytes[3] = {static_cast<char>(0xE0 | (ch >> 12)),
                             static_cast<char>(0x80 | ((ch >> 6) & 0x3F)),
                             static_cast<char>(0x80 | (ch & 0x3F))};
      out.append(bytes, 3);
    } else {
      Append_Unicode(out, ch);
    }
  }
  std::size_t Size(char32_t ch) const;
  // Whether the character goes out in the terminal's alternate character set.
  bool Alternate(char32_t ch) const { return !utf8_ && Eight_Bit(ch).Alternate; }
  bool Uses_Alternate() const { return uses_alternate_; }
  std::string Bytes(char32_t ch) const;

 private:
  friend Glyph_Table Utf8_Glyphs();
  friend Glyph_Table Eight_Bit_Glyphs(locale_t locale, std::string_view acsc);
  struct Glyph {
    char Byte = '?';
    bool Alternate = false;
  };
  static void Append_Unicode(std::string& out, char32_t ch);
  Glyph Eight_Bit(char32_t ch) const;

  bool utf8_ = true;
  bool uses_alternate_ = false;
  // In an 8-bit set, the characters it has or draws, by character.
  std::unordered_map<char32_t, Glyph> eight_bit_;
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
