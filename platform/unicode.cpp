/*
 * Answers questions about single characters by binary search in sorted tables, with quick range
 * tests ahead of some searches, and turns UTF-8 text into one code point per screen cell.
 * Screen_Characters ties the pieces together: it decodes a character, tries to merge a mark into
 * the cell before it, and puts '?' where a character does not take one cell.
 */
#include <algorithm>

#include <tabrino/cp437.h>
#include <tabrino/unicode.h>

#include "unicode_tables.h"

namespace tabrino {
inline namespace pc {

namespace {

using namespace unicode_tables;

bool In_Ranges(const Code_Range* ranges, std::size_t count, char32_t ch) {
  const Code_Range* end = ranges + count;
  // Finds the first range that starts past ch, so only the range before it can hold ch. When ch
  // lies below them all there is none, and the first test keeps the step back inside the table.
  const Code_Range* after = std::upper_bound(
      ranges, end, ch, [](char32_t c, const Code_Range& r) { return c < r.First; });
  return after != ranges && ch <= (after - 1)->Last;
}

}  // namespace

bool Is_Single_Width(char32_t ch) {
  // Latin, and the lines and blocks of the PC's screen, without a search.
  if (ch < 0x7F) return ch >= 0x20;
  if (ch >= 0xA0 && ch < 0x300) return ch != 0xAD;
  if (ch >= 0x2500 && ch < 0x25A0) return true;
  return In_Ranges(Single_Width, Single_Width_Count, ch);
}

bool Is_Combining_Mark(char32_t ch) {
  if (ch < 0x300) return false;
  return In_Ranges(Combining, Combining_Count, ch);
}

std::optional<char32_t> Compose(char32_t base, char32_t mark) {
  const Composition* end = Compositions + Compositions_Count;
  const Composition* found =
      std::lower_bound(Compositions, end, Composition{base, mark, 0},
                       [](const Composition& a, const Composition& b) {
                         return a.Base != b.Base ? a.Base < b.Base : a.Mark < b.Mark;
                       });
  if (found == end || found->Base != base || found->Mark != mark) return std::nullopt;
  return found->Composed;
}

char32_t Simple_Upper(char32_t ch) {
  if (ch < 0x80) return ch >= 'a' && ch <= 'z' ? ch - 0x20 : ch;
  const Case_Pair* end = Uppers + Uppers_Count;
  const Case_Pair* found = std::lower_bound(
      Uppers, end, ch, [](const Case_Pair& pair, char32_t c) { return pair.From < c; });
  return found != end && found->From == ch ? found->To : ch;
}

std::u32string Screen_Characters(std::string_view utf8) {
  std::u32string cells;
  for (std::size_t at = 0; at < utf8.size();) {
    char32_t ch = U'?';
    if (!Next_Utf8(utf8, at, ch)) ch = U'?';
    if (Is_Combining_Mark(ch) && !cells.empty()) {
      // The composed character replaces the last cell, so a second mark meets the result: e,
      // U+0302, U+0301 becomes U+00EA, then U+1EBF. A mark without a pair falls through and takes
      // a cell of its own.
      if (std::optional<char32_t> composed = Compose(cells.back(), ch)) {
        cells.back() = *composed;
        continue;
      }
    }
    cells += Is_Single_Width(ch) ? ch : U'?';
  }
  return cells;
}

}  // namespace pc
}  // namespace tabrino
