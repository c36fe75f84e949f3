#pragma once

// The values of an accepted form as a script reads them.

#include <string>
#include <string_view>
#include <vector>

#include <tabrino/form_tool/tool_form.h>

namespace tabrino {

enum class Output_Format : std::uint8_t { Shell, Json, Lines };

// A text a POSIX shell reads back as exactly itself: in single quotes, each quote as '\''.
std::string Shell_Quoted(std::string_view text);
// Shell: one PREFIXNAME='value' line a field. JSON: one object, numbers as numbers, yes/no as
// booleans, an empty field as null, a date as its text and NAME_iso as YYYY-MM-DD. Lines: one
// value a line in field order (a line break inside a text becomes a blank).
std::string Format_Values(const std::vector<Field_Value>& values, Output_Format format,
                          std::string_view prefix);

}  // namespace tabrino
