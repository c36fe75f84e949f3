#pragma once

// The forms engine's own records and steps, for its sources and its tests: the engine's state
// in the session, the table, reaching the records, the masks and the field's text, the
// messages and the value steps. A program calls what forms.h declares.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include <tabrino/forms.h>
#include <tabrino/pc.h>
#include <tabrino/short_string.h>

namespace tabrino {

// The form: its field records and the colours, switches and hooks that hold for all of them,
// each starting at the default shown (Set_Table_Defaults, Dispose_fields).
struct Form_Table {
  // IDs 0 to 15; 0 is a spare record allocated with the others that nothing binds or shows.
  std::array<std::unique_ptr<Field_Record>, MaxInputFields + 1> Fields;
  std::uint8_t Active_Fg = 15;
  std::uint8_t Active_Bg = 1;
  std::uint8_t Inactive_Fg = 1;
  std::uint8_t Inactive_Bg = 7;
  std::uint8_t Message_Fg = 14;
  std::uint8_t Message_Bg = 4;
  std::uint8_t Field_Count = 15;
  Field_ID Current_Field = 1;
  bool Esc_Exit_Enabled = true;
  bool Fields_Created = false;
  bool All_Shown = false;
  bool Error_Beep_Enabled = true;
  char Fill_Char = ' ';
  std::uint8_t Prompt_Row = 24;
  bool Insert_Mode = true;
  Field_Hook Leave_Hook = Default_Field_Hook;
  Field_Hook Enter_Hook = Default_Field_Hook;
  Key_Hook_Procedure Key_Hook = Default_Key_Hook;
  Insert_Hook_Procedure Insert_Hook = Default_Insert_Hook;
  Key_Code Finish_Key = keys::F10;
  // On the finish key: the current field's leave hook runs, then every field is checked in
  // order and the form goes to the first one that fails; it ends only when all pass. Off, the
  // finish key checks the current field alone.
  bool Check_All_On_Finish = false;
};

// The rules a field gets at its first binding (Set_Default_Rules changes them).
struct Default_Rule_Set {
  bool May_Be_Empty = true;
  bool Blank_When_Zero = true;
  bool Right_To_Left = false;
  bool Erase_On_First_Key = false;
  bool Advance_When_Full = false;
};

// The cells under the current field's message, and where they came from.
struct Message_Save_Area {
  std::array<pc::Cell, pc::Columns> Cells{};
  std::uint8_t X1 = 0, X2 = 0, Y = 0;
  bool Saved = false;
};

// The engine-wide state's record; Form below is its one instance.
struct Form_State {
  std::uint8_t Active_Table = 1;
  bool Tables_Created = false;
  std::uint8_t Table_Count = 0;
  // Numbered from 1: Tables[0] is table 1.
  std::array<std::unique_ptr<Form_Table>, Max_Tables> Tables;
  // The key of the last key step that ran to its end, which tells the caller of Run_Form how
  // the form ended: keys::F10, Esc (or the right button), the key that left through a link of
  // 0. A step whose key was a character typed at the keyboard from 128 up (code page 437's
  // letters and signs, which share their codes with extended and mouse keys) or one code page
  // 437 lacks leaves 0: a form that a typed "─" ended through a full field's link of 0 never
  // reads as F10. A character below 128 leaves its own code, which no other key has.
  Key_Code Last_Key = 0;
  // The key of the key step that runs, as Get_Key_Event gave it, for the step and its hooks.
  Key_Event Step_Key;
  bool First_Key_Pending = false;
  Field_ID Step_Start_Field = 0;
  Default_Rule_Set Default_Rules;
  Character_Set Default_Allowed = No_Restriction;
  Character_Set Default_Refused = No_Restriction;
  // The input loop's run: set when the form ends, cleared by Enter_Form with the message save.
  bool Done = false;
  Message_Save_Area Message_Save;
  // The input burst whose first refusal sounded (Error_Beep keeps the rest of it silent).
  std::optional<std::uint32_t> Beeped_Burst;
  // How the last run ended, and the key of the key step it ended in (none when it ended
  // before one).
  Run_End End = Run_End::None;
  Form_Key Ending_Key;
  // Validate_Field shows no message and sounds no beep while this is set (a check of fields
  // the cursor is not in).
  bool Quiet_Validation = false;
  // Why Validate_Field last refused a text: its message, or a line for a refusal it only beeps.
  Screen_Text Refusal;
  // Called by Report_Form_Error before its written end; none by default.
  Form_Error_Handler Error_Handler = nullptr;
  // The form object whose table is in place, whose hooks the table's hooks call.
  Screen_Form* Form_Object = nullptr;
};

// The engine's state in a session: the tables, the defaults for new fields and the run of the
// input loop. A Form_Context owns it; the engine's operations act on the one in use, which
// The_Form() reaches. No file of the engine keeps state of its own beside it.
namespace form_detail {
extern Form_State* in_use;
}  // namespace form_detail
inline Form_State& The_Form() {
  return In_Use_Or_Abort(form_detail::in_use, "form engine", "form context");
}

// --- Reaching the records. Active_Form_Table and Field_Of are for code that has already
// checked (a table exists; the ID is 0 to Field_Count of a table with fields); Find_Field
// answers nullptr for anything else, so unchecked callers stay inside the records.
Form_Table& Active_Form_Table();
Form_Table* Find_Form_Table();  // nullptr when no table exists
Field_Record* Find_Field(Field_ID id);
Field_Record& Field_Of(Field_ID id);

// Returns only when fields exist (else error 14 or 3) and the ID is 1 to Field_Count (else 4).
void Check_Field_ID(Field_ID id);

// Gives every setting of the table its default and leaves its field records alone.
void Set_Table_Defaults(Form_Table& table);

// Gives a field the default rules and character sets; the bindings call it, callers need not.
void Apply_Default_Rules(Field_ID id);

// --- Masks, field text and display.
bool Is_Mask_Char(std::uint8_t ch);  // "!", "#", "&", "*", "@"
// How many input positions (mask characters) the mask has.
std::uint8_t Count_Input_Positions(const Text& mask);
// The mask index (from 1) of the input position after the text, length(mask) + 1 when none.
std::uint8_t Next_Input_Index(const Text& text, const Text& mask);
// The mask index of the last input position, 0 when there is none.
std::uint8_t Last_Input_Index(const Text& mask);
// The display text: the value in the input positions (aligned right when right_to_left), the
// table's Fill_Char in the empty ones and the literals as they stand.
Screen_Text Merge_Mask(const Text& value, const Text& mask, bool right_to_left);
// The same on views of the texts, for drawing a field without copying its value and mask.
Screen_Text Merge_Mask_Views(std::string_view value, std::string_view mask, bool right_to_left);
// The part of a field's mask that lies on the screen from the field's place: all of it unless
// it runs past the screen's last cell. The field is drawn, its cursor placed, typed into and
// read as a real on this part alone: positions past the screen take nothing, as a full field's.
std::size_t Mask_Length_On_Screen(const Field_Record& field);
Screen_Text Mask_On_Screen(const Field_Record& field);
// The input positions of that part: the most characters the keyboard puts into the field.
std::uint8_t Input_Positions_On_Screen(const Field_Record& field);
// Puts the field's cursor on its first empty input position (right to left: on the last one).
void Place_Cursor(Field_ID id);
// Draws the field's display text in the active or the inactive colours; the cursor stays.
void Draw_Field_Active(Field_ID id);
void Draw_Field_Inactive(Field_ID id);
// Reloads every field from its variable and draws it in the inactive colours.
void Show_All_Fields();
// Whether a typed key suits the mask character (upper-casing for "!" and "&" done before).
// "!" and "*" take the printable keys 32 to 126 and, when the key is a typed character
// (Last_Key_Is_Character), the letters and signs of code page 437 from 128 to 255 as well.
bool Key_Suits_Mask(std::uint8_t mask_char, Key_Code key, bool typed_character = false);
// The same for a Unicode character in a UTF-8 field: "!" and "*" take every printable
// character of one cell, "@", "#" and "&" their ASCII ones.
bool Character_Suits_Mask(std::uint8_t mask_char, char32_t ch);

// --- Values and validation. Status: 0 accepted, 1 refused as typed, 2 refused and restored.
// 750 Hz for 150 ms when the table's error beep is on; one burst of input beeps once.
void Error_Beep();

// The three validation messages: each beeps, shows its box centred on rows 10 to 12, waits for
// a key and returns it.
Key_Code Invalid_Number_Message();

Key_Code Date_Format_Message(Date_Format format);

Key_Code Range_Message(const Text& lowest, const Text& highest);

// The field's text for its variable's value now (empty for 0 when it is blank when zero).
Screen_Text Load_Field_Text(Field_ID id);

// Writes the field's text into its variable; an empty text stores 0, empty or false.
void Store_Field(Field_ID id);

// The same check without a message or a beep: whether the field's text would be accepted.
bool Field_Text_Passes(Field_ID id);

}  // namespace tabrino
