#pragma once

#include <cstdint>

#include <tabrino/short_string.h>

// A shared build of the library exports what its public headers declare, and nothing else.
#pragma GCC visibility push(default)
namespace tabrino {

// Fitting a text into exactly Width characters, and trimming a repeated character.
Text Fit_Left(const Text& text, std::uint8_t width, char fill);
Text Fit_Centre(const Text& text, std::uint8_t width, char fill);
Text Fit_Right(const Text& text, std::uint8_t width, char fill);
// Mode L, R, B or A (either case); any other mode returns the text unchanged.
Text Trim_Char(char mode, char ch, const Text& text);
// Position (from 1) of the last ch in text, 0 when there is none.
std::uint8_t Last_Pos(char ch, const Text& text);

}  // namespace tabrino
#pragma GCC visibility pop
