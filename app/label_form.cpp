/*
 * Builds the label form from constant tables and hands it to the form engine. Positions, links and
 * help texts are all indexed by field number less one, and the bindings use the same numbers, so a
 * field added or moved must change in each of them. Values travel through Label_Settings: the
 * fields edit it in place, so the caller needs only the result that tells whether F10 ended the
 * form.
 */
#include <array>

#include <tabrino/app/label_form.h>
#include <tabrino/app/label_settings.h>
#include <tabrino/app/pictures.h>
#include <tabrino/fit.h>
#include <tabrino/screen.h>
#include <tabrino/windows.h>

namespace tabrino {

namespace {

constexpr std::uint8_t Field_Count = 9;
// May_Be_Empty and Erase_On_First_Key for the bindings; then Blank_When_Zero as well.
constexpr std::uint16_t Binding_Rules = May_Be_Empty_Flag | Erase_On_First_Key_Flag;
constexpr std::uint16_t Field_Rules = Binding_Rules | Blank_When_Zero_Flag;

struct Field_Place {
  Field_ID Up, Down, Left, Right;
  std::uint8_t X, Y;
};
// Enter and Down walk the fields in order and round; Tab pairs the fields that share a row.
constexpr std::array<Field_Place, Field_Count> Places = {{
    {9, 2, 2, 2, 24, 6},
    {1, 3, 1, 1, 60, 6},
    {2, 4, 5, 5, 24, 8},
    {3, 5, 4, 4, 24, 9},
    {4, 6, 3, 3, 60, 8},
    {5, 7, 6, 6, 24, 11},
    {6, 8, 7, 7, 24, 12},
    {7, 9, 8, 8, 24, 13},
    {8, 1, 9, 9, 24, 14},
}};

constexpr std::array<const char*, Field_Count> Help_Texts = {
    "Enter a code to match your filing system.", "Enter a date in format MM/DD/YY.",
    "Enter the number of the first label.",      "Enter the number of the last label.",
    "Enter the column to start printing.",       "Enter any text that you want printed.",
    "Enter any text that you want printed.",     "Enter any text that you want printed.",
    "Enter any text that you want printed.",
};
constexpr std::uint8_t Help_X = 12, Help_Y = 17, Help_Width = 57;

// Each pair is foreground then background, for the active field, the inactive ones and messages:
// 15 on 4 shows as attribute 0x4F.
void Set_Colours() {
  if (Is_Colour_Display()) {
    Set_Form_Colours(15, 4, 11, 1, 15, 4);
  } else {
    Set_Form_Colours(15, 0, 0, 7, 15, 0);
  }
}

void Bind_Fields() {
  Label_Settings_Record& s = Label_Settings;
  Bind_Text_Field(1, s.Code, Repeat_Char(16, '!'));
  // The two zeros set no limits: as a highest date, 0 means none.
  Bind_Date_Field(2, s.Date, Label_Date_Format, "##/##/##", 0, 0);
  Bind_Int_Field(3, s.Start_Num, "####", 0, 9999);
  Bind_Int_Field(4, s.End_Num, "####", 0, 9999);
  Bind_Byte_Field(5, s.Column, "##", 0, 50);
  for (Field_ID id = 6; id <= Field_Count; ++id) {
    // Field 6 takes Text_Line[0] and field 9 Text_Line[3].
    Bind_Text_Field(id, s.Text_Line[id - 6], Repeat_Char(30, '*'));
  }
}

}  // namespace

void Open_Label_Form() {
  Create_Fields(Field_Count);
  Set_Colours();
  Enable_Esc_Exit(true);
  Enable_Error_Beep(true);
  Set_Default_Rules(Binding_Rules);
  for (Field_ID id = 1; id <= Field_Count; ++id) {
    const Field_Place& p = Places[id - 1];
    Add_Field(id, p.Up, p.Down, p.Left, p.Right, p.X, p.Y);
  }
  Bind_Fields();
  for (Field_ID id = 1; id <= Field_Count; ++id) {
    Set_Field_Options(id, Field_Rules, No_Restriction, No_Restriction);
  }
  Show_Form_Screen();
  // Set before Run_Form enters field 1, so the first field shows its help too.
  Set_Enter_Hook(Show_Field_Help);
}

bool Label_Form() {
  Open_Label_Form();
  Run_Form(1);
  Dispose_fields();
  Hide_Cursor();
  return Form_Last_Key() == keys::F10;
}

void Show_Field_Help(Field_ID& field, Refresh_Code&) {
  if (field < 1 || field > Field_Count) return;  // no help for a field the form lacks
  // Padding to the full 57 columns wipes the previous help. A 32-character text gets 12 blanks
  // before it and 13 after.
  Text help = Fit_Centre(Help_Texts[field - 1], Help_Width, ' ');
  Put_Text_At(Help_X, Help_Y, Label_Settings.Help_Fg, Label_Settings.Help_Bg, help);
}

}  // namespace tabrino
