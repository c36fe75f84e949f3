#pragma once

// Fixed-width text: padding or cutting a text to an exact width (left, centred or right),
// removing a repeated character, and finding a character's last position. Label lines, prompts
// and field texts are built with these; none of them keeps state or fails.

#include <cstdint>

#include <tabrino/short_string.h>

// A shared build of the library exports what its public headers declare, and nothing else.
#pragma GCC visibility push(default)
namespace tabrino {

// Each gives exactly `width` characters, padded with `fill`; a width of 0 gives the empty text.
// The text at the left; a longer text loses its end.
Text Fit_Left(const Text& text, std::uint8_t width, char fill);
// The text in the middle, an odd spare fill or cut falling on the right.
Text Fit_Centre(const Text& text, std::uint8_t width, char fill);
// The text at the right; a longer text still loses its end, as with Fit_Left.
Text Fit_Right(const Text& text, std::uint8_t width, char fill);
// Removes ch at the start (mode L), the end (R), both (B) or everywhere (A), in either case;
// any other mode returns the text unchanged.
Text Trim_Char(char mode, char ch, const Text& text);
// Position (from 1) of the last ch in text, 0 when there is none.
std::uint8_t Last_Pos(char ch, const Text& text);

}  // namespace tabrino
#pragma GCC visibility pop
