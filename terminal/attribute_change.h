#pragma once

// The bytes that change a terminal's attributes from one look to another.

#include <optional>
#include <string>

#include "terminal_caps.h"
#include "terminal_renderer.h"

namespace tabrino {
inline namespace pc {

// From `from` (none: not known) to `to` with the terminal's `codes`: only what differs, or a
// reset and what is wanted when that is shorter or when something must be turned off that
// only a reset turns off. Where the codes merge, the parts go into one SGR sequence.
std::string Attribute_Change(const Renderer_Codes& codes,
                             const std::optional<Terminal_Attributes>& from,
                             const Terminal_Attributes& to);

}  // namespace pc
}  // namespace tabrino
