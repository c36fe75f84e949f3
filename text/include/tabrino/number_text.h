#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include <tabrino/short_string.h>

// A shared build of the library exports what its public headers declare, and nothing else.
#pragma GCC visibility push(default)
namespace tabrino {

using Real = long double;

Text Int_To_Text(std::int32_t value);
std::int16_t Text_To_Int(const Text& text);
std::int32_t Text_To_Long(const Text& text);
Real Text_To_Real(const Text& text);
Text Real_To_Text(Real value, std::uint8_t decimals);

// The reading rules themselves, for callers that must tell a bad text from a real 0.
std::optional<std::int32_t> Read_Long(std::string_view text);
std::optional<Real> Read_Real(std::string_view text);

}  // namespace tabrino
#pragma GCC visibility pop
