#pragma once

// The form asked line by line, for screen readers and terminals that cannot place the cursor:
// each field's label, help and value as a prompt, the answer checked by the field's rules.

#include <cstdio>

#include <tabrino/form_tool/tool_form.h>

namespace tabrino {

enum class Plain_End : std::uint8_t { Accepted, Cancelled };

// Asks every field in order on `out`, reading answers from `in`: an empty answer keeps the
// value, a refused one prints the form's message and asks again; a choice field lists its
// choices by number. Esc in an answer or the end of input cancels. Once all are answered,
// every field is checked again and the first that fails is asked again.
Plain_End Ask_Plainly(Tool_Form& form, std::FILE* in, std::FILE* out);

}  // namespace tabrino
