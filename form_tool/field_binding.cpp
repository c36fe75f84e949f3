#include "field_binding.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include <tabrino/cp437.h>
#include <tabrino/number_text.h>

namespace tabrino {

namespace {

const std::string Invalid_Number = " Invalid number - Press any key then make correction! ";

std::string Range_Text(const std::string& low, const std::string& high) {
  return " Valid range: " + low + " to " + high + " - Press any key & correct. ";
}

Text Mask_Of(const Tool_Field& field) {
  return Text(Utf8_Text_To_Cp437(field.Mask));
}

template <class Number>
std::pair<Number, Number> Bounds(const Tool_Field& field) {
  auto low = static_cast<Number>(field.Min_Whole.value_or(0));
  auto high = static_cast<Number>(field.Max_Whole.value_or(0));
  return {low, high};
}

std::optional<std::string> Check_Whole(const Tool_Field& field, std::string_view text,
                                       std::int32_t& value) {
  auto read = Read_Long(text);
  if (!read) return Invalid_Number;
  std::int64_t low = field.Min_Whole.value_or(0), high = field.Max_Whole.value_or(0);
  if (low == 0 && high == 0) return value = *read, std::nullopt;
  if (*read < low || *read > high) {
    return Range_Text(std::to_string(low), std::to_string(high));
  }
  value = *read;
  return std::nullopt;
}

std::string Choice_Of(const Tool_Field& field, std::string_view text, std::size_t& chosen) {
  for (std::size_t at = 0; at < field.Choices.size(); ++at) {
    if (field.Choices[at] == text) return chosen = at, std::string();
  }
  std::size_t number = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (error == std::errc() && end == text.data() + text.size() && number >= 1 &&
      number <= field.Choices.size()) {
    chosen = number - 1;
    return {};
  }
  return " Choose one of the " + std::to_string(field.Choices.size()) + " choices ";
}

}  // namespace

Field_ID Bind_Tool_Field(Screen_Form& form, const Tool_Field& field, Field_Store& store) {
  const Field_Place at{field.Column, field.Row};
  const Text mask = Mask_Of(field);
  const Field_Rule rules = field.Rules;
  switch (field.Type) {
    case Tool_Field_Type::String:
      return form.Add_Text_Field(field.Name, at, store.Text, mask, rules);
    case Tool_Field_Type::Choice:
      return form.Add_Text_Field(field.Name, at, store.Text, Text(std::string(field.Width, '*')),
                                 rules);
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

std::optional<std::string> Put_Field_Text(Screen_Form& form, Field_ID id, const Tool_Field& field,
                                          Field_Store& store, std::string_view text) {
  if (text.empty() && Has_Rule(field.Rules, Field_Rule::May_Be_Empty) &&
      field.Type != Tool_Field_Type::Yes_No && field.Type != Tool_Field_Type::Choice) {
    store = Field_Store{};
    form.Reload_Field(id);
    return std::nullopt;
  }
  std::int32_t whole = 0;
  switch (field.Type) {
    case Tool_Field_Type::String:
    case Tool_Field_Type::Choice: {
      if (field.Type == Tool_Field_Type::Choice) {
        std::string refused = Choice_Of(field, text, store.Chosen);
        if (!refused.empty()) return refused;
        text = field.Choices[store.Chosen];
      }
      if (text.empty()) return std::string(" This field may not be empty ");
      store.Text.Assign(Utf8_Text_To_Cp437(text));
      break;
    }
    case Tool_Field_Type::Byte:
    case Tool_Field_Type::Word:
    case Tool_Field_Type::Integer:
    case Tool_Field_Type::Long: {
      if (auto refused = Check_Whole(field, text, whole)) return refused;
      store.Byte = static_cast<std::uint8_t>(whole);
      store.Word = static_cast<std::uint16_t>(whole);
      store.Integer = static_cast<std::int16_t>(whole);
      store.Long = whole;
      break;
    }
    case Tool_Field_Type::Decimal: {
      auto read = Read_Real(text);
      if (!read) return Invalid_Number;
      if (*read < field.Min_Real.value_or(0) || *read > field.Max_Real.value_or(0)) {
        return Range_Text(Real_To_Text(field.Min_Real.value_or(0), field.Decimals).Str(),
                          Real_To_Text(field.Max_Real.value_or(0), field.Decimals).Str());
      }
      store.Number = *read;
      break;
    }
    case Tool_Field_Type::Date: {
      Text digits = Keep_Digits(Text(text));
      if (!Date_Text_Is_Valid(digits, field.Format)) {
        return " Error:  Format is " + Date_Format_Name(field.Format).Str() +
               "  - Press a key & correct. ";
      }
      store.Day = Date_Text_To_Day(digits, field.Format);
      break;
    }
    case Tool_Field_Type::Yes_No: {
      char first =
          text.empty() ? ' ' : static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
      if (first != 'Y' && first != 'N') return std::string(" Answer Y or N ");
      store.Yes = first == 'Y';
      break;
    }
  }
  form.Reload_Field(id);
  return std::nullopt;
}

std::string Shown_Field_Text(const Screen_Form& form, Field_ID id, const Tool_Field&,
                             const Field_Store&) {
  return Cp437_Text_To_Utf8(form.Record(id).Value_Text.View());
}

}  // namespace tabrino
