/*
 * Turns the values of a form into one string of shell, JSON or plain lines. Format_Values picks
 * the writer, and each writer walks the values in the order given. Nothing is kept between calls,
 * but the Field pointer in each value must still point at a live field.
 */
#include <nlohmann/json.hpp>

#include <tabrino/form_tool/output.h>

namespace tabrino {

namespace {

std::string Shell_Lines(const std::vector<Field_Value>& values, std::string_view prefix) {
  std::string out;
  for (const Field_Value& value : values) {
    out += std::string(prefix) + value.Field->Name + "=" + Shell_Quoted(value.Text) + "\n";
  }
  return out;
}

nlohmann::json Json_Of(const Field_Value& value) {
  // Tested first, as an empty number field still holds a number in Typed.
  if (value.Empty) return nullptr;
  if (auto* number = std::get_if<std::int64_t>(&value.Typed)) return *number;
  if (auto* real = std::get_if<long double>(&value.Typed)) return static_cast<double>(*real);
  if (auto* yes = std::get_if<bool>(&value.Typed)) return *yes;
  return value.Text;
}

std::string Json_Object(const std::vector<Field_Value>& values) {
  // The ordered kind keeps the fields in form order, where the default kind would sort the keys by
  // name.
  nlohmann::ordered_json object = nlohmann::ordered_json::object();
  for (const Field_Value& value : values) {
    object[value.Field->Name] = Json_Of(value);
    if (value.Field->Type == Tool_Field_Type::Date) {
      object[value.Field->Name + "_iso"] =
          value.Empty ? nlohmann::json(nullptr) : nlohmann::json(value.Iso_Date);
    }
  }
  return object.dump(2) + "\n";
}

std::string Value_Lines(const std::vector<Field_Value>& values) {
  std::string out;
  for (const Field_Value& value : values) {
    std::string line = value.Text;
    for (char& c : line) {
      if (c == '\n' || c == '\r') c = ' ';
    }
    out += line + "\n";
  }
  return out;
}

}  // namespace

std::string Shell_Quoted(std::string_view text) {
  std::string quoted = "'";
  for (char c : text) {
    if (c == '\'') {
      // Closes the quotes, adds an escaped quote and opens them again: O'Brien becomes
      // 'O'\''Brien'.
      quoted += "'\\''";
    } else {
      quoted += c;
    }
  }
  return quoted + "'";
}

std::string Format_Values(const std::vector<Field_Value>& values, Output_Format format,
                          std::string_view prefix) {
  switch (format) {
    case Output_Format::Json:
      return Json_Object(values);
    case Output_Format::Lines:
      return Value_Lines(values);
    case Output_Format::Shell:
      // Shell leaves the switch, so a return follows it whatever the format.
      break;
  }
  return Shell_Lines(values, prefix);
}

}  // namespace tabrino
