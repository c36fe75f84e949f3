#include "field_binding.h"

#include <tabrino/cp437.h>

namespace tabrino {

namespace {

Text Mask_Of(const Tool_Field& field) {
  return Text(Utf8_Text_To_Cp437(field.Mask));
}

template <class Number>
std::pair<Number, Number> Bounds(const Tool_Field& field) {
  return {static_cast<Number>(field.Min_Whole.value_or(0)),
          static_cast<Number>(field.Max_Whole.value_or(0))};
}

}  // namespace

Field_ID Bind_Tool_Field(Screen_Form& form, const Tool_Field& field, Field_Store& store) {
  const Field_Place at{field.Column, field.Row};
  const Text mask = Mask_Of(field);
  const Field_Rule rules = field.Rules;
  switch (field.Type) {
    case Tool_Field_Type::String:
      return form.Add_Text_Field(field.Name, at, store.Text, field.Mask, field.Length, rules);
    case Tool_Field_Type::Choice:
      return form.Add_Choice_Field(field.Name, at, store.Chosen, field.Choices, rules);
    case Tool_Field_Type::Byte: {
      auto [low, high] = Bounds<std::uint8_t>(field);
      return form.Add_Byte_Field(field.Name, at, store.Byte, mask, low, high, rules);
    }
    case Tool_Field_Type::Word: {
      auto [low, high] = Bounds<std::uint16_t>(field);
      return form.Add_Word_Field(field.Name, at, store.Word, mask, low, high, rules);
    }
    case Tool_Field_Type::Integer: {
      auto [low, high] = Bounds<std::int16_t>(field);
      return form.Add_Int_Field(field.Name, at, store.Integer, mask, low, high, rules);
    }
    case Tool_Field_Type::Long: {
      auto [low, high] = Bounds<std::int32_t>(field);
      return form.Add_Long_Field(field.Name, at, store.Long, mask, low, high, rules);
    }
    case Tool_Field_Type::Decimal:
      return form.Add_Real_Field(field.Name, at, store.Number, field.Decimals, mask,
                                 field.Min_Real.value_or(0), field.Max_Real.value_or(0), rules);
    case Tool_Field_Type::Date:
      return form.Add_Date_Field(field.Name, at, store.Day, field.Format, mask,
                                 field.Min_Day.value_or(0), field.Max_Day.value_or(0), rules);
    case Tool_Field_Type::Yes_No:
      return form.Add_Yes_No_Field(field.Name, at, store.Yes, mask, rules);
  }
  return 0;
}

std::optional<std::string> Put_Field_Text(Screen_Form& form, Field_ID id, std::string_view text) {
  return form.Set_Field_Text(id, text);
}

std::string Shown_Field_Text(const Screen_Form& form, Field_ID id) {
  return form.Field_Text(id);
}

bool Field_Is_Empty(const Screen_Form& form, Field_ID id) {
  return form.Record(id).Value_Text.Empty();
}

}  // namespace tabrino
