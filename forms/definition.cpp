#include <algorithm>
#include <limits>
#include <utility>

#include <tabrino/cp437.h>
#include <tabrino/forms.h>
#include <tabrino/screen.h>

#include "form_state.h"

namespace tabrino {

namespace {

constexpr std::uint8_t Last_Column = 80;

bool Flag_Set(std::uint16_t flags, std::uint16_t flag) {
  return (flags & flag) != 0;
}

// The default mask of a date field, or nullptr when the format has none.
const char* Default_Date_Mask(Date_Format format) {
  switch (format) {
    case 1:
    case 5:
      return "##/##/##";
    case 2:
    case 6:
      return "##/##/####";
    case 3:
      return "##/##";
    case 4:
      return "##/####";
    default:
      return nullptr;
  }
}

// A real's text carries at most 12 significant digits and at most 11 decimals.
constexpr std::uint8_t Real_Digits = 12;
constexpr std::uint8_t Most_Real_Decimals = 11;

// Room for a sign and every digit a real's text carries. With 2 decimals the point is typed, so
// it takes a position of its own; with other decimals the mask holds it as a literal.
Text Default_Real_Mask(std::uint8_t decimals) {
  constexpr std::uint8_t Sign_And_Digits = Real_Digits + 1;
  if (decimals == 0) return Repeat_Char(Sign_And_Digits, '#');
  if (decimals == 2) return Repeat_Char(Sign_And_Digits + 1, '#');
  const std::uint8_t places = std::min(decimals, Most_Real_Decimals);
  Text mask = Repeat_Char(static_cast<std::uint8_t>(Sign_And_Digits - places), '#');
  mask.Append('.');
  mask.Append(Repeat_Char(places, '#').View());
  return mask;
}

// The steps every binding shares before its initial text: the type, the rules, the variable.
Field_Record& Begin_Binding(Field_ID id, std::uint8_t type, Bound_Variable_Ref variable) {
  Check_Field_ID(id);
  Field_Record& field = Field_Of(id);
  field.Field_Type = type;
  if (!field.Rules_Applied) Apply_Default_Rules(id);
  field.Bound_Variable = variable;
  return field;
}

// An empty mask gives the default mask; without one (nullptr) the field keeps its mask. The
// record cuts a mask to 80 characters; a part past the screen is only not shown (Mask_On_Screen).
void Set_Mask(Field_Record& field, const Text& mask, const char* default_mask) {
  if (!mask.Empty()) {
    field.Mask = mask;
  } else if (default_mask != nullptr) {
    field.Mask = default_mask;
  }
}
void Set_Mask(Field_Record& field, const Text& mask, const Text& default_mask) {
  field.Mask = mask.Empty() ? default_mask : mask;
}

void End_Binding(Field_ID id, Field_Record& field) {
  field.Input_Positions = Count_Input_Positions(field.Mask);
  Place_Cursor(id);
}

}  // namespace

void Set_Form_Colours(std::uint8_t active_fg, std::uint8_t active_bg, std::uint8_t inactive_fg,
                      std::uint8_t inactive_bg, std::uint8_t message_fg, std::uint8_t message_bg) {
  Form_Table& table = Active_Form_Table();
  table.Active_Fg = active_fg;
  table.Active_Bg = active_bg;
  table.Inactive_Fg = inactive_fg;
  table.Inactive_Bg = inactive_bg;
  table.Message_Fg = message_fg;
  table.Message_Bg = message_bg;
}

void Enable_Esc_Exit(bool on) {
  Active_Form_Table().Esc_Exit_Enabled = on;
}

void Enable_Error_Beep(bool on) {
  Active_Form_Table().Error_Beep_Enabled = on;
}

void Set_Enter_Hook(Field_Hook hook) {
  Active_Form_Table().Enter_Hook = hook;
}

void Set_Leave_Hook(Field_Hook hook) {
  Active_Form_Table().Leave_Hook = hook;
}

void Set_Key_Hook(Key_Hook_Procedure hook) {
  Active_Form_Table().Key_Hook = hook;
}

void Set_Insert_Hook(Insert_Hook_Procedure hook) {
  Active_Form_Table().Insert_Hook = hook;
}

void Set_Finish_Key(Key_Code key) {
  Active_Form_Table().Finish_Key = key;
}

void Enable_Finish_Check(bool on) {
  Active_Form_Table().Check_All_On_Finish = on;
}

void Set_Default_Rules(std::uint16_t flags) {
  Active_Form_Table();  // a table must exist
  Default_Rule_Set& rules = The_Form().Default_Rules;
  rules.May_Be_Empty = Flag_Set(flags, May_Be_Empty_Flag);
  rules.Blank_When_Zero = Flag_Set(flags, Blank_When_Zero_Flag);
  rules.Right_To_Left = Flag_Set(flags, Right_To_Left_Flag);
  rules.Erase_On_First_Key = Flag_Set(flags, Erase_On_First_Key_Flag);
  rules.Advance_When_Full = Flag_Set(flags, Advance_When_Full_Flag);
}

void Add_Field(Field_ID id, Field_ID up, Field_ID down, Field_ID left, Field_ID right,
               std::uint8_t x, std::uint8_t y) {
  Check_Field_ID(id);
  if (x < 1 || x > Last_Column || y < 1 || y > Screen_Rows())
    Report_Form_Error(id, Field_Place_Error);
  Field_Record& field = Field_Of(id);
  const std::uint8_t count = Active_Form_Table().Field_Count;
  // A link beyond the table is no error: that link stays as it was.
  auto store = [count](Field_ID& link, Field_ID value) {
    if (value <= count) link = value;
  };
  store(field.Up_Link, up);
  store(field.Down_Link, down);
  store(field.Left_Link, left);
  store(field.Right_Link, right);
  field.X = x;
  field.Y = y;
}

void Apply_Default_Rules(Field_ID id) {
  Check_Field_ID(id);
  Field_Record& field = Field_Of(id);
  const Default_Rule_Set& rules = The_Form().Default_Rules;
  field.May_Be_Empty = field.Field_Type != Yes_No_Type && rules.May_Be_Empty;
  field.Blank_When_Zero = rules.Blank_When_Zero;
  field.Right_To_Left = rules.Right_To_Left;
  field.Erase_On_First_Key = rules.Erase_On_First_Key;
  field.Allowed_Chars = The_Form().Default_Allowed;
  field.Refused_Chars = The_Form().Default_Refused;
  field.Advance_When_Full = rules.Advance_When_Full;
  Place_Cursor(id);
  field.Rules_Applied = true;
}

void Set_Field_Options(Field_ID id, std::uint16_t flags, const Character_Set& allowed,
                       const Character_Set& refused) {
  Check_Field_ID(id);
  Field_Record& field = Field_Of(id);
  const bool is_real = field.Field_Type == Real_Type;
  // A real field whose decimals the mask's point supplies fills from the right.
  const bool real_has_point_in_mask = is_real && field.Decimals != 2;
  field.May_Be_Empty = field.Field_Type != Yes_No_Type && Flag_Set(flags, May_Be_Empty_Flag);
  field.Blank_When_Zero = Flag_Set(flags, Blank_When_Zero_Flag);
  field.Right_To_Left =
      (real_has_point_in_mask && field.Decimals != 0) || Flag_Set(flags, Right_To_Left_Flag);
  field.Erase_On_First_Key = Flag_Set(flags, Erase_On_First_Key_Flag);
  field.Advance_When_Full = Flag_Set(flags, Advance_When_Full_Flag);
  field.Allowed_Chars = allowed;
  if (is_real) {
    field.Refused_Chars =
        real_has_point_in_mask && refused == No_Restriction ? Decimal_Point_Set : refused;
  } else if (field.Field_Type == Byte_Type) {
    field.Refused_Chars = Decimal_Point_Set;
  }
  field.Value_Text = Load_Field_Text(id);
  field.Rules_Applied = true;
}

void Bind_Text_Field(Field_ID id, Text_Variable variable, const Text& mask) {
  Field_Record& field = Begin_Binding(id, Text_Type, variable);
  field.Value_Text = variable.Read();
  Set_Mask(field, mask, "");  // no default mask: an empty one stays empty
  field.Range = No_Range{};
  End_Binding(id, field);
}

void Bind_Byte_Field(Field_ID id, std::uint8_t& variable, const Text& mask, std::uint8_t min,
                     std::uint8_t max) {
  Field_Record& field = Begin_Binding(id, Byte_Type, &variable);
  field.Value_Text = Load_Field_Text(id);
  Set_Mask(field, mask, "###");
  Byte_Range range;
  range.Byte_Max = max != 0 && max >= min ? max : 255;
  range.Byte_Min = min;
  field.Range = range;
  End_Binding(id, field);
}

void Bind_Int_Field(Field_ID id, std::int16_t& variable, const Text& mask, std::int16_t min,
                    std::int16_t max) {
  Field_Record& field = Begin_Binding(id, Int_Type, &variable);
  field.Value_Text = Load_Field_Text(id);
  Set_Mask(field, mask, "######");
  Int_Range range;
  range.Int_Max = max != 0 && max >= min ? max : std::int16_t{32767};
  range.Int_Min = min == 0 && max == 0 ? std::int16_t{-32768} : min;
  field.Range = range;
  End_Binding(id, field);
}

void Bind_Date_Field(Field_ID id, Day_Number& variable, Date_Format format, const Text& mask,
                     Day_Number min, Day_Number max) {
  Field_Record& field = Begin_Binding(id, Date_Type, &variable);
  if (variable == 0) {
    field.Value_Text.Clear();
  } else {
    field.Value_Text = Keep_Digits(Day_To_Date_Text(variable, format));
  }
  Set_Mask(field, mask, Default_Date_Mask(format));
  Date_Range range;
  range.Date_Max = max != 0 && max >= min ? max : 65535;
  range.Date_Min = min;
  range.Date_Format = format;
  field.Range = range;
  End_Binding(id, field);
}

void Bind_Word_Field(Field_ID id, std::uint16_t& variable, const Text& mask, std::uint16_t min,
                     std::uint16_t max) {
  Field_Record& field = Begin_Binding(id, Word_Type, &variable);
  field.Value_Text = Load_Field_Text(id);
  Set_Mask(field, mask, "#####");
  Word_Range range;
  range.Word_Max = max != 0 && max >= min ? max : std::uint16_t{65535};
  range.Word_Min = min;
  field.Range = range;
  End_Binding(id, field);
}

void Bind_Long_Field(Field_ID id, std::int32_t& variable, const Text& mask, std::int32_t min,
                     std::int32_t max) {
  using Limits = std::numeric_limits<std::int32_t>;
  Field_Record& field = Begin_Binding(id, Long_Type, &variable);
  field.Value_Text = Load_Field_Text(id);
  Set_Mask(field, mask, "###########");
  Long_Range range;
  range.Long_Max = max != 0 && max >= min ? max : Limits::max();
  range.Long_Min = min == 0 && max == 0 ? Limits::min() : min;
  field.Range = range;
  End_Binding(id, field);
}

void Bind_Real_Field(Field_ID id, Real& variable, std::uint8_t decimals, const Text& mask, Real min,
                     Real max) {
  using Limits = std::numeric_limits<Real>;
  Field_Record& field = Begin_Binding(id, Real_Type, &variable);
  field.Decimals = decimals;  // before the text, which is written with them
  field.Value_Text = Load_Field_Text(id);
  Set_Mask(field, mask, Default_Real_Mask(decimals));
  Real_Range range;
  range.Real_Max = max != 0 && max >= min ? max : Limits::max();
  range.Real_Min = min == 0 && max == 0 ? Limits::lowest() : min;
  field.Range = range;
  End_Binding(id, field);
}

void Bind_Yes_No_Field(Field_ID id, bool& variable, const Text& mask) {
  Field_Record& field = Begin_Binding(id, Yes_No_Type, &variable);
  field.Value_Text = Load_Field_Text(id);
  Set_Mask(field, mask, "&");
  field.Range = No_Range{};
  End_Binding(id, field);
}

void Bind_Choice_Field(Field_ID id, std::size_t& chosen, std::vector<std::string> choices) {
  Choice_Variable choice{&chosen, std::move(choices), {}};
  std::size_t width = 0;
  for (const std::string& text : choice.Texts) {
    choice.Cells.emplace_back(Utf8_Text_To_Cp437(text));
    width = std::max(width, choice.Cells.back().Length());
  }
  Field_Record& field = Begin_Binding(id, Choice_Type, std::move(choice));
  field.Value_Text = Load_Field_Text(id);
  Set_Mask(field, {}, Repeat_Char(static_cast<std::uint8_t>(width), '*'));
  field.Range = No_Range{};
  End_Binding(id, field);
}

}  // namespace tabrino
