#include "text/number_text.h"

Text Int_To_Text(std::int32_t) { return {}; }
std::int16_t Text_To_Int(const Text&) { return 0; }
std::int32_t Text_To_Long(const Text&) { return 0; }
Real Text_To_Real(const Text&) { return 0; }
Text Real_To_Text(Real, std::uint8_t) { return {}; }
std::optional<std::int32_t> Read_Long(std::string_view) { return {}; }
std::optional<Real> Read_Real(std::string_view) { return {}; }
