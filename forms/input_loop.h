#pragma once

// The steps of the input loop behind Run_Form, for callers that drive a form one key at a time
// (tests, benchmarks). They work on the active table and its current field.

#include <tabrino/forms.h>
#include <tabrino/keys.h>

#include "form_state.h"

namespace tabrino {

// --- Key classes (Is_Printable_Key, the codes 32 to 126, is the console's: keys.h).
// Keys that pass a field's allowed-set filter whatever the set holds: Backspace, Tab, Enter,
// Esc, Shift-Tab, Alt-E, Alt-D, Up, Left, Right, Down, Ins, Del, Ctrl-Left and Ctrl-Right.
bool Is_Control_Key(Key_Code key);

// Whether a field's allowed and refused sets let the character in (typing drops it silently
// otherwise).
bool Passes_Character_Sets(const Field_Record& field, Key_Code key);

// --- The loop. Enter_Form does everything Run_Form does before its first key step; Run_Form
// is Enter_Form followed by Key_Step until Form_Done.
void Enter_Form(Field_ID start_field);
bool Form_Done();
void Key_Step();
void Move_To_Field(Field_ID target);
void Handle_Refresh(Refresh_Code code);
void Finish_Form();

// --- Editing steps on the current field; the key step redraws afterwards.
void Cursor_Right();
void Cursor_Left();
void Cursor_Home();
void Delete_Char();
void Backspace_Char();
void Insert_Char(std::uint8_t ch);
void Overwrite_Char(std::uint8_t ch);

// --- The current field's one-line message, over the cells it saves.
void Show_Field_Message();
void Hide_Field_Message();

}  // namespace tabrino
