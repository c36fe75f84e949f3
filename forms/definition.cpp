#include <algorithm>
#include <concepts>
#include <limits>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>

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

// The default mask of each type; none keeps the field's mask (a date format without one).
std::optional<Text> Default_Mask(const Field_Record&, const Text_Record&) {
  return Text();  // no default mask: an empty one stays empty
}
// A whole number takes a position for every digit of its widest value and one for the sign of
// a signed type: "###" for a byte, "#####" for a word, "######" for an integer.
template <std::integral Number, class Number_Range, std::uint8_t Type_Code>
std::optional<Text> Default_Mask(const Field_Record&,
                                 const Number_Record<Number, Number_Range, Type_Code>&) {
  constexpr int Positions =
      std::numeric_limits<Number>::digits10 + 1 + (std::is_signed_v<Number> ? 1 : 0);
  return Repeat_Char(Positions, '#');
}
std::optional<Text> Default_Mask(const Field_Record& field, const Real_Record&) {
  return Default_Real_Mask(field.Decimals);
}
// A format without a layout has no default mask: the field keeps the mask it had.
std::optional<Text> Default_Mask(const Field_Record&, const Date_Record& date) {
  const std::optional<Date_Layout> layout = Date_Layout_Of(date.Range.Date_Format);
  if (!layout) return std::nullopt;
  return Date_Mask(*layout);
}
std::optional<Text> Default_Mask(const Field_Record&, const Yes_No_Record&) {
  return Text("&");
}
std::optional<Text> Default_Mask(const Field_Record&, const Choice_Record& choice) {
  std::size_t width = 0;
  for (const Screen_Text& cells : choice.Cells) width = std::max(width, cells.Length());
  return Repeat_Char(static_cast<std::uint8_t>(width), '*');
}
std::optional<Text> Default_Mask(const Field_Record&, const std::monostate&) {
  return std::nullopt;
}

// The range a number or date binding gives: a Max of 0 or below Min is the type's highest
// value, and Min and Max both 0 the type's whole range.
template <class Number>
Number Highest_Of(Number min, Number max) {
  return max != 0 && max >= min ? max : std::numeric_limits<Number>::max();
}
template <class Number>
Number Lowest_Of(Number min, Number max) {
  return min == 0 && max == 0 ? std::numeric_limits<Number>::lowest() : min;
}
template <class Record>
Record Number_Binding(typename Record::Value& variable, typename Record::Value min,
                      typename Record::Value max) {
  return {&variable, {Highest_Of(min, max), Lowest_Of(min, max)}};
}

// Every binding: the type with its variable and range, the rules unless set, the variable's
// text and the mask (an empty one gives the type's default; the record cuts a mask to 80
// characters, and a part past the screen is only not shown, Mask_On_Screen).
void Bind(Field_ID id, Field_Type_Record type, const Text& mask) {
  Check_Field_ID(id);
  Field_Record& field = Field_Of(id);
  field.Type = std::move(type);
  if (!field.Rules_Applied) Apply_Default_Rules(id);
  field.Value_Text = Load_Field_Text(id);
  if (!mask.Empty()) {
    field.Mask = mask;
  } else if (std::optional<Text> default_mask =
                 std::visit([&field](const auto& record) { return Default_Mask(field, record); },
                            field.Type)) {
    field.Mask = *default_mask;
  }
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
  field.May_Be_Empty = field.Field_Type() != Yes_No_Type && rules.May_Be_Empty;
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
  const bool is_real = field.Field_Type() == Real_Type;
  // A real field whose decimals the mask's point supplies fills from the right.
  const bool real_has_point_in_mask = is_real && field.Decimals != 2;
  field.May_Be_Empty = field.Field_Type() != Yes_No_Type && Flag_Set(flags, May_Be_Empty_Flag);
  field.Blank_When_Zero = Flag_Set(flags, Blank_When_Zero_Flag);
  field.Right_To_Left =
      (real_has_point_in_mask && field.Decimals != 0) || Flag_Set(flags, Right_To_Left_Flag);
  field.Erase_On_First_Key = Flag_Set(flags, Erase_On_First_Key_Flag);
  field.Advance_When_Full = Flag_Set(flags, Advance_When_Full_Flag);
  field.Allowed_Chars = allowed;
  if (is_real) {
    field.Refused_Chars =
        real_has_point_in_mask && refused == No_Restriction ? Decimal_Point_Set : refused;
  } else if (field.Field_Type() == Byte_Type) {
    field.Refused_Chars = Decimal_Point_Set;
  }
  field.Value_Text = Load_Field_Text(id);
  field.Rules_Applied = true;
}

void Bind_Text_Field(Field_ID id, Text_Variable variable, const Text& mask) {
  Bind(id, Text_Record{variable}, mask);
}

void Bind_Byte_Field(Field_ID id, std::uint8_t& variable, const Text& mask, std::uint8_t min,
                     std::uint8_t max) {
  Bind(id, Number_Binding<Byte_Record>(variable, min, max), mask);
}

void Bind_Int_Field(Field_ID id, std::int16_t& variable, const Text& mask, std::int16_t min,
                    std::int16_t max) {
  Bind(id, Number_Binding<Int_Record>(variable, min, max), mask);
}

void Bind_Date_Field(Field_ID id, Day_Number& variable, Date_Format format, const Text& mask,
                     Day_Number min, Day_Number max) {
  Bind(id, Date_Record{&variable, {format, Highest_Of(min, max), Lowest_Of(min, max)}}, mask);
}

void Bind_Word_Field(Field_ID id, std::uint16_t& variable, const Text& mask, std::uint16_t min,
                     std::uint16_t max) {
  Bind(id, Number_Binding<Word_Record>(variable, min, max), mask);
}

void Bind_Long_Field(Field_ID id, std::int32_t& variable, const Text& mask, std::int32_t min,
                     std::int32_t max) {
  Bind(id, Number_Binding<Long_Record>(variable, min, max), mask);
}

void Bind_Real_Field(Field_ID id, Real& variable, std::uint8_t decimals, const Text& mask, Real min,
                     Real max) {
  Check_Field_ID(id);
  Field_Of(id).Decimals = decimals;  // before the text, which is written with them
  Bind(id, Number_Binding<Real_Record>(variable, min, max), mask);
}

void Bind_Yes_No_Field(Field_ID id, bool& variable, const Text& mask) {
  Bind(id, Yes_No_Record{&variable}, mask);
}

void Bind_Choice_Field(Field_ID id, std::size_t& chosen, std::vector<std::string> choices) {
  Choice_Record choice{&chosen, std::move(choices), {}};
  for (const std::string& text : choice.Texts) choice.Cells.emplace_back(Utf8_Text_To_Cp437(text));
  Bind(id, std::move(choice), {});
}

}  // namespace tabrino
