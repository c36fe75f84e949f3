#pragma once

#include <tabrino/forms.h>

namespace tabrino {

// The label form: defines the nine fields on the form engine, bound to Label_Settings, draws
// the form picture, runs the form from Code and disposes the fields again. True when the form
// was ended with F10.
bool Label_Form();

// Every step of Label_Form before the input loop starts, for callers that drive the form one
// key step at a time.
void Open_Label_Form();

// The form's enter hook: the help text of the field entered, centred on row 17.
void Show_Field_Help(Field_ID& field, Refresh_Code& refresh);

}  // namespace tabrino
