#include "text/fit.h"

Text Fit_Left(const Text& text, std::uint8_t, char) { return text; }
Text Fit_Centre(const Text& text, std::uint8_t, char) { return text; }
Text Fit_Right(const Text& text, std::uint8_t, char) { return text; }
Text Trim_Char(char, char, const Text& text) { return text; }
std::uint8_t Last_Pos(char, const Text&) { return 0; }
