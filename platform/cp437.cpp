/*
 * Converts between code page 437 bytes, Unicode characters and UTF-8 text. Two fixed tables hold
 * the mapping; going to Unicode indexes them by byte, and going back searches copies sorted by
 * character. There are two ways back: Unicode_To_Cp437 serves text and gives nothing for the
 * symbols of the control codes, while Cell_Char_Cp437 serves screen cells, knows all 256 bytes and
 * answers "?" for the rest. The whole-text converters at the end combine these lookups with
 * Append_Utf8 and Next_Utf8.
 */
#include <algorithm>
#include <array>

#include <tabrino/cp437.h>

namespace tabrino {
inline namespace pc {

namespace {

// Indexed by the byte itself, 0 to 1Fh, so the order is the mapping. Entry 0 is a blank, which the
// cell table deliberately does not take over.
constexpr std::array<char32_t, 32> Low_Symbols = {
    U' ',      U'\u263A', U'\u263B', U'\u2665', U'\u2666', U'\u2663', U'\u2660', U'\u2022',
    U'\u25D8', U'\u25CB', U'\u25D9', U'\u2642', U'\u2640', U'\u266A', U'\u266B', U'\u263C',
    U'\u25BA', U'\u25C4', U'\u2195', U'\u203C', U'\u00B6', U'\u00A7', U'\u25AC', U'\u21A8',
    U'\u2191', U'\u2193', U'\u2192', U'\u2190', U'\u221F', U'\u2194', U'\u25B2', U'\u25BC'};

// Indexed by the byte less 80h: 82h is entry 2, U+00E9. The characters must stay distinct, or the
// search back could return a different byte from the one that went in.
constexpr std::array<char32_t, 128> High_Half = {
    U'\u00C7', U'\u00FC', U'\u00E9', U'\u00E2', U'\u00E4', U'\u00E0', U'\u00E5', U'\u00E7',
    U'\u00EA', U'\u00EB', U'\u00E8', U'\u00EF', U'\u00EE', U'\u00EC', U'\u00C4', U'\u00C5',
    U'\u00C9', U'\u00E6', U'\u00C6', U'\u00F4', U'\u00F6', U'\u00F2', U'\u00FB', U'\u00F9',
    U'\u00FF', U'\u00D6', U'\u00DC', U'\u00A2', U'\u00A3', U'\u00A5', U'\u20A7', U'\u0192',
    U'\u00E1', U'\u00ED', U'\u00F3', U'\u00FA', U'\u00F1', U'\u00D1', U'\u00AA', U'\u00BA',
    U'\u00BF', U'\u2310', U'\u00AC', U'\u00BD', U'\u00BC', U'\u00A1', U'\u00AB', U'\u00BB',
    U'\u2591', U'\u2592', U'\u2593', U'\u2502', U'\u2524', U'\u2561', U'\u2562', U'\u2556',
    U'\u2555', U'\u2563', U'\u2551', U'\u2557', U'\u255D', U'\u255C', U'\u255B', U'\u2510',
    U'\u2514', U'\u2534', U'\u252C', U'\u251C', U'\u2500', U'\u253C', U'\u255E', U'\u255F',
    U'\u255A', U'\u2554', U'\u2569', U'\u2566', U'\u2560', U'\u2550', U'\u256C', U'\u2567',
    U'\u2568', U'\u2564', U'\u2565', U'\u2559', U'\u2558', U'\u2552', U'\u2553', U'\u256B',
    U'\u256A', U'\u2518', U'\u250C', U'\u2588', U'\u2584', U'\u258C', U'\u2590', U'\u2580',
    U'\u03B1', U'\u00DF', U'\u0393', U'\u03C0', U'\u03A3', U'\u03C3', U'\u00B5', U'\u03C4',
    U'\u03A6', U'\u0398', U'\u03A9', U'\u03B4', U'\u221E', U'\u03C6', U'\u03B5', U'\u2229',
    U'\u2261', U'\u00B1', U'\u2265', U'\u2264', U'\u2320', U'\u2321', U'\u00F7', U'\u2248',
    U'\u00B0', U'\u2219', U'\u00B7', U'\u221A', U'\u207F', U'\u00B2', U'\u25A0', U'\u00A0'};

// Every byte's cell character with the byte, by character.
struct Cell_Byte {
  char32_t Ch;
  std::uint8_t Byte;
};
using Cell_Bytes = std::array<Cell_Byte, 256>;

// Built through Cp437_Cell_Char, so it includes the control codes' symbols and U+0000 for byte 0,
// which the upper-half table below leaves out.
Cell_Bytes Sorted_Cell_Bytes() {
  Cell_Bytes bytes{};
  for (int code = 0; code < 256; ++code) {
    auto byte = static_cast<std::uint8_t>(code);
    bytes[code] = {Cp437_Cell_Char(byte), byte};
  }
  std::sort(bytes.begin(), bytes.end(),
            [](const Cell_Byte& a, const Cell_Byte& b) { return a.Ch < b.Ch; });
  return bytes;
}

}  // namespace

char32_t Cp437_To_Unicode(std::uint8_t ch) {
  if (ch < 0x20) return Low_Symbols[ch];
  // 7Fh has to be caught before the ASCII test below, which would return it unchanged.
  if (ch == 0x7F) return U'\u2302';
  if (ch < 0x80) return ch;
  return High_Half[ch - 0x80];
}

namespace {

// The upper half's characters with their bytes, by character: a typed or pasted character
// beyond ASCII is looked up in seven steps rather than up to 128.
using High_Bytes = std::array<Cell_Byte, 128>;
constexpr High_Bytes Sorted_High_Bytes() {
  High_Bytes bytes{};
  for (int code = 0x80; code <= 0xFF; ++code) {
    bytes[code - 0x80] = {High_Half[code - 0x80], static_cast<std::uint8_t>(code)};
  }
  std::sort(bytes.begin(), bytes.end(),
            [](const Cell_Byte& a, const Cell_Byte& b) { return a.Ch < b.Ch; });
  return bytes;
}
// Sorted at compile time, so lookups need no set-up at run time.
constexpr High_Bytes High_Half_Bytes = Sorted_High_Bytes();

}  // namespace

std::optional<std::uint8_t> Unicode_To_Cp437(char32_t ch) {
  // 7Fh is left out on purpose: as a character it is a control code, and the search below finds
  // nothing for it either.
  if (ch >= 0x20 && ch < 0x7F) return static_cast<std::uint8_t>(ch);
  const auto* found = std::lower_bound(High_Half_Bytes.begin(), High_Half_Bytes.end(), ch,
                                       [](const Cell_Byte& a, char32_t c) { return a.Ch < c; });
  // lower_bound gives the first entry not below ch, which may be another character: U+0080 lands
  // on U+00A0 and is turned down here.
  if (found == High_Half_Bytes.end() || found->Ch != ch) return std::nullopt;
  return found->Byte;
}

namespace {

// Made at compile time, so that code running before main may write cells.
constexpr std::array<char32_t, 256> Make_Cell_Chars() {
  std::array<char32_t, 256> chars{};
  // Starts at 1 so that entry 0 stays U+0000. With the blank from Low_Symbols there, a NUL would
  // read back as 20h.
  for (int code = 1; code < 256; ++code) {
    // Follows the same cases as Cp437_To_Unicode, which is not constexpr and cannot be called
    // here; a change to one belongs in the other too.
    chars[code] = code < 0x20    ? Low_Symbols[code]
                  : code == 0x7F ? U'\u2302'
                  : code < 0x80  ? static_cast<char32_t>(code)
                                 : High_Half[code - 0x80];
  }
  return chars;
}

}  // namespace

// The extern declaration in the header gives this constant external linkage, which a constexpr at
// namespace scope would not have by itself.
constexpr std::array<char32_t, 256> Cp437_Cell_Chars = Make_Cell_Chars();

std::uint8_t Cell_Char_Cp437(char32_t ch) {
  if (ch >= 0x20 && ch < 0x7F) return static_cast<std::uint8_t>(ch);
  // Sorted on the first call that gets past the ASCII shortcut, then kept. Being local, it is
  // ready whenever it is needed, even before main.
  static const Cell_Bytes bytes = Sorted_Cell_Bytes();
  const auto* found = std::lower_bound(bytes.begin(), bytes.end(), ch,
                                       [](const Cell_Byte& a, char32_t c) { return a.Ch < c; });
  return found != bytes.end() && found->Ch == ch ? found->Byte : '?';
}

// Expects a valid Unicode character; surrogates and values past 10FFFFh are not filtered. U+00E9
// takes the second branch: E9h >> 6 is 3, giving C3h, and its low six bits, 29h, give A9h.
void Append_Utf8(std::string& out, char32_t ch) {
  if (ch < 0x80) {
    out += static_cast<char>(ch);
  } else if (ch < 0x800) {
    out += static_cast<char>(0xC0 | (ch >> 6));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  } else if (ch < 0x10000) {
    out += static_cast<char>(0xE0 | (ch >> 12));
    out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (ch >> 18));
    out += static_cast<char>(0x80 | ((ch >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  }
}

// The caller must keep `at` below text.size(), since the lead byte is read unchecked. On failure
// `point` is left as it was.
bool Next_Utf8(std::string_view text, std::size_t& at, char32_t& point) {
  const auto lead = static_cast<unsigned char>(text[at]);
  // C0h and C1h could only start overlong forms and F5h upwards only values past Unicode's last,
  // so they get length 0, as stray continuation bytes do.
  const std::size_t length = lead < 0x80                   ? 1
                             : lead >= 0xC2 && lead < 0xE0 ? 2
                             : lead >= 0xE0 && lead < 0xF0 ? 3
                             : lead >= 0xF0 && lead < 0xF5 ? 4
                                                           : 0;
  // The shift leaves just the lead byte's value bits: 1Fh for two bytes, 0Fh for three, 07h for
  // four.
  char32_t value = length == 1 ? lead : lead & (0x7Fu >> length);
  // The length is compared with the text's end before the loop reads on, so a cut sequence is
  // never read past the end.
  bool whole = length != 0 && at + length <= text.size();
  for (std::size_t k = 1; whole && k < length; ++k) {
    const auto next = static_cast<unsigned char>(text[at + k]);
    whole = next >> 6 == 2;
    value = value << 6 | (next & 0x3Fu);
  }
  // The shortest form only, and no surrogates or values past Unicode's last.
  constexpr char32_t Least[] = {0, 0, 0x80, 0x800, 0x10000};
  whole =
      whole && value >= Least[length] && (value < 0xD800 || value > 0xDFFF) && value <= 0x10FFFF;
  if (!whole) {
    // Stepping a single byte lets reading resume at the next good character: in E2h 82h 41h the
    // first two bytes fail one by one and 41h is still read as "A".
    ++at;
    return false;
  }
  point = value;
  at += length;
  return true;
}

std::string Cp437_Text_To_Utf8(std::string_view bytes) {
  std::string text;
  // The cast keeps bytes from 80h up from turning negative where char is signed. Control bytes
  // become their symbols, so 0Ah is written as U+25D9 and not as a line feed.
  for (char ch : bytes) Append_Utf8(text, Cp437_To_Unicode(static_cast<std::uint8_t>(ch)));
  return text;
}

std::string Utf8_Text_To_Cp437(std::string_view text) {
  std::string bytes;
  for (std::size_t at = 0; at < text.size();) {
    char32_t point = 0;
    std::optional<std::uint8_t> code;
    if (Next_Utf8(text, at, point)) {
      // ASCII is passed through whole, control characters included; Unicode_To_Cp437 would give
      // nothing for a line feed and it would become "?".
      code = point < 0x80 ? static_cast<std::uint8_t>(point) : Unicode_To_Cp437(point);
    }
    bytes += code ? static_cast<char>(*code) : '?';
  }
  return bytes;
}

}  // namespace pc
}  // namespace tabrino
