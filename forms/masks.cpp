/*
 * Lays a field's value into its mask to make the text on screen, and finds the cursor's place and
 * the keys a mask position takes. Drawing clips the mask to the screen, merges the value into it
 * and writes the result in the table's active or inactive colours. Cursor placement uses the same
 * clipped mask, so cursor and text agree. Fields marked Utf8 branch off to functions of their own
 * for both jobs. Mask and value positions count from 1.
 */
#include <algorithm>

#include <tabrino/forms.h>
#include <tabrino/screen.h>
#include <tabrino/unicode.h>

#include "form_state.h"
#include "utf8_field.h"

namespace tabrino {

namespace {

bool Is_Number_Char(Key_Code key) {
  return key == '-' || key == '.' || (key >= '0' && key <= '9');
}

bool Is_Letter_Char(Key_Code key) {
  return key == ' ' || key == ',' || key == '.' || key == ':' || key == ';' ||
         (key >= 'A' && key <= 'Z') || (key >= 'a' && key <= 'z');
}

// Falls back to a space when there is no table, so merging a mask works without one; Draw_Field
// needs the table for its colours and reports an error instead.
char Fill_Char() {
  const Form_Table* table = Find_Form_Table();
  return table != nullptr ? table->Fill_Char : ' ';
}

std::uint8_t U8(std::size_t value) {
  return static_cast<std::uint8_t>(value);
}

void Draw_Field(Field_ID id, bool active) {
  const Field_Record* field = Find_Field(id);
  if (field == nullptr) return;
  const Form_Table& table = Active_Form_Table();
  if (field->Utf8) {
    return Draw_Utf8_Field(*field, Make_Attribute(active ? table.Active_Fg : table.Inactive_Fg,
                                                  active ? table.Active_Bg : table.Inactive_Bg));
  }
  // Views, not copies: a field is drawn at every key.
  const std::string_view shown = field->Mask.View().substr(0, Mask_Length_On_Screen(*field));
  Put_Text_At(field->X, field->Y, active ? table.Active_Fg : table.Inactive_Fg,
              active ? table.Active_Bg : table.Inactive_Bg,
              Merge_Mask_Views(field->Value_Text.View(), shown, field->Right_To_Left));
}

}  // namespace

std::size_t Mask_Length_On_Screen(const Field_Record& field) {
  const std::size_t length = field.Mask.Length();
  const int rows = Screen_Rows();
  // A mask of at most 80 characters that starts above the last row ends on the screen.
  if (field.Y >= 1 && field.Y < rows) return length;
  // A mask on the last row is cut at the right edge: with 80 columns, a field at X 71 has 10
  // cells. Any other row that gets here has none. An X past the edge gives a negative count, which
  // must become 0 before the cast to an unsigned type.
  const int cells_left = field.Y == rows ? pc::Columns + 1 - field.X : 0;
  return std::min(length, static_cast<std::size_t>(std::max(cells_left, 0)));
}

Screen_Text Mask_On_Screen(const Field_Record& field) {
  Screen_Text mask = field.Mask;
  mask.Truncate(Mask_Length_On_Screen(field));
  return mask;
}

std::uint8_t Input_Positions_On_Screen(const Field_Record& field) {
  // A field wholly on the screen, as nearly every one is, has counted its positions already.
  if (Mask_Length_On_Screen(field) == field.Mask.Length()) return field.Input_Positions;
  // The stored count covers the whole mask, so a clipped one is counted again.
  return Count_Input_Positions(Mask_On_Screen(field));
}

bool Is_Mask_Char(std::uint8_t ch) {
  return ch == '!' || ch == '#' || ch == '&' || ch == '*' || ch == '@';
}

std::uint8_t Count_Input_Positions(const Text& mask) {
  return U8(std::count_if(mask.View().begin(), mask.View().end(),
                          [](char ch) { return Is_Mask_Char(static_cast<std::uint8_t>(ch)); }));
}

// Finds the input position for the next character typed after text. In mask "##/##", text "12"
// gives 4, stepping over the slash; a full "1234" gives 6, one past the mask, which Place_Cursor
// has to pull back.
std::uint8_t Next_Input_Index(const Text& text, const Text& mask) {
  std::size_t positions = 0;
  for (std::size_t index = 1; index <= mask.Length(); ++index) {
    if (Is_Mask_Char(mask[index - 1])) ++positions;
    if (positions > text.Length()) return U8(index);
  }
  return U8(mask.Length() + 1);
}

std::uint8_t Last_Input_Index(const Text& mask) {
  for (std::size_t index = mask.Length(); index >= 1; --index) {
    if (Is_Mask_Char(mask[index - 1])) return U8(index);
  }
  return 0;
}

Screen_Text Merge_Mask_Views(std::string_view value, std::string_view mask, bool right_to_left) {
  const char fill = Fill_Char();
  const std::size_t length = std::min<std::size_t>(mask.size(), Screen_Text::Max_Length);
  char merged[Screen_Text::Max_Length];
  if (right_to_left) {
    // Fills from the right, so spare positions at the left get the fill character: "123" in
    // "##.##" shows as fill, then "1.23". A value with too many characters loses its first ones.
    std::size_t from_end = value.size();  // value character number, from 1
    for (std::size_t index = mask.size(); index >= 1; --index) {
      char shown = mask[index - 1];
      if (Is_Mask_Char(static_cast<std::uint8_t>(shown))) {
        shown = from_end > 0 ? value[from_end - 1] : fill;
        if (from_end > 0) --from_end;
      }
      // The walk covers the whole mask, as cells beyond the buffer still use up value characters;
      // they are just not stored.
      if (index <= length) merged[index - 1] = shown;
    }
  } else {
    std::size_t literals = 0;
    for (std::size_t index = 1; index <= length; ++index) {
      const char ch = mask[index - 1];
      if (!Is_Mask_Char(static_cast<std::uint8_t>(ch))) {
        ++literals;
        merged[index - 1] = ch;
        continue;
      }
      // Taking off the literals passed so far turns a mask index into a value index: in "##/##",
      // index 4 holds value character 3.
      std::size_t number = index - literals;
      merged[index - 1] = number <= value.size() ? value[number - 1] : fill;
    }
  }
  return Screen_Text(std::string_view(merged, length));
}

Screen_Text Merge_Mask(const Text& value, const Text& mask, bool right_to_left) {
  return Merge_Mask_Views(value.View(), mask.View(), right_to_left);
}

void Place_Cursor(Field_ID id) {
  Field_Record* field = Find_Field(id);
  if (field == nullptr) return;
  if (field->Utf8) return Place_Utf8_Cursor(*field);
  const Screen_Text mask = Mask_On_Screen(*field);
  if (field->Right_To_Left) {
    field->Cursor_X = U8(field->X - 1 + Last_Input_Index(mask));
    field->Cursor_Index = U8(field->Value_Text.Length());
    return;
  }
  std::size_t index = field->Value_Text.Empty() ? 1 : field->Value_Text.Length() + 1;
  // With a full value the index stays on the last input position instead of going one past it.
  field->Cursor_Index = U8(std::min<std::size_t>(index, Count_Input_Positions(mask)));
  std::size_t column = Next_Input_Index(field->Value_Text, mask);
  if (column > mask.Length()) --column;
  field->Cursor_X = U8(column + field->X - 1);
}

void Draw_Field_Active(Field_ID id) {
  Draw_Field(id, true);
}

void Draw_Field_Inactive(Field_ID id) {
  Draw_Field(id, false);
}

void Show_All_Fields() {
  Form_Table& table = Active_Form_Table();
  // Fields created later are still to be loaded and drawn when the form runs.
  if (!table.Fields_Created) return;
  for (Field_ID id = 1; id <= table.Field_Count; ++id) {
    Field_Record* field = Find_Field(id);
    if (field == nullptr) continue;
    field->Value_Text = Load_Field_Text(id);
    // The cursor's place depends on the value's length, so the text must be loaded first.
    Place_Cursor(id);
    Draw_Field_Inactive(id);
  }
  table.All_Shown = true;
}

bool Key_Suits_Mask(std::uint8_t mask_char, Key_Code key, bool typed_character) {
  switch (mask_char) {
    case '#':
      return Is_Number_Char(key);
    case '@':
      return Is_Letter_Char(key);
    case '&':
      // Capitals only: a lower-case n or y is refused here.
      return key == 'N' || key == 'Y';
    case '!':
    case '*':
      return Is_Printable_Key(key) || (typed_character && key >= 0x80);
    default:
      return false;
  }
}

bool Character_Suits_Mask(std::uint8_t mask_char, char32_t ch) {
  if (ch < 0x80) return Key_Suits_Mask(mask_char, static_cast<Key_Code>(ch));
  // Beyond ASCII only the two free mask characters accept input, and the character must be single
  // width because a mask position is one cell.
  return (mask_char == '!' || mask_char == '*') && pc::Is_Single_Width(ch);
}

}  // namespace tabrino
