// The input loop: key steps, moving between fields, the editing keys and field messages.

#include "input_loop.h"

#include <algorithm>
#include <array>
#include <optional>
#include <variant>

#include <tabrino/fit.h>
#include <tabrino/pc.h>
#include <tabrino/screen.h>
#include <tabrino/windows.h>

#include "utf8_field.h"

namespace tabrino {

namespace {

constexpr std::uint8_t Refresh_Field = 1, Refresh_All = 2, Refresh_All_And_End = 99;

Form_Table& Table() {
  return Active_Form_Table();
}
// A key step asks for the current field several times: the table in hand once, not again.
Field_Record& Current() {
  const Form_Table& table = Table();
  if (table.Fields_Created && table.Current_Field <= table.Field_Count) {
    if (Field_Record* field = table.Fields[table.Current_Field].get()) return *field;
  }
  return Field_Of(table.Current_Field);  // reports why there is none
}
bool Is_Field(Field_ID id) {
  return id >= 1 && id <= Table().Field_Count;
}
bool Has_Message(const Field_Record& field) {
  return field.Message_X <= pc::Columns;
}

std::uint8_t U8(int value) {
  return static_cast<std::uint8_t>(value);
}
Key_Code Upper_Case(Key_Code key) {
  return key >= 'a' && key <= 'z' ? U8(key - 'a' + 'A') : key;
}

// --- Hooks; a table without one acts as with the engine's own.
void Call_Field_Hook(Field_Hook hook, Field_ID& field, Refresh_Code& refresh) {
  (hook ? hook : Default_Field_Hook)(field, refresh);
}
void Call_Insert_Hook() {
  Form_Table& table = Table();
  (table.Insert_Hook ? table.Insert_Hook : Default_Insert_Hook)(table.Insert_Mode);
}

// --- The mask under a screen column of a field; past the screen there is none.
std::uint8_t Mask_Char_At(const Field_Record& field, int x) {
  int index = x - field.X;
  if (index < 0 || index >= static_cast<int>(Mask_Length_On_Screen(field))) return 0;
  return field.Mask[static_cast<std::size_t>(index)];
}
// The nearest input position from the cursor in a direction (+1 or -1), 0 when there is none.
int Next_Input_Column(const Field_Record& field, int step) {
  int last = field.X + static_cast<int>(Mask_Length_On_Screen(field)) - 1;
  for (int x = field.Cursor_X + step; x >= field.X && x <= last; x += step) {
    if (Is_Mask_Char(field.Mask[static_cast<std::size_t>(x - field.X)])) return x;
  }
  return 0;
}

// --- Short-string edits at positions counted from 1.
void Delete_At(Screen_Text& text, int position) {
  if (position >= 1) text.Erase(static_cast<std::size_t>(position - 1));
}
// Position 0 or 1 puts the character in front, one beyond the end appends it.
void Insert_At(Screen_Text& text, int position, std::uint8_t ch) {
  int index = std::clamp(position - 1, 0, static_cast<int>(text.Length()));
  text.Insert(static_cast<std::size_t>(index), ch);
}

// Makes the field current and calls its enter hook, and so for every field a hook names in
// turn. A hook that names no field of the table keeps the field it was called for.
void Enter_Field(Field_ID field) {
  Form_Table& table = Table();
  do {
    table.Current_Field = field;
    Refresh_Code refresh = 0;
    Call_Field_Hook(table.Enter_Hook, field, refresh);
    if (!Is_Field(field)) field = table.Current_Field;
    Handle_Refresh(refresh);
    if (The_Form().Done) return;
  } while (field != table.Current_Field);
}

void Show_Current_Field() {
  Field_Record& field = Current();
  Draw_Field_Active(Table().Current_Field);
  if (Has_Message(field)) Show_Field_Message();
  Move_Cursor(field.Cursor_X, field.Y);
}

bool Allows(const Field_Record& field, Key_Code key) {
  return field.Allowed_Chars == No_Restriction || field.Allowed_Chars.test(key);
}

}  // namespace

bool Passes_Character_Sets(const Field_Record& field, Key_Code key) {
  bool refused = field.Refused_Chars != No_Restriction && field.Refused_Chars.test(key);
  return Allows(field, key) && !refused;
}

namespace {

// A typed character is never a control key, whatever its code.
bool Passes_Allowed_Filter(const Field_Record& field, Key_Code key, bool typed_character) {
  return Allows(field, key) || (!typed_character && Is_Control_Key(key));
}

// A character typed at the keyboard whose code would otherwise be a key's: code page 437's
// letters and signs from 128 to 255, and the character it does not have. (Below 128 a typed
// character is the key it is: Enter, Tab, Esc, Backspace, a printable key.)
bool Is_Typed_Character(Key_Code key, bool typed_character) {
  return typed_character && (key >= 0x80 || key == keys::Unfit_Character);
}

bool Is_Choice(const Field_Record& field) {
  return std::holds_alternative<Choice_Record>(field.Type);
}

// The choice a key picks from the one shown (none: `count`): Space and + the next, - the one
// before, round at both ends; another key the next that starts with it, letter case aside.
std::optional<std::size_t> Choice_For_Key(const Choice_Record& choice, std::size_t now,
                                          Key_Code key) {
  const std::size_t count = choice.Cells.size();
  if (count == 0) return std::nullopt;
  if (key == ' ' || key == '+') return now >= count ? 0 : (now + 1) % count;
  if (key == '-') return now >= count || now == 0 ? count - 1 : now - 1;
  for (std::size_t step = 1; step <= count; ++step) {
    const std::size_t next = now >= count ? step - 1 : (now + step) % count;
    const Screen_Text& text = choice.Cells[next];
    if (!text.Empty() && Upper_Case(text[0]) == Upper_Case(key)) return next;
  }
  return std::nullopt;
}

void Choose_By_Key(Field_Record& field, Key_Code key) {
  const auto* choice = std::get_if<Choice_Record>(&field.Type);
  std::optional<std::size_t> next;
  if (choice != nullptr) next = Choice_For_Key(*choice, choice->Index_Of(field.Value_Text), key);
  if (!next) return Error_Beep();
  field.Value_Text = choice->Cells[*next];
  Place_Cursor(Table().Current_Field);
}

// A printable key typed into the current field; the key comes back upper-cased where the
// mask asks for it. On a choice field it picks a choice.
void Type_Key(Key_Code& key, bool typed_character) {
  Form_Table& table = Table();
  Field_Record& field = Current();
  std::uint8_t mask_char = Mask_Char_At(field, field.Cursor_X);
  if (mask_char == '!' || mask_char == '&') key = Upper_Case(key);
  if (!Passes_Character_Sets(field, key)) return;  // dropped without a sound
  if (Is_Choice(field)) {
    The_Form().First_Key_Pending = false;
    return Choose_By_Key(field, key);
  }
  if (!Is_Mask_Char(mask_char) || !Key_Suits_Mask(mask_char, key, typed_character)) {
    Error_Beep();
    return;
  }
  if (The_Form().First_Key_Pending) {
    if (field.Erase_On_First_Key) Clear_Field(table.Current_Field);
    The_Form().First_Key_Pending = false;
  }
  if (table.Insert_Mode && !std::holds_alternative<Yes_No_Record>(field.Type)) {
    Insert_Char(key);
  } else {
    Overwrite_Char(key);
  }
}

void Toggle_Insert_Mode() {
  Form_Table& table = Table();
  table.Insert_Mode = !table.Insert_Mode;
  Call_Insert_Hook();
}

void Refuse_Or_Leave(bool leave) {
  if (leave) {
    The_Form().End = Run_End::Esc;
    The_Form().Done = true;
  } else {
    Error_Beep();
  }
}

void Dispatch(Key_Code& key, bool typed_character) {
  Form_Table& table = Table();
  if (Current().Utf8 && Utf8_Field_Key(table.Current_Field, The_Form().Step_Key, key)) return;
  if (Is_Typed_Character(key, typed_character)) {
    // A character code page 437 does not have suits no input position.
    if (key == keys::Unfit_Character) return Error_Beep();
    return Type_Key(key, true);
  }
  switch (key) {
    case keys::Esc:
    case keys::Right_Button:
      return Refuse_Or_Leave(table.Esc_Exit_Enabled);
    case keys::Tab:
    case keys::Mouse_Right:
    case keys::Left_Button:
    case keys::Ctrl_Right:
      return Move_To_Field(Current().Right_Link);
    case keys::Mouse_Left:
    case keys::Shift_Tab:
    case keys::Ctrl_Left:
      return Move_To_Field(Current().Left_Link);
    case keys::Mouse_Up:
    case keys::Up:
      return Move_To_Field(Current().Up_Link);
    case keys::Enter:
    case keys::Mouse_Down:
    case keys::Down:
      return Move_To_Field(Current().Down_Link);
    case keys::Backspace:
      return Is_Choice(Current()) ? Error_Beep() : Backspace_Char();
    case keys::Del:
      return Is_Choice(Current()) ? Error_Beep() : Delete_Char();
    case keys::Left:
      return Cursor_Left();
    case keys::Right:
      return Cursor_Right();
    case keys::Home:
      return Cursor_Home();
    case keys::End:
      return Place_Cursor(table.Current_Field);
    case keys::Alt_D:
      return Clear_Field(table.Current_Field);
    case keys::Alt_E:
      return Erase_All_Fields();
    case keys::Ins:
      return Toggle_Insert_Mode();
    default:
      if (Is_Printable_Key(key)) return Type_Key(key, false);
      return Error_Beep();
  }
}

// The current field drawn active with the cursor at its place.
void Show_Current_Field_Active() {
  Draw_Field_Active(Table().Current_Field);
  Move_Cursor(Current().Cursor_X, Current().Y);
}

bool Advances_When_Full(const Field_Record& field, Key_Code key, bool typed_character) {
  // A UTF-8 field takes characters code page 437 lacks too.
  bool printable = Is_Typed_Character(key, typed_character)
                       ? key != keys::Unfit_Character || field.Utf8 != nullptr
                       : Is_Printable_Key(key);
  const std::uint8_t positions = Input_Positions_On_Screen(field);
  const bool full = field.Utf8
                        ? Utf8_Field_Full(field)
                        : field.Cursor_Index == positions && field.Value_Text.Length() == positions;
  return !The_Form().First_Key_Pending && field.Advance_When_Full && !Is_Choice(field) && full &&
         Table().Insert_Mode && printable;
}

// The key of the step a form ended in, for the caller to read.
void Note_Ending_Key(Key_Code key, bool typed_character) {
  if (!The_Form().Done) return;
  const bool character = typed_character || Is_Printable_Key(key);
  The_Form().Ending_Key = {character ? Form_Key::Kind::Character : Form_Key::Kind::Key, key};
}

// After the current field passed and was stored on the finish key: its leave hook, then every
// field in order. The first that fails becomes current and shows why; true when all pass.
bool Every_Field_Passes() {
  Form_Table& table = Table();
  Field_ID field = table.Current_Field;
  Refresh_Code refresh = 0;
  Call_Field_Hook(table.Leave_Hook, field, refresh);
  Handle_Refresh(refresh);
  if (The_Form().Done) return false;
  for (Field_ID id = 1; id <= table.Field_Count; ++id) {
    if (Field_Text_Passes(id)) continue;
    if (id != table.Current_Field) {
      Draw_Field_Inactive(table.Current_Field);
      if (Has_Message(Current())) Hide_Field_Message();
      Enter_Field(id);
      if (The_Form().Done || !Is_Field(table.Current_Field)) return false;
      Show_Current_Field();
    }
    std::uint8_t status = 0;
    Validate_Field(table.Current_Field, status);  // now with its message
    return false;
  }
  return true;
}

}  // namespace

bool Is_Control_Key(Key_Code key) {
  switch (key) {
    case keys::Backspace:
    case keys::Tab:
    case keys::Enter:
    case keys::Esc:
    case keys::Shift_Tab:
    case keys::Alt_E:
    case keys::Alt_D:
    case keys::Up:
    case keys::Left:
    case keys::Right:
    case keys::Down:
    case keys::Ins:
    case keys::Del:
    case keys::Ctrl_Left:
    case keys::Ctrl_Right:
      return true;
    default:
      return false;
  }
}

bool Form_Done() {
  return The_Form().Done;
}

void Enter_Form(Field_ID start_field) {
  if (Find_Form_Table() == nullptr) Report_Form_Error(0, Missing_Table_Error);
  The_Form().Done = false;
  The_Form().End = Run_End::None;
  The_Form().Ending_Key = {};
  The_Form().Message_Save.Saved = false;
  Form_Table& table = Table();
  // Without fields there is nothing to enter: the form ends before its first key step.
  if (!table.Fields_Created) {
    The_Form().Done = true;
    return;
  }
  if (!table.All_Shown) Show_All_Fields();
  if (!Is_Field(start_field)) start_field = 1;
  Enter_Field(start_field);
  if (The_Form().Done) return;
  Show_Current_Field();
  The_Form().First_Key_Pending = true;
  Call_Insert_Hook();
}

void Run_Form(Field_ID start_field) {
  Enter_Form(start_field);
  while (!The_Form().Done) Key_Step();
}

void Key_Step() {
  // A hook may run another form, whose state is in use only while it runs.
  Form_State& form = The_Form();
  Form_Table& table = Table();
  form.Step_Start_Field = table.Current_Field;
  Line_Cursor();  // a message box may have hidden it
  The_Form().Step_Key = Get_Key_Event();
  Key_Code key = The_Form().Step_Key.Code;
  const Key_Code read = key;
  const bool typed = The_Form().Step_Key.Is_Character;

  Field_ID field = table.Current_Field;
  Refresh_Code refresh = 0;
  (table.Key_Hook ? table.Key_Hook : Default_Key_Hook)(key, field, refresh);
  if (field > table.Field_Count) field = table.Current_Field;
  Handle_Refresh(refresh);
  if (field != table.Current_Field) Move_To_Field(field);

  // A code the hook changed is a key code like any other.
  const bool character = Is_Typed_Character(key, typed && key == read);
  if (!character && key == table.Finish_Key) {
    // Refused, the finish key goes on to Dispatch as any key would: F10, the default, is no
    // editing key and beeps once more after the validation's message or beep. The form has
    // always answered a refused F10 with both.
    Finish_Form();
  } else if (!Passes_Allowed_Filter(Current(), key, character)) {
    if (key != 0 || character) Error_Beep();
    Note_Ending_Key(key, character);
    return;
  }
  if ((key != 0 || character) && !form.Done) Dispatch(key, character);

  Show_Current_Field_Active();
  const Field_ID full = table.Current_Field;
  if (Advances_When_Full(Current(), key, character)) {
    Move_To_Field(Current().Down_Link);
    // Refused, the field stays; Esc at the message put its text back, which must show.
    if (table.Current_Field == full && !form.Done) Show_Current_Field_Active();
  }
  form.First_Key_Pending = table.Current_Field != form.Step_Start_Field;
  Note_Ending_Key(key, character);
  // A typed character from 128 up shares its code with a key ("─" with F10): a caller reading
  // how the form ended must not take one for the other.
  form.Last_Key = character ? Key_Code{0} : key;
}

void Move_To_Field(Field_ID target) {
  Form_Table& table = Table();
  std::uint8_t status = 0;
  Validate_Field(table.Current_Field, status);
  if (status != 0) return;  // the cursor stays in the field
  Store_Field(table.Current_Field);
  Draw_Field_Inactive(table.Current_Field);
  if (Has_Message(Current())) Hide_Field_Message();

  Field_ID field = table.Current_Field;
  Refresh_Code refresh = 0;
  Call_Field_Hook(table.Leave_Hook, field, refresh);
  if (field == 0) {
    target = table.Current_Field;
  } else if (field <= table.Field_Count && field != table.Current_Field) {
    target = field;
  }
  Handle_Refresh(refresh);
  if (The_Form().Done) return;
  if (target == 0) {
    The_Form().End = Run_End::Zero_Link;
    The_Form().Done = true;  // a link of 0 ends the form
    return;
  }
  if (target > table.Field_Count) target = table.Current_Field;
  Enter_Field(target);
  if (The_Form().Done || !Is_Field(table.Current_Field)) return;
  Show_Current_Field();
}

void Handle_Refresh(Refresh_Code code) {
  Form_Table& table = Table();
  switch (code) {
    case Refresh_Field:
      Current().Value_Text = Load_Field_Text(table.Current_Field);
      Place_Cursor(table.Current_Field);
      Draw_Field_Inactive(table.Current_Field);
      break;
    case Refresh_All:
      Show_All_Fields();
      break;
    case Refresh_All_And_End:
      Show_All_Fields();
      The_Form().End = Run_End::Hook;
      The_Form().Done = true;
      break;
    default:
      break;
  }
}

void Finish_Form() {
  Form_Table& table = Table();
  std::uint8_t status = 0;
  Validate_Field(table.Current_Field, status);
  if (status != 0) return;
  Store_Field(table.Current_Field);
  if (table.Check_All_On_Finish && !Every_Field_Passes()) return;
  The_Form().End = Run_End::Finish_Key;
  The_Form().Done = true;
}

void Clear_Field(Field_ID id) {
  Field_Record* field = Find_Field(id);
  if (id == 0 || field == nullptr) return;
  field->Value_Text.Clear();
  if (field->Utf8) Clear_Utf8_Text(*field);
  Store_Field(id);
  Place_Cursor(id);
}

void Erase_All_Fields() {
  Form_Table& table = Table();
  Error_Beep();
  Text question = Fit_Centre("Erase all entries!  Are you sure? (Y/N)", pc::Columns, ' ');
  Key_Code answer = Prompt_Line(1, table.Prompt_Row, table.Message_Fg, table.Message_Bg, question);
  if (Upper_Case(answer) != 'Y') return;
  for (Field_ID id = 1; id <= table.Field_Count; ++id) Clear_Field(id);
  Show_All_Fields();
  table.Current_Field = 1;
}

// --- Editing steps. A field's input positions past the screen take no character: the
// cursor stops before them and a field full up to the screen's end is a full field.

void Cursor_Right() {
  Field_Record& field = Current();
  std::size_t length = field.Value_Text.Length();
  bool room = field.Right_To_Left ? field.Cursor_Index < length : field.Cursor_Index <= length;
  if (field.Cursor_Index < Input_Positions_On_Screen(field) && room) {
    if (int x = Next_Input_Column(field, +1); x != 0) {
      ++field.Cursor_Index;
      field.Cursor_X = U8(x);
    }
  }
  Move_Cursor(field.Cursor_X, field.Y);
}

void Cursor_Left() {
  Field_Record& field = Current();
  bool before_text = field.Right_To_Left && field.Cursor_Index == 1 &&
                     field.Value_Text.Length() != Input_Positions_On_Screen(field);
  if (field.Cursor_Index <= 1 && !before_text) return;
  if (int x = Next_Input_Column(field, -1); x != 0) {
    --field.Cursor_Index;
    field.Cursor_X = U8(x);
  }
}

void Cursor_Home() {
  Field_Record& field = Current();
  for (std::uint8_t before = 0; before != field.Cursor_X;) {
    before = field.Cursor_X;
    Cursor_Left();
  }
}

void Delete_Char() {
  Field_Record& field = Current();
  if (field.Cursor_Index == 0) return;
  Delete_At(field.Value_Text, field.Cursor_Index);
  if (field.Right_To_Left) --field.Cursor_Index;
}

void Backspace_Char() {
  Field_Record& field = Current();
  if (field.Cursor_Index <= 1) return;
  if (field.Right_To_Left) {
    Delete_At(field.Value_Text, field.Cursor_Index - 1);
    --field.Cursor_Index;
  } else {
    Cursor_Left();
    Delete_At(field.Value_Text, field.Cursor_Index);
  }
}

void Insert_Char(std::uint8_t ch) {
  Field_Record& field = Current();
  const std::uint8_t positions = Input_Positions_On_Screen(field);
  if (field.Value_Text.Length() < positions) {
    if (field.Right_To_Left) {
      ++field.Cursor_Index;
      Insert_At(field.Value_Text, field.Cursor_Index, ch);
    } else {
      Insert_At(field.Value_Text, field.Cursor_Index, ch);
      Cursor_Right();
    }
  } else if (positions == 1) {
    field.Value_Text.Assign(std::string_view(reinterpret_cast<const char*>(&ch), 1));
  } else {
    Error_Beep();
  }
}

void Overwrite_Char(std::uint8_t ch) {
  Field_Record& field = Current();
  if (field.Right_To_Left && field.Cursor_Index == 0) {
    Insert_At(field.Value_Text, 1, ch);
    field.Cursor_Index = 1;
    return;
  }
  Delete_At(field.Value_Text, field.Cursor_Index);
  Insert_At(field.Value_Text, field.Cursor_Index, ch);
  Cursor_Right();
}

// --- Field messages. A message saves the cell after it as well; whatever would lie off the
// screen row is neither saved nor written.

void Show_Field_Message() {
  Form_Table& table = Table();
  Field_Record& field = Current();
  int length = static_cast<int>(field.Message_Text.Length());
  if (field.Message_X == 0) field.Message_X = U8((pc::Columns - length) / 2);
  The_Form().Message_Save.Saved = false;
  int x1 = std::max<int>(field.Message_X, 1);
  int y = field.Message_Y;
  if (x1 > pc::Columns || y < 1 || y > Screen_Rows()) return;
  int x2 = std::min(x1 + length, pc::Columns);
  The_Form().Message_Save = {{}, U8(x1), U8(x2), U8(y), true};
  Save_Region(U8(x1), U8(y), U8(x2), U8(y), The_Form().Message_Save.Cells.data());
  Screen_Text text = field.Message_Text;
  text.Truncate(static_cast<std::size_t>(pc::Columns - x1 + 1));
  Put_Text_At(U8(x1), U8(y), table.Message_Fg, table.Message_Bg, text);
}

void Hide_Field_Message() {
  if (!The_Form().Message_Save.Saved) return;
  const Message_Save_Area& save = The_Form().Message_Save;
  Restore_Region(save.X1, save.Y, save.X2, save.Y, save.Cells.data());
  The_Form().Message_Save.Saved = false;
}

}  // namespace tabrino
