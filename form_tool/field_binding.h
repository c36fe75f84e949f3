#pragma once

// How a tool form's field is bound to the form object, given a value as typed and read back:
// the one place that knows which of the form object's calls does it.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include <tabrino/form_object.h>
#include <tabrino/form_tool/form_file.h>

namespace tabrino {

// The variables a field may be bound to; one of them is, by the field's type.
struct Field_Store {
  std::string Text;  // UTF-8
  // A byte, word, integer or long field's number, in the field's own width.
  std::variant<std::uint8_t, std::uint16_t, std::int16_t, std::int32_t> Whole;
  Real Number = 0;
  Day_Number Day = 0;
  bool Yes = false;
  std::size_t Chosen = 0;  // index into the choices; past them: none
};

Field_ID Bind_Tool_Field(Screen_Form& form, const Tool_Field& field, Field_Store& store);
// Puts the UTF-8 text into the field as typing would and checks it by the field's own rules
// and range; nothing when accepted (and stored), else the message the form shows.
std::optional<std::string> Put_Field_Text(Screen_Form& form, Field_ID id, std::string_view text);
// The value as the form shows it, UTF-8, without padding.
std::string Shown_Field_Text(const Screen_Form& form, Field_ID id);
// Whether the field holds no character at all.
bool Field_Is_Empty(const Screen_Form& form, Field_ID id);

}  // namespace tabrino
