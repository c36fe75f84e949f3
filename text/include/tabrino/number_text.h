#pragma once

// Numbers as text both ways: integers and reals written in decimal, and texts read as numbers
// by one set of rules (leading blanks, a sign, decimal digits or "$" and hexadecimal digits,
// nothing after). The plain conversions never fail: a text that is not a number reads as 0.

#include <cstdint>
#include <optional>
#include <string_view>

#include <tabrino/short_string.h>

// A shared build of the library exports what its public headers declare, and nothing else.
#pragma GCC visibility push(default)
namespace tabrino {

// The real number type of the whole system: at least 12 significant decimal digits.
using Real = long double;

// Decimal, without blanks or leading zeros, "-" for a negative value.
Text Int_To_Text(std::int32_t value);
// The low 16 bits of the 32-bit value read (no range check), 0 for an empty or bad text.
std::int16_t Text_To_Int(const Text& text);
// The signed 32-bit value read, 0 for an empty or bad text.
std::int32_t Text_To_Long(const Text& text);
// The real read after tidying (".5" as "0.5", at most two digits kept after the point), else 0.
Real Text_To_Real(const Text& text);
// Fixed-point, rounded at the last of `decimals` digits; with 2 decimals trailing zeros go.
Text Real_To_Text(Real value, std::uint8_t decimals);

// The reading rules themselves, with no value for a bad text: for callers that must tell a bad
// text from a real 0. No tidying as in Text_To_Real; a real's exponent lies in -63 to 63.
std::optional<std::int32_t> Read_Long(std::string_view text);
std::optional<Real> Read_Real(std::string_view text);

}  // namespace tabrino
#pragma GCC visibility pop
