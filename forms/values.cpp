#include <algorithm>
#include <utility>

#include <tabrino/fit.h>
#include <tabrino/forms.h>
#include <tabrino/pc.h>
#include <tabrino/windows.h>

#include "form_state.h"

namespace tabrino {

namespace {

constexpr std::uint16_t Beep_Hertz = 750;
constexpr std::uint16_t Beep_Ms = 150;
constexpr std::int16_t Message_Top_Row = 10;
constexpr std::int16_t Message_Box_Style = 6;

constexpr std::uint8_t Accepted = 0;
constexpr std::uint8_t Refused = 1;
constexpr std::uint8_t Restored = 2;

// The range members of the field's own type; a record set up without them has the type's
// widest range.
template <class Range>
Range Range_Of(const Field_Record& field) {
  const Range* range = std::get_if<Range>(&field.Range);
  return range != nullptr ? *range : Range{};
}

template <class Variable>
Variable* Bound(const Field_Record& field) {
  Variable* const* variable = std::get_if<Variable*>(&field.Bound_Variable);
  return variable != nullptr ? *variable : nullptr;
}

// A quiet check shows nothing and answers as a key other than Esc would: refused as typed.
Key_Code Show_Message(const Text& text) {
  The_Form().Refusal = text;
  if (The_Form().Quiet_Validation) return 0;
  Error_Beep();
  Hide_Cursor();
  const Form_Table* table = Find_Form_Table();
  const Form_Table defaults;
  const Form_Table& colours = table != nullptr ? *table : defaults;
  return Message_Box(0, Message_Top_Row, colours.Message_Fg, colours.Message_Bg, Message_Box_Style,
                     Screen_Text(text));
}

// After a message: Esc throws the text away and puts the variable's text back.
void Refuse_After(Field_ID id, Field_Record& field, Key_Code key, std::uint8_t& status) {
  if (key == keys::Esc) {
    status = Restored;
    field.Value_Text = Load_Field_Text(id);
    Place_Cursor(id);
  } else {
    status = Refused;
  }
}

void Refuse_With_Beep(std::uint8_t& status, const char* why) {
  status = Refused;
  The_Form().Refusal = why;
  if (!The_Form().Quiet_Validation) Error_Beep();
}

constexpr const char* Required_Line = "A value is required";

void Check_Choice(const Field_Record& field, std::uint8_t& status) {
  const auto* choice = std::get_if<Choice_Variable>(&field.Bound_Variable);
  if (field.Value_Text.Empty()) return Refuse_With_Beep(status, Required_Line);
  if (choice == nullptr || choice->Index_Of(field.Value_Text) == choice->Cells.size()) {
    Refuse_With_Beep(status, "Not one of the choices");
  }
}

void Check_Number(Field_ID id, Field_Record& field, std::int32_t min, std::int32_t max,
                  std::uint8_t& status) {
  std::optional<std::int32_t> number = Read_Long(field.Value_Text.View());
  if (!number) {
    Refuse_After(id, field, Invalid_Number_Message(), status);
  } else if (*number < min || *number > max) {
    Refuse_After(id, field, Range_Message(Int_To_Text(min), Int_To_Text(max)), status);
  }
}

// The text a real field shows, its literals included and its fill characters left out.
Text Displayed_Real_Text(const Field_Record& field) {
  const Form_Table* table = Find_Form_Table();
  char fill = table != nullptr ? table->Fill_Char : ' ';
  return Trim_Char('A', fill,
                   Merge_Mask(field.Value_Text, Mask_On_Screen(field), field.Right_To_Left));
}

void Check_Real(Field_ID id, Field_Record& field, std::uint8_t& status) {
  const Real_Range range = Range_Of<Real_Range>(field);
  std::optional<Real> value = Read_Real(Displayed_Real_Text(field).View());
  if (!value) {
    Refuse_After(id, field, Invalid_Number_Message(), status);
  } else if (*value < range.Real_Min || *value > range.Real_Max) {
    Key_Code key = Range_Message(Real_To_Text(range.Real_Min, field.Decimals),
                                 Real_To_Text(range.Real_Max, field.Decimals));
    Refuse_After(id, field, key, status);
  }
}

void Check_Date(Field_ID id, Field_Record& field, std::uint8_t& status) {
  const Date_Range range = Range_Of<Date_Range>(field);
  if (!Date_Text_Is_Valid(field.Value_Text, range.Date_Format)) {
    Refuse_After(id, field, Date_Format_Message(range.Date_Format), status);
    return;
  }
  Day_Number day = Date_Text_To_Day(field.Value_Text, range.Date_Format);
  if (day < range.Date_Min || day > range.Date_Max) {
    Key_Code key = Range_Message(Day_To_Date_Text(range.Date_Min, range.Date_Format),
                                 Day_To_Date_Text(range.Date_Max, range.Date_Format));
    Refuse_After(id, field, key, status);
  }
}

// Decimal text of a number variable; empty for 0 when the field blanks zeros.
template <class Variable>
Screen_Text Number_Field_Text(const Field_Record& field) {
  const Variable* variable = Bound<Variable>(field);
  if (variable == nullptr) return {};
  if (field.Blank_When_Zero && *variable == 0) return {};
  return Int_To_Text(*variable);
}

Screen_Text Real_Field_Text(const Field_Record& field) {
  const Real* variable = Bound<Real>(field);
  if (variable == nullptr || (field.Blank_When_Zero && *variable == 0)) return {};
  Text text = Real_To_Text(*variable, field.Decimals);
  // Except with 2 decimals, the mask supplies the point.
  std::uint8_t point = Last_Pos('.', text);
  if (field.Decimals != 2 && point != 0) text.Erase(point - 1);
  return text;
}

Screen_Text Date_Field_Text(const Field_Record& field) {
  const Day_Number* variable = Bound<Day_Number>(field);
  if (variable == nullptr || (field.Blank_When_Zero && *variable == 0)) return {};
  return Keep_Digits(Day_To_Date_Text(*variable, Range_Of<Date_Range>(field).Date_Format));
}

Screen_Text Field_Text(const Field_Record& field) {
  switch (field.Field_Type) {
    case Text_Type: {
      const Text_Variable* variable = std::get_if<Text_Variable>(&field.Bound_Variable);
      return variable != nullptr ? variable->Read() : Screen_Text();
    }
    case Byte_Type:
      return Number_Field_Text<std::uint8_t>(field);
    case Word_Type:
      return Number_Field_Text<std::uint16_t>(field);
    case Int_Type:
      return Number_Field_Text<std::int16_t>(field);
    case Long_Type:
      return Number_Field_Text<std::int32_t>(field);
    case Real_Type:
      return Real_Field_Text(field);
    case Date_Type:
      return Date_Field_Text(field);
    case Yes_No_Type: {
      const bool* variable = Bound<bool>(field);
      if (variable == nullptr) return {};
      return *variable ? "Y" : "N";
    }
    case Choice_Type: {
      const auto* choice = std::get_if<Choice_Variable>(&field.Bound_Variable);
      if (choice == nullptr || *choice->Chosen >= choice->Cells.size()) return {};
      return choice->Cells[*choice->Chosen];
    }
    default:
      return {};  // an unbound field has no text
  }
}

template <class Variable, class Value>
void Store_Into(const Field_Record& field, Value value) {
  if (Variable* variable = Bound<Variable>(field)) *variable = static_cast<Variable>(value);
}

}  // namespace

std::size_t Choice_Variable::Index_Of(const Text& text) const {
  const auto found = std::find(Cells.begin(), Cells.end(), Screen_Text(text));
  return static_cast<std::size_t>(found - Cells.begin());
}

void Error_Beep() {
  const Form_Table* table = Find_Form_Table();
  if (table != nullptr && !table->Error_Beep_Enabled) return;
  pc::Machine& machine = pc::The_Machine();
  // In a burst (a paste, a key held down) the first refusal sounds, without the wait, and the
  // others are silent, so that the keys after them are not held up.
  std::uint32_t burst = machine.Burst_Number();
  if (The_Form().Beeped_Burst == burst) return;
  bool more_waiting = machine.Input_Waiting();
  machine.Tone_On(Beep_Hertz);
  if (!more_waiting) machine.Wait_Ms(Beep_Ms);
  machine.Tone_Off();
  if (more_waiting) The_Form().Beeped_Burst = burst;
}

Key_Code Invalid_Number_Message() {
  return Show_Message(" Invalid number - Press any key then make correction! ");
}

Key_Code Date_Format_Message(Date_Format format) {
  Text text = " Error:  Format is ";
  text.Append(Date_Format_Name(format).View());
  text.Append("  - Press a key & correct. ");
  return Show_Message(text);
}

Key_Code Range_Message(const Text& lowest, const Text& highest) {
  Text text = " Valid range: ";
  text.Append(Screen_Text(lowest).View());
  text.Append(" to ");
  text.Append(Screen_Text(highest).View());
  text.Append(" - Press any key & correct. ");
  return Show_Message(text);
}

Screen_Text Load_Field_Text(Field_ID id) {
  const Field_Record* field = Find_Field(id);
  if (field == nullptr) return {};
  Screen_Text text = Field_Text(*field);
  Place_Cursor(id);
  return text;
}

void Store_Field(Field_ID id) {
  const Field_Record* field = Find_Field(id);
  if (field == nullptr) return;
  const Field_Record& f = *field;
  switch (f.Field_Type) {
    case Text_Type:
      if (const auto* variable = std::get_if<Text_Variable>(&f.Bound_Variable)) {
        variable->Write(f.Value_Text.View());
      }
      return;
    case Byte_Type:
      // The low 8 bits of the 16-bit reading.
      Store_Into<std::uint8_t>(f, static_cast<std::uint16_t>(Text_To_Int(f.Value_Text)) & 0xFF);
      return;
    case Word_Type:
      Store_Into<std::uint16_t>(f, static_cast<std::uint16_t>(Text_To_Int(f.Value_Text)));
      return;
    case Int_Type:
      Store_Into<std::int16_t>(f, Text_To_Int(f.Value_Text));
      return;
    case Long_Type:
      Store_Into<std::int32_t>(f, Text_To_Long(f.Value_Text));
      return;
    case Real_Type:
      Store_Into<Real>(f, Text_To_Real(Displayed_Real_Text(f)));
      return;
    case Date_Type: {
      const Date_Format format = Range_Of<Date_Range>(f).Date_Format;
      Day_Number day = f.Value_Text.Empty() ? 0 : Date_Text_To_Day(f.Value_Text, format);
      Store_Into<Day_Number>(f, day);
      return;
    }
    case Yes_No_Type:
      Store_Into<bool>(f, f.Value_Text == "Y");
      return;
    case Choice_Type:
      if (const auto* choice = std::get_if<Choice_Variable>(&f.Bound_Variable)) {
        *choice->Chosen = choice->Index_Of(f.Value_Text);
      }
      return;
    default:
      return;
  }
}

void Validate_Field(Field_ID id, std::uint8_t& status) {
  status = Accepted;
  Field_Record* found = Find_Field(id);
  if (found == nullptr) return;
  Field_Record& field = *found;
  if (field.Value_Text.Empty() && field.May_Be_Empty) return;
  switch (field.Field_Type) {
    case Yes_No_Type:
      if (field.Value_Text.Empty() || (field.Value_Text[0] != 'N' && field.Value_Text[0] != 'Y')) {
        Refuse_With_Beep(status, "Y or N is required");
      }
      return;
    case Text_Type:
      if (field.Value_Text.Empty()) Refuse_With_Beep(status, Required_Line);
      return;
    case Choice_Type:
      Check_Choice(field, status);
      return;
    case Byte_Type: {
      const Byte_Range range = Range_Of<Byte_Range>(field);
      Check_Number(id, field, range.Byte_Min, range.Byte_Max, status);
      return;
    }
    case Word_Type: {
      const Word_Range range = Range_Of<Word_Range>(field);
      Check_Number(id, field, range.Word_Min, range.Word_Max, status);
      return;
    }
    case Int_Type: {
      const Int_Range range = Range_Of<Int_Range>(field);
      Check_Number(id, field, range.Int_Min, range.Int_Max, status);
      return;
    }
    case Long_Type: {
      const Long_Range range = Range_Of<Long_Range>(field);
      Check_Number(id, field, range.Long_Min, range.Long_Max, status);
      return;
    }
    case Real_Type:
      Check_Real(id, field, status);
      return;
    case Date_Type:
      Check_Date(id, field, status);
      return;
    default:
      return;
  }
}

bool Field_Text_Passes(Field_ID id) {
  const bool was_quiet = std::exchange(The_Form().Quiet_Validation, true);
  std::uint8_t status = Accepted;
  Validate_Field(id, status);
  The_Form().Quiet_Validation = was_quiet;
  return status == Accepted;
}

}  // namespace tabrino
