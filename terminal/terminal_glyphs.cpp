#include "terminal_glyphs.h"

#include <langinfo.h>

#include <climits>
#include <cstring>
#include <cwchar>

#include <tabrino/cp437.h>
#include <tabrino/unicode.h>

#include "locale_charset.h"

namespace tabrino {
inline namespace pc {

namespace {

struct Drawn_As {
  std::uint8_t Ch;
  char Letter;
};

// Code page 437's lines, corners, tees and crossings by shape; its shades as the checker
// board, its full block as the solid block; arrows and a few signs as VT100 has them.
constexpr Drawn_As Line_Drawing[] = {
    {0xDA, 'l'}, {0xC9, 'l'}, {0xD5, 'l'}, {0xD6, 'l'}, {0xBF, 'k'}, {0xBB, 'k'}, {0xB7, 'k'},
    {0xB8, 'k'}, {0xC0, 'm'}, {0xC8, 'm'}, {0xD3, 'm'}, {0xD4, 'm'}, {0xD9, 'j'}, {0xBC, 'j'},
    {0xBD, 'j'}, {0xBE, 'j'}, {0xC4, 'q'}, {0xCD, 'q'}, {0xB3, 'x'}, {0xBA, 'x'}, {0xC3, 't'},
    {0xCC, 't'}, {0xC6, 't'}, {0xC7, 't'}, {0xB4, 'u'}, {0xB9, 'u'}, {0xB5, 'u'}, {0xB6, 'u'},
    {0xC1, 'v'}, {0xCA, 'v'}, {0xCF, 'v'}, {0xD0, 'v'}, {0xC2, 'w'}, {0xCB, 'w'}, {0xD1, 'w'},
    {0xD2, 'w'}, {0xC5, 'n'}, {0xCE, 'n'}, {0xD7, 'n'}, {0xD8, 'n'}, {0xB0, 'a'}, {0xB1, 'a'},
    {0xB2, 'a'}, {0xDB, '0'}, {0x18, '-'}, {0x19, '.'}, {0x1A, '+'}, {0x1B, ','}, {0x04, '`'},
    {0x07, '~'}, {0xF9, '~'}, {0xF8, 'f'}, {0xF1, 'g'}, {0xE3, '{'}, {0xF3, 'y'}, {0xF2, 'z'},
    {0x9C, '}'},
};

// Row by row of sixteen, what stands in for each character outside ASCII.
constexpr char Stand_Ins[] =
    " oo****o#o#mfdd*"
    "><|!PS_|^v><L-^v"
    "CueaaaaceeeiiiAA"
    "EaAooouuyOUcLYPf"
    "aiounNao?--//!<>"
    "::#|++++++|+++++"
    "++++-++++++++=++"
    "+++++++++++#####"
    "aBGpSsutF0Od8fen"
    "=+><||/~o..vn2# ";
static_assert(sizeof(Stand_Ins) == 10 * 16 + 1);

// The C library converts in the thread's locale: switched for the length of a scope.
class Locale_Scope {
 public:
  explicit Locale_Scope(locale_t locale) : before_(uselocale(locale)) {}
  ~Locale_Scope() { uselocale(before_); }
  Locale_Scope(const Locale_Scope&) = delete;
  Locale_Scope& operator=(const Locale_Scope&) = delete;

 private:
  locale_t before_;
};

// The locale's one byte for a Unicode character, or 0 where it has none (or only a byte that
// a terminal would take for a control).
unsigned char Locale_Byte(char32_t point) {
  char bytes[MB_LEN_MAX];
  std::mbstate_t state{};
  std::size_t length = std::wcrtomb(bytes, static_cast<wchar_t>(point), &state);
  if (length != 1) return 0;
  auto byte = static_cast<unsigned char>(bytes[0]);
  return byte >= 0xA0 ? byte : 0;
}

// The Unicode character a byte of the locale's set stands for, 0 where it stands for none.
char32_t Locale_Point(char byte) {
  wchar_t point = 0;
  std::mbstate_t state{};
  std::size_t length = std::mbrtowc(&point, &byte, 1, &state);
  return length == 1 ? static_cast<char32_t>(point) : 0;
}

// The terminal's byte for a line-drawing letter, 0 where its alternate set lacks it. Control
// bytes are left out: the cursor would not be known to move one cell on every terminal that
// claims the entry.
char Alternate_Byte(std::string_view acsc, char letter) {
  for (std::size_t at = 0; at + 1 < acsc.size(); at += 2) {
    if (acsc[at] != letter) continue;
    auto byte = static_cast<unsigned char>(acsc[at + 1]);
    bool control = byte < 0x20 || (byte >= 0x7F && byte < 0xA0);
    return control ? '\0' : acsc[at + 1];
  }
  return 0;
}

}  // namespace

char Line_Drawing_Letter(std::uint8_t ch) {
  for (Drawn_As drawn : Line_Drawing) {
    if (drawn.Ch == ch) return drawn.Letter;
  }
  return 0;
}

char Ascii_Stand_In(std::uint8_t ch) {
  if (ch >= 0x20 && ch < 0x7F) return static_cast<char>(ch);
  if (ch == 0x7F) return '^';
  return Stand_Ins[ch < 0x20 ? ch : ch - 0x60];
}

void Glyph_Table::Append_Unicode(std::string& out, char32_t ch) {
  Append_Utf8(out, Is_Single_Width(ch) ? ch : U'?');
}

Glyph_Table::Glyph Glyph_Table::Eight_Bit(char32_t ch) const {
  if (ch >= 0x20 && ch < 0x7F) return Glyph{static_cast<char>(ch), false};
  auto found = eight_bit_.find(ch);
  return found != eight_bit_.end() ? found->second : Glyph{};
}

std::size_t Glyph_Table::Size(char32_t ch) const {
  if (!utf8_ || (ch >= 0x20 && ch < 0x7F)) return 1;
  if (!Is_Single_Width(ch) || ch < 0x80) return 1;
  return ch < 0x800 ? 2 : ch < 0x10000 ? 3 : 4;
}

std::string Glyph_Table::Bytes(char32_t ch) const {
  std::string bytes;
  Append(bytes, ch);
  return bytes;
}

Glyph_Table Utf8_Glyphs() {
  return Glyph_Table{};
}

bool Writes_Utf8(locale_t locale) {
  const char* codeset = nl_langinfo_l(CODESET, locale);
  // An ASCII set is read as UTF-8 on input too (locale_charset.h): both sides agree on it.
  return codeset == nullptr || std::strcmp(codeset, "UTF-8") == 0 || Is_Ascii_Charset(codeset);
}

Glyph_Table Eight_Bit_Glyphs(locale_t locale, std::string_view acsc) {
  Locale_Scope scope(locale);
  Glyph_Table glyphs;
  glyphs.utf8_ = false;
  for (int code = 0; code < 256; ++code) {
    auto ch = static_cast<std::uint8_t>(code);
    char32_t point = Cp437_To_Unicode(ch);
    unsigned char own =
        point >= 0x20 && point < 0x7F ? static_cast<unsigned char>(point) : Locale_Byte(point);
    char letter = Line_Drawing_Letter(ch);
    char alternate = letter != 0 ? Alternate_Byte(acsc, letter) : '\0';
    Glyph_Table::Glyph glyph{Ascii_Stand_In(ch), false};
    if (own != 0) {
      glyph.Byte = static_cast<char>(own);
    } else if (alternate != 0) {
      glyph = {alternate, true};
      glyphs.uses_alternate_ = true;
    }
    glyphs.eight_bit_[point] = glyph;
  }
  // The rest of the set's own letters (Polish ones in Latin-2, say), beyond code page 437's.
  for (int byte = 0xA0; byte <= 0xFF; ++byte) {
    char32_t point = Locale_Point(static_cast<char>(byte));
    if (point != 0)
      glyphs.eight_bit_.try_emplace(point, Glyph_Table::Glyph{static_cast<char>(byte)});
  }
  return glyphs;
}

}  // namespace pc
}  // namespace tabrino
