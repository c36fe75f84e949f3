/*
 * Keeps the form engine's state: which Form_State is in use, its tables and their field records,
 * and the way errors end a run. A session sets up console and context before starting the engine;
 * tables must then exist before fields, and Create_Fields makes one if needed. Lookups come in two
 * kinds: the Find functions return null when something is absent, while Active_Form_Table and
 * Field_Of report an error. Reports end in Report_Form_Error, which shows a message and exits.
 */
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <utility>

#include <tabrino/console.h>
#include <tabrino/forms.h>
#include <tabrino/keys.h>
#include <tabrino/pc.h>
#include <tabrino/screen.h>
#include <tabrino/windows.h>

#include "form_state.h"

namespace tabrino {

namespace form_detail {
// Does not own the state: a Form_Context holds it and puts the former pointer back when it ends.
// Null while no context is alive.
Form_State* in_use = nullptr;
}  // namespace form_detail

namespace {

using form_detail::in_use;

// The newest context alive, whose state is in use unless a form object has put its own in place.
Form_Context* newest_context = nullptr;

constexpr std::uint8_t Error_Row = 25;
constexpr std::uint8_t Error_Fg = 0;
constexpr std::uint8_t Error_Bg = 7;
constexpr int Error_Exit_Code = 10;

Text Number_Text(Real value) {
  return Real_To_Text(value, 0);
}

// Asks the heap before an allocation; a block too small is fatal.
void Check_Heap_For(std::size_t bytes) {
  // The limit is the emulated PC's free heap. The size asked for goes along as the error's value,
  // so the message can show it beside what is available.
  if (pc::The_Emulated_Pc().Largest_Free_Block() < bytes) {
    Report_Form_Error(static_cast<Real>(bytes), Heap_Error);
  }
}

void Reset_Field(Field_Record& field, Field_ID id) {
  field.Message_Text.Clear();
  field.Message_X = 81;
  field.Message_Y = 0;
  field.Type = std::monostate{};
  field.Input_Positions = 0;
  field.Value_Text.Clear();
  field.Mask.Clear();
  field.Right_To_Left = false;
  field.Rules_Applied = false;
  // A link that no Add_Field stores keeps the cursor in its own field.
  field.Up_Link = field.Down_Link = field.Left_Link = field.Right_Link = id;
}

}  // namespace

void Default_Field_Hook(Field_ID&, Refresh_Code&) {}

void Default_Key_Hook(Key_Code&, Field_ID&, Refresh_Code&) {}

void Default_Insert_Hook(bool insert_mode) {
  if (insert_mode) {
    Line_Cursor();
  } else {
    Block_Cursor();
  }
}

Character_Set Make_Character_Set(std::string_view chars) {
  Character_Set set;
  // The cast matters where char is signed: a character above 127 would otherwise turn into a huge
  // index.
  for (char ch : chars) set.set(static_cast<std::uint8_t>(ch));
  return set;
}

Form_Table* Find_Form_Table() {
  // No context in use (no session) has no table either.
  const Form_State* const form = in_use;
  if (form == nullptr || !form->Tables_Created || form->Active_Table < 1 ||
      form->Active_Table > Max_Tables) {
    return nullptr;
  }
  // Table numbers start at 1 and array slots at 0. The slot itself may be empty, so the result can
  // be null here too.
  return form->Tables[form->Active_Table - 1].get();
}

Form_Table& Active_Form_Table() {
  Form_Table* table = Find_Form_Table();
  // The dereference below relies on Report_Form_Error not coming back.
  if (table == nullptr) Report_Form_Error(0, Missing_Table_Error);
  return *table;
}

Field_Record* Find_Field(Field_ID id) {
  Form_Table* table = Find_Form_Table();
  // ID 0 passes, since Create_Fields makes a record 0 as well; Check_Field_ID refuses it.
  if (table == nullptr || !table->Fields_Created || id > table->Field_Count) return nullptr;
  return table->Fields[id].get();
}

Field_Record& Field_Of(Field_ID id) {
  Field_Record* field = Find_Field(id);
  if (field == nullptr) {
    Check_Field_ID(id);  // reports why there is no such record
    Report_Form_Error(id, Field_ID_Error);
  }
  return *field;
}

void Init_Form_Engine() {
  Hide_Cursor();
  // Table 1 is made the active one in advance, so the first table created is found without a
  // further call.
  The_Form().Active_Table = 1;
  The_Form().Tables_Created = false;
}

void Start_Up_Form_Engine() {
  pc::The_Display().Start_Console();
  Detect_Display();
  Init_Keys();
  Init_Windows();
  Init_Form_Engine();
}

// Saves both the context before it and the state in use, because the two can differ: a form object
// may have put its own state in place of that context's.
Form_Context::Form_Context()
    : state_(std::make_unique<Form_State>()), previous_state_(in_use), previous_(newest_context) {
  in_use = state_.get();
  newest_context = this;
}

Form_Context::~Form_Context() {
  // The newest context simply puts back the state it found.
  if (newest_context == this) {
    newest_context = previous_;
    in_use = previous_state_;
    return;
  }
  // Ended while a newer context lives: the newer one goes back to what this one found.
  for (Form_Context* newer = newest_context; newer != nullptr; newer = newer->previous_) {
    if (newer->previous_ != this) continue;
    // With contexts A, B and C made in that order, ending B links C to A and hands C the state B
    // had found. Otherwise C's end would put B's freed state back in use. The state in use now is
    // left alone.
    newer->previous_ = previous_;
    newer->previous_state_ = previous_state_;
    return;
  }
}

// False while a newer context or a form object has its own state in place.
bool Form_Context::In_Use() const {
  return in_use == state_.get();
}

Key_Code Form_Last_Key() {
  return The_Form().Last_Key;
}

Form_Session::Form_Session(std::unique_ptr<Machine> machine) : machine_(std::move(machine)) {
  if (!machine_) {
    // Goes to stderr because there is no console to write on yet.
    std::fputs("fatal: Form_Session made without a machine\n", stderr);
    std::abort();
  }
  // The console runs on the machine, and start-up writes to the form's state, so the order is
  // machine, console, context, start-up.
  console_ = std::make_unique<Console>(*machine_);
  form_ = std::make_unique<Form_Context>();
  Start_Up_Form_Engine();
}

Form_Session::~Form_Session() {
  // The records hold the caller's variables, which may not outlive the session.
  form_.reset();
  console_.reset();  // before the machine it runs on
}

void Form_Session::End(int code) {
  machine_->Exit(code);
}

void Create_Tables(std::uint8_t count) {
  // The engine holds one table; any other count would leave it without a usable one.
  if (count < 1 || count > Max_Tables) Report_Form_Error(count, Table_Range_Error);
  for (std::size_t number = 1; number <= count; ++number) {
    Check_Heap_For(sizeof(Form_Table));
    // Calling this again replaces the tables and frees the field records they held.
    The_Form().Tables[number - 1] = std::make_unique<Form_Table>();
    Set_Table_Defaults(*The_Form().Tables[number - 1]);
  }
  The_Form().Table_Count = count;
  The_Form().Tables_Created = true;
}

void Create_Fields(std::uint8_t count) {
  if (!The_Form().Tables_Created) Create_Tables(1);
  if (count < 1 || count > MaxInputFields) Report_Form_Error(count, Field_Count_Error);
  Form_Table& table = Active_Form_Table();
  if (table.Fields_Created) Report_Form_Error(0, Fields_Exist_Error);
  // Makes one record more than asked for: a count of 3 gives records 0 to 3, with Field_Count 3.
  for (Field_ID id = 0; id <= count; ++id) {
    Check_Heap_For(sizeof(Field_Record));
    table.Fields[id] = std::make_unique<Field_Record>();
    Reset_Field(*table.Fields[id], id);
  }
  table.Field_Count = count;
  // Set last, as Find_Field returns null until then.
  table.Fields_Created = true;
}

void Dispose_fields() {
  Form_Table& table = Active_Form_Table();
  if (!table.Fields_Created) Report_Form_Error(0, Nothing_To_Dispose_Error);
  // The records must be freed here, because Set_Table_Defaults carries the Fields array over
  // unchanged.
  for (auto& field : table.Fields) field.reset();
  Set_Table_Defaults(table);
}

void Check_Field_ID(Field_ID id) {
  // The checks run from the widest cause to the narrowest: no table, no fields, then an ID out of
  // range. The first that fails decides the message.
  const Form_Table& table = Active_Form_Table();
  if (!table.Fields_Created) Report_Form_Error(0, No_Fields_Error);
  if (id == 0 || id > table.Field_Count) Report_Form_Error(id, Field_ID_Error);
}

void Set_Table_Defaults(Form_Table& table) {
  // The records are moved out and back in, since assigning a new table over this one would destroy
  // them.
  auto fields = std::move(table.Fields);
  table = Form_Table{};
  table.Fields = std::move(fields);
}

Text Form_Error_Text(Real value, std::uint8_t code) {
  Text text;
  // What value means depends on the code: a count, a number of bytes or a field ID. Cases that
  // break have it appended at the end; those that return have finished their text or do not use
  // it.
  switch (code) {
    case Field_Count_Error:
      text = "Error 1: Invalid value of ";
      text.Append(Number_Text(value).View());
      text.Append(" in Create_Fields with a MaxInputFields of ");
      text.Append(Number_Text(MaxInputFields).View());
      return text;
    case Heap_Error:
      text = "Error 2 : Insufficient Memory on Heap. Available ";
      text.Append(
          Number_Text(static_cast<Real>(pc::The_Emulated_Pc().Largest_Free_Block())).View());
      text.Append(". Required ");
      text.Append(Number_Text(value).View());
      return text;
    case No_Fields_Error:
      return "Error 3 : Field operation not allowed before before Create_Fields";
    case Field_ID_Error:
      text = "Error 4 : Field ID: ";
      text.Append(Number_Text(value).View());
      text.Append(" out of range");
      return text;
    case Target_Field_Error:
      text = "Error 5 : cannot change fields, invalid target field ID: ";
      break;
    case Field_Place_Error:
      text = "Error 6 : Invalid X or Y value defined in Add_Field ID: ";
      break;
    case Message_Before_Field_Error:
      return "Error 7 : Cannot Add_message before calling Add_Field";
    case Message_Field_Error:
      text = "Error 8 : Cannot Add_Message, invalid Field ID: ";
      break;
    case Message_Place_Error:
      text = "Error 9 : Invalid X or Y coordinate defined in Add_Message ID: ";
      break;
    case Nothing_To_Dispose_Error:
      return "Error 10 : Cannot Dispose_fields, no fields exist";
    case Fields_Exist_Error:
      return "Error 11 : Cannot Create_Fields - fields already created, reset with Dispose_fields";
    case No_Tables_Error:
      return "Error 12 : Use Create_Tables before Activate_Table";
    case Table_Range_Error:
      return "Error 13 : Cannot Activate_Table - Table outside range";
    case Missing_Table_Error:
      return "Error 14 : call Create_Tables or Create_Fields first";
    default:
      return "Aborting";
  }
  // The messages that end in the value.
  text.Append(Number_Text(value).View());
  return text;
}

Form_Error_Handler Set_Form_Error_Handler(Form_Error_Handler handler) {
  // Returns the former handler so that a caller can put it back later; null means no handler is
  // called.
  return std::exchange(The_Form().Error_Handler, handler);
}

void Report_Form_Error(Real value, std::uint8_t code) {
  // The handler runs first, but returning from it does not cancel the error: the message, the wait
  // for a key and the exit still follow. A program that wants to go on must leave the handler
  // another way, such as by an exception.
  if (The_Form().Error_Handler != nullptr) The_Form().Error_Handler(value, code);
  Put_Text_At(1, Error_Row, Error_Fg, Error_Bg, Form_Error_Text(value, code));
  // The key only ends the wait; it stays unread.
  while (!pc::The_Input().Key_Available()) {
  }
  pc::The_Devices().Exit(Error_Exit_Code);
}

}  // namespace tabrino
