#pragma once

// A field's text from and to the UTF-8 text of a program: what typing a text would leave in a
// field, and the text a field shows without its empty positions.

#include <string>
#include <string_view>

#include <tabrino/forms.h>

#include "form_state.h"

namespace tabrino {

// The field text that typing `text` would leave, or why typing could not leave it.
struct Typed_Text {
  Screen_Text Text;
  std::string Refusal;  // empty: taken
};
Typed_Text Type_Into_Field(const Field_Record& field, std::string_view text);

// The field's text as the form shows it, in UTF-8, without the empty input positions.
std::string Shown_Field_Text(const Field_Record& field);

}  // namespace tabrino
