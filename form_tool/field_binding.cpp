/*
 * Turns the description of one field into a call on the form object, chosen by the field's type,
 * and binds the new field to the matching member of its Field_Store. The form object is handed
 * references into that store, so the store must stay in place for as long as the form uses the
 * field. The other functions work through the Field_ID that the binding returned.
 */
#include "field_binding.h"

#include <tabrino/cp437.h>

namespace tabrino {

namespace {

Text Mask_Of(const Tool_Field& field) {
  return Text(Utf8_Text_To_Cp437(field.Mask));
}

// A bound the field does not have becomes 0, so a field with no range passes 0 and 0. The cast
// checks nothing: the bounds must already fit Number.
template <class Number>
std::pair<Number, Number> Bounds(const Tool_Field& field) {
  return {static_cast<Number>(field.Min_Whole.value_or(0)),
          static_cast<Number>(field.Max_Whole.value_or(0))};
}

// The form object's Add_*_Field of a whole number type.
template <class Number>
using Add_Whole_Field = Field_ID (Screen_Form::*)(std::string_view, Field_Place, Number&,
                                                  const Text&, Number, Number,
                                                  std::optional<Field_Rule>);

// Binds the store's whole number, made of the width the call takes.
template <class Number>
Field_ID Bind_Whole(Screen_Form& form, Add_Whole_Field<Number> add, const Tool_Field& field,
                    Field_Store& store) {
  auto [low, high] = Bounds<Number>(field);
  // emplace makes the variant hold this width, starting at 0, and returns the reference the form
  // gets. Another emplace on the same store would end that number's life, so one store serves one
  // field.
  return (form.*add)(field.Name, {field.Column, field.Row}, store.Whole.emplace<Number>(),
                     Mask_Of(field), low, high, field.Rules);
}

}  // namespace

Field_ID Bind_Tool_Field(Screen_Form& form, const Tool_Field& field, Field_Store& store) {
  const Field_Place at{field.Column, field.Row};
  const Text mask = Mask_Of(field);
  const Field_Rule rules = field.Rules;
  switch (field.Type) {
    case Tool_Field_Type::String:
      // The mask goes in as UTF-8 here; the calls that take a Text get it converted to code page
      // 437.
      return form.Add_Text_Field(field.Name, at, store.Text, field.Mask, field.Length, rules);
    case Tool_Field_Type::Choice:
      return form.Add_Choice_Field(field.Name, at, store.Chosen, field.Choices, rules);
    case Tool_Field_Type::Byte:
      return Bind_Whole(form, &Screen_Form::Add_Byte_Field, field, store);
    case Tool_Field_Type::Word:
      return Bind_Whole(form, &Screen_Form::Add_Word_Field, field, store);
    case Tool_Field_Type::Integer:
      return Bind_Whole(form, &Screen_Form::Add_Int_Field, field, store);
    case Tool_Field_Type::Long:
      return Bind_Whole(form, &Screen_Form::Add_Long_Field, field, store);
    case Tool_Field_Type::Decimal:
      return form.Add_Real_Field(field.Name, at, store.Number, field.Decimals, mask,
                                 field.Min_Real.value_or(0), field.Max_Real.value_or(0), rules);
    case Tool_Field_Type::Date:
      return form.Add_Date_Field(field.Name, at, store.Day, field.Format, mask,
                                 field.Min_Day.value_or(0), field.Max_Day.value_or(0), rules);
    case Tool_Field_Type::Yes_No:
      return form.Add_Yes_No_Field(field.Name, at, store.Yes, mask, rules);
  }
  // Reached only if Type holds none of the values above; no field has been added then.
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
