/*
 * Moves text between a form field and the variable bound to it, and judges what was typed before
 * it is stored. The public functions look the field up by id and use std::visit on its Type to
 * pick one overload from each of three sets: Loaded_Text, Check and Store. A type added to the
 * variant therefore needs an overload in all three. Checks report through a status byte, while the
 * last reason, the quiet flag and the beep's burst number live in The_Form(). Store_Field does not
 * validate, so a caller that cares about ranges has to run Validate_Field first.
 */
#include <algorithm>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>

#include <tabrino/fit.h>
#include <tabrino/forms.h>
#include <tabrino/pc.h>
#include <tabrino/windows.h>

#include "form_state.h"
#include "utf8_field.h"

namespace tabrino {

namespace {

constexpr std::uint16_t Beep_Hertz = 750;
constexpr std::uint16_t Beep_Ms = 150;
constexpr std::int16_t Message_Top_Row = 10;
constexpr std::int16_t Message_Box_Style = 6;

// These are handed out through the status argument. Restored means that the typed text is gone and
// the field again holds its variable's text.
constexpr std::uint8_t Accepted = 0;
constexpr std::uint8_t Refused = 1;
constexpr std::uint8_t Restored = 2;

// A quiet check shows nothing and answers as a key other than Esc would: refused as typed.
Key_Code Show_Message(const Text& text) {
  // The reason is recorded before the quiet exit, so a silent check still leaves it behind for
  // whoever asked.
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
    // Load_Field_Text has already placed the cursor, but before its result was assigned to
    // Value_Text; this call runs with the restored text in place.
    Place_Cursor(id);
  } else {
    status = Refused;
  }
}

// For refusals without a message box: no key is read, so the outcome cannot be Restored and the
// field keeps its text.
void Refuse_With_Beep(std::uint8_t& status, const char* why) {
  status = Refused;
  The_Form().Refusal = why;
  if (!The_Form().Quiet_Validation) Error_Beep();
}

constexpr const char* Required_Line = "A value is required";

// The text a real field shows, its literals included and its fill characters left out.
Text Displayed_Real_Text(const Field_Record& field) {
  // Value_Text alone may lack the decimal point, because Loaded_Text strips it when the mask
  // supplies it: 1.5 with one decimal is held as 15. Reals are therefore read from the merged
  // text, both when checking and when storing.
  const Form_Table* table = Find_Form_Table();
  char fill = table != nullptr ? table->Fill_Char : ' ';
  return Trim_Char('A', fill,
                   Merge_Mask(field.Value_Text, Mask_On_Screen(field), field.Right_To_Left));
}

// --- Checking a field's text by its type.

void Check(Field_ID, const Field_Record&, const std::monostate&, std::uint8_t&) {}

// Validate_Field has already let through an empty text where May_Be_Empty is set, so an empty text
// that arrives here is a refusal.
void Check(Field_ID, const Field_Record& field, const Text_Record&, std::uint8_t& status) {
  if (field.Value_Text.Empty()) Refuse_With_Beep(status, Required_Line);
}

template <class Number, class Number_Range, std::uint8_t Code>
void Check(Field_ID id, Field_Record& field, const Number_Record<Number, Number_Range, Code>& type,
           std::uint8_t& status) {
  // The binding goes by position, not by name: the range's first member has to be the maximum and
  // its second the minimum.
  const auto [max, min] = type.Range;
  if constexpr (std::is_integral_v<Number>) {
    // The number is read in 32 bits and compared before any narrowing, so 300 in a byte field with
    // maximum 255 is refused rather than wrapped.
    std::optional<std::int32_t> number = Read_Long(field.Value_Text.View());
    if (!number) {
      Refuse_After(id, field, Invalid_Number_Message(), status);
    } else if (*number < min || *number > max) {
      Refuse_After(id, field, Range_Message(Int_To_Text(min), Int_To_Text(max)), status);
    }
  } else {
    std::optional<Real> value = Read_Real(Displayed_Real_Text(field).View());
    if (!value) {
      Refuse_After(id, field, Invalid_Number_Message(), status);
    } else if (*value < min || *value > max) {
      // The limits are shown with the field's own decimals, while the comparison above uses them
      // as stored. The key that answers the message then decides between Refused and Restored.
      Key_Code key =
          Range_Message(Real_To_Text(min, field.Decimals), Real_To_Text(max, field.Decimals));
      Refuse_After(id, field, key, status);
    }
  }
}

void Check(Field_ID id, Field_Record& field, const Date_Record& type, std::uint8_t& status) {
  const Date_Range& range = type.Range;
  // The format is settled first, since the conversion below is meant for a valid date text.
  // Returning here also keeps a second message from following the first.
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

void Check(Field_ID, const Field_Record& field, const Yes_No_Record&, std::uint8_t& status) {
  // The empty test has to come first, as it guards the look at the first character. Lower case
  // letters are refused.
  if (field.Value_Text.Empty() || (field.Value_Text[0] != 'N' && field.Value_Text[0] != 'Y')) {
    Refuse_With_Beep(status, "Y or N is required");
  }
}

void Check(Field_ID, const Field_Record& field, const Choice_Record& choice, std::uint8_t& status) {
  if (field.Value_Text.Empty()) return Refuse_With_Beep(status, Required_Line);
  if (choice.Index_Of(field.Value_Text) == choice.Cells.size()) {
    Refuse_With_Beep(status, "Not one of the choices");
  }
}

// --- The text of a field's variable by its type; empty for 0 when the field blanks zeros.

Screen_Text Loaded_Text(const Field_Record&, const std::monostate&) {
  return {};  // an unbound field has no text
}

Screen_Text Loaded_Text(const Field_Record&, const Text_Record& type) {
  return type.Variable.Read();
}

template <class Number, class Number_Range, std::uint8_t Code>
Screen_Text Loaded_Text(const Field_Record& field,
                        const Number_Record<Number, Number_Range, Code>& type) {
  // No variable, or a zero the field is told to blank, gives an empty text rather than "0".
  if (type.Variable == nullptr || (field.Blank_When_Zero && *type.Variable == 0)) return {};
  if constexpr (std::is_integral_v<Number>) {
    return Int_To_Text(*type.Variable);
  } else {
    Text text = Real_To_Text(*type.Variable, field.Decimals);
    // Except with 2 decimals, the mask supplies the point.
    std::uint8_t point = Last_Pos('.', text);
    // Last_Pos counts from 1 and gives 0 when there is no point, while Erase counts from 0: in
    // "12.5" the point is at 3, index 2 goes, and "125" remains.
    if (field.Decimals != 2 && point != 0) text.Erase(point - 1);
    return text;
  }
}

Screen_Text Loaded_Text(const Field_Record& field, const Date_Record& type) {
  if (type.Variable == nullptr || (field.Blank_When_Zero && *type.Variable == 0)) return {};
  // Only the digits go into the field; the separators of the formatted date are dropped.
  return Keep_Digits(Day_To_Date_Text(*type.Variable, type.Range.Date_Format));
}

Screen_Text Loaded_Text(const Field_Record&, const Yes_No_Record& type) {
  if (type.Variable == nullptr) return {};
  return *type.Variable ? "Y" : "N";
}

Screen_Text Loaded_Text(const Field_Record&, const Choice_Record& choice) {
  // An index at or past the end means that nothing is chosen. Store writes such an index for a
  // text that matches no cell, so it loads back as empty.
  if (choice.Chosen == nullptr || *choice.Chosen >= choice.Cells.size()) return {};
  return choice.Cells[*choice.Chosen];
}

// --- Storing a field's text into its variable by its type; an empty text stores 0, empty or
// false.

void Store(const Field_Record&, const std::monostate&) {}

void Store(const Field_Record& field, const Text_Record& type) {
  type.Variable.Write(field.Value_Text.View());
}

// The range is not consulted here. An unchecked 300 in a byte field is stored as 44, its low 8
// bits.
template <class Number, class Number_Range, std::uint8_t Code>
void Store(const Field_Record& field, const Number_Record<Number, Number_Range, Code>& type) {
  if (type.Variable == nullptr) return;
  if constexpr (!std::is_integral_v<Number>) {
    *type.Variable = Text_To_Real(Displayed_Real_Text(field));
  } else if constexpr (sizeof(Number) == sizeof(std::int32_t)) {
    *type.Variable = Text_To_Long(field.Value_Text);
  } else {
    // A byte keeps the low 8 bits and a word the 16 of the 16-bit reading.
    *type.Variable = static_cast<Number>(Text_To_Int(field.Value_Text));
  }
}

// The empty case is caught before the conversion and stored as day 0, which Loaded_Text turns back
// into an empty text when the field blanks zeros.
void Store(const Field_Record& field, const Date_Record& type) {
  if (type.Variable == nullptr) return;
  const Date_Format format = type.Range.Date_Format;
  *type.Variable = field.Value_Text.Empty() ? 0 : Date_Text_To_Day(field.Value_Text, format);
}

void Store(const Field_Record& field, const Yes_No_Record& type) {
  if (type.Variable != nullptr) *type.Variable = field.Value_Text == "Y";
}

// A text that matches no cell stores Cells.size(), so code that reads Chosen must compare it with
// the size before indexing.
void Store(const Field_Record& field, const Choice_Record& choice) {
  if (choice.Chosen != nullptr) *choice.Chosen = choice.Index_Of(field.Value_Text);
}

}  // namespace

// Gives the first match, so of two equal cells the lower index wins. Without a match the result is
// Cells.size(), which Check and Store rely on.
std::size_t Choice_Record::Index_Of(const Text& text) const {
  const auto found = std::find(Cells.begin(), Cells.end(), Screen_Text(text));
  return static_cast<std::size_t>(found - Cells.begin());
}

void Error_Beep() {
  const Form_Table* table = Find_Form_Table();
  // Without a form table the beep counts as enabled.
  if (table != nullptr && !table->Error_Beep_Enabled) return;
  pc::Machine& machine = pc::The_Machine();
  // In a burst (a paste, a key held down) the first refusal sounds, without the wait, and the
  // others are silent, so that the keys after them are not held up.
  std::uint32_t burst = machine.Burst_Number();
  if (The_Form().Beeped_Burst == burst) return;
  // Asked once and kept, so that the skipped wait and the mark on the burst below rest on the same
  // answer.
  bool more_waiting = machine.Input_Waiting();
  machine.Tone_On(Beep_Hertz);
  if (!more_waiting) machine.Wait_Ms(Beep_Ms);
  machine.Tone_Off();
  // The burst is marked only while more input waits. A single refused key leaves no mark, so a
  // later refusal under the same burst number can still sound.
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

// The callers format the limits, so one message serves integers, reals and dates alike. The key
// returned goes on to Refuse_After.
Key_Code Range_Message(const Text& lowest, const Text& highest) {
  Text text = " Valid range: ";
  text.Append(Screen_Text(lowest).View());
  text.Append(" to ");
  text.Append(Screen_Text(highest).View());
  text.Append(" - Press any key & correct. ");
  return Show_Message(text);
}

// Returns the text without putting it into the field, which is left to the caller; the cursor,
// however, is placed here. An unknown id gives an empty text and moves nothing.
Screen_Text Load_Field_Text(Field_ID id) {
  const Field_Record* field = Find_Field(id);
  if (field == nullptr) return {};
  Screen_Text text =
      field->Utf8 ? Load_Utf8_Text(*field)
                  : std::visit([field](const auto& type) { return Loaded_Text(*field, type); },
                               field->Type);
  Place_Cursor(id);
  return text;
}

void Store_Field(Field_ID id) {
  const Field_Record* field = Find_Field(id);
  if (field == nullptr) return;
  // The Utf8 flag takes precedence over the field's type, just as it does when loading.
  if (field->Utf8) return Store_Utf8_Text(*field);
  std::visit([field](const auto& type) { Store(*field, type); }, field->Type);
}

void Validate_Field(Field_ID id, std::uint8_t& status) {
  // The Check overloads write status only when they refuse, so it has to start as Accepted.
  status = Accepted;
  Field_Record* found = Find_Field(id);
  if (found == nullptr) return;
  Field_Record& field = *found;
  // An optional field left empty passes before its type is looked at; otherwise a number or date
  // check would refuse the empty text.
  if (field.Value_Text.Empty() && field.May_Be_Empty) return;
  std::visit([&](const auto& type) { Check(id, field, type, status); }, field.Type);
}

bool Field_Text_Passes(Field_ID id) {
  // The earlier value is kept and put back, rather than false, so that a call made during a quiet
  // check leaves that check quiet. While the flag is set no message can be answered with Esc, so
  // the field's text stays as typed.
  const bool was_quiet = std::exchange(The_Form().Quiet_Validation, true);
  std::uint8_t status = Accepted;
  Validate_Field(id, status);
  The_Form().Quiet_Validation = was_quiet;
  return status == Accepted;
}

}  // namespace tabrino
