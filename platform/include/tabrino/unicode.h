#pragma once

// What a Unicode character is for a text screen of single cells: whether it shows in one cell,
// whether it is a mark that joins the character before it, what the two compose to, and its
// capital.

#include <optional>
#include <string>
#include <string_view>

// A shared build of the library exports what its public headers declare, and nothing else.
#pragma GCC visibility push(default)
namespace tabrino {
inline namespace pc {

// Printable and one cell wide: not a control, a format character, a combining mark, a
// surrogate, private use, unassigned, or a wide character (CJK, most emoji).
bool Is_Single_Width(char32_t ch);
// A mark that joins the character before it (an accent, say U+0301).
bool Is_Combining_Mark(char32_t ch);
// The one character that canonical composition (NFC) makes of the two, if there is one:
// "e" and U+0301 make "é".
std::optional<char32_t> Compose(char32_t base, char32_t mark);
// The simple upper-case mapping: one character for one ("ß" stays, "ł" becomes "Ł").
char32_t Simple_Upper(char32_t ch);

// The characters of a UTF-8 text as the cells of a screen show them, one a cell: a combining
// mark composed with the character before it where the two make one, and "?" for what a cell
// cannot show (a byte that is not UTF-8, a control, a wide character, a mark that composes
// with nothing).
std::u32string Screen_Characters(std::string_view utf8);

}  // namespace pc
}  // namespace tabrino
#pragma GCC visibility pop
