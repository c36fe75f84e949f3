#pragma once

// The forms-input engine: one table of numbered input fields, each with a screen position, four
// neighbour links, a mask, a type bound to a caller's variable, a range and entry rules; the
// validation of field texts with pop-up messages; and the input loop.
//
// A caller works in one fixed order: Create_Fields, the definition operations, Run_Form,
// Dispose_fields. Misuse never returns: Report_Form_Error shows one line on row 25, waits for a
// key and ends the program with exit code 10.
//
// A program starts the engine with a Form_Session on a machine and reaches everything public
// through this header: the engine, the console's texts, colours, pop-ups and keys, the text
// and date utilities and the platform's Machine (the terminal back end is terminal_machine.h).
// One thread; the engine has one active table.

#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <variant>

#include <tabrino/console.h>
#include <tabrino/dates.h>
#include <tabrino/keys.h>
#include <tabrino/number_text.h>
#include <tabrino/pc.h>
#include <tabrino/short_string.h>

// Callers get the console's texts, colours and pop-up messages with the engine (forms links it).
#include <tabrino/screen.h>
#include <tabrino/windows.h>

// A shared build of the library exports what its public headers declare, and nothing else.
#pragma GCC visibility push(default)
namespace tabrino {

// --- Character sets over the 256 codes.
using Character_Set = std::bitset<256>;
// The set of the characters given.
Character_Set Make_Character_Set(std::string_view chars);
// Holds only the character 0: as an allowed set it allows all, as a refused set it refuses none.
inline constexpr Character_Set No_Restriction{1};
// Holds only ".".
inline constexpr Character_Set Decimal_Point_Set{1ULL << '.'};

// --- Limits: one table, and at most 15 fields in it.
constexpr std::uint8_t Max_Tables = 1;
constexpr std::uint8_t MaxInputFields = 15;

// --- Field types, the values of Field_Record::Field_Type (0 is a field not yet bound).
constexpr std::uint8_t Text_Type = 1;
constexpr std::uint8_t Byte_Type = 2;
constexpr std::uint8_t Word_Type = 3;
constexpr std::uint8_t Int_Type = 4;
constexpr std::uint8_t Long_Type = 5;
constexpr std::uint8_t Real_Type = 6;
constexpr std::uint8_t Date_Type = 9;
constexpr std::uint8_t Yes_No_Type = 10;

// --- Rule flags of Set_Default_Rules and Set_Field_Options; bits 5 to 15 are ignored.
constexpr std::uint16_t May_Be_Empty_Flag = 1;
constexpr std::uint16_t Blank_When_Zero_Flag = 2;
constexpr std::uint16_t Right_To_Left_Flag = 4;
constexpr std::uint16_t Erase_On_First_Key_Flag = 8;
constexpr std::uint16_t Advance_When_Full_Flag = 16;

// The same rules as a typed value, combined with |: Field_Rule::May_Be_Empty | ...
enum class Field_Rule : std::uint16_t {
  None = 0,
  May_Be_Empty = May_Be_Empty_Flag,
  Blank_When_Zero = Blank_When_Zero_Flag,
  Right_To_Left = Right_To_Left_Flag,
  Erase_On_First_Key = Erase_On_First_Key_Flag,
  Advance_When_Full = Advance_When_Full_Flag,
};
constexpr Field_Rule operator|(Field_Rule a, Field_Rule b) {
  return static_cast<Field_Rule>(static_cast<std::uint16_t>(a) | static_cast<std::uint16_t>(b));
}
constexpr Field_Rule operator&(Field_Rule a, Field_Rule b) {
  return static_cast<Field_Rule>(static_cast<std::uint16_t>(a) & static_cast<std::uint16_t>(b));
}
constexpr bool Has_Rule(Field_Rule rules, Field_Rule rule) {
  return (rules & rule) == rule;
}
// The flags of Set_Default_Rules and Set_Field_Options.
constexpr std::uint16_t Rule_Flags(Field_Rule rules) {
  return static_cast<std::uint16_t>(rules);
}

// --- Refresh codes a hook may leave: 0 nothing, 1 reload and redraw the current field,
// 2 reload and redraw every field, 99 as 2 and then end the form; others do nothing.
using Refresh_Code = std::uint8_t;
// The same codes as a typed value.
enum class Refresh : Refresh_Code { None = 0, Field = 1, All = 2, All_And_End = 99 };
// A field's number, 1 to Field_Count; 0 in a link ends the form.
using Field_ID = std::uint8_t;

// --- Hooks, replaceable procedures with in-out arguments.
// Enter and leave hooks: they may name another field to go to and leave a refresh code.
using Field_Hook = void (*)(Field_ID& field, Refresh_Code& refresh);
// A Key_Hook sees a character typed at the keyboard as its code page 437 code, from 128 to 255
// too, and one that code page 437 does not have as keys::Unfit_Character (0); while
// Last_Key_Is_Character() is true it is such a character, not the extended key or mouse key of
// the same code. Left as it came, the character is typed into the field or refused with the
// beep; a code the hook changes it to is taken as a key code like any other.
using Key_Hook_Procedure = void (*)(Key_Code& key, Field_ID& field, Refresh_Code& refresh);
// Called when the form starts and at each Ins, with the new mode.
using Insert_Hook_Procedure = void (*)(bool insert_mode);

// How a run of a form ended: the finish key on valid fields, Esc (or the right button), a
// link of 0, or a hook's refresh code 99. None: it has not ended (or had no field to enter).
enum class Run_End : std::uint8_t { None, Finish_Key, Esc, Zero_Link, Hook };

// A key that a key step read, as a key or as a character typed at the keyboard: the two share
// codes from 128 up ("─" and F10 are both 196), so a key is never read for a character or the
// other way round. The printable codes 32 to 126 are always characters.
struct Form_Key {
  enum class Kind : std::uint8_t { None, Key, Character };
  Kind What = Kind::None;
  Key_Code Code = 0;
  bool Is_Key(Key_Code key) const { return What == Kind::Key && Code == key; }
  bool Is_Character(std::uint8_t ch) const { return What == Kind::Character && Code == ch; }
  bool operator==(const Form_Key&) const = default;
};

// Called by Report_Form_Error before its written end (the line on row 25, a key, exit 10): a
// program's own handler may throw to carry the error to a caller; if it returns, the written
// end follows.
using Form_Error_Handler = void (*)(Real value, std::uint8_t code);

class Screen_Form;

// The hooks a table starts with; they change nothing.
void Default_Field_Hook(Field_ID& field, Refresh_Code& refresh);
void Default_Key_Hook(Key_Code& key, Field_ID& field, Refresh_Code& refresh);
// Line cursor in insert mode, block cursor in overwrite mode.
void Default_Insert_Hook(bool insert_mode);

// --- A text variable of any capacity, reached by reference. Writing cuts to its capacity.
class Text_Variable {
 public:
  Text_Variable() = default;
  template <std::size_t Capacity>
  Text_Variable(Short_String<Capacity>& variable)  // NOLINT: binding any capacity is the point
      : object_(&variable),
        read_([](const void* object) {
          return Screen_Text(static_cast<const Short_String<Capacity>*>(object)->View());
        }),
        write_([](void* object, std::string_view text) {
          static_cast<Short_String<Capacity>*>(object)->Assign(text);
        }) {}

  // The variable's text, at most 80 characters; empty when nothing is bound.
  Screen_Text Read() const { return object_ ? read_(object_) : Screen_Text(); }
  void Write(std::string_view text) const {
    if (object_) write_(object_, text);
  }

 private:
  void* object_ = nullptr;
  Screen_Text (*read_)(const void*) = nullptr;
  void (*write_)(void*, std::string_view) = nullptr;
};

// The caller's variable a field edits; which member is set follows Field_Type (a date is a
// Day_Number, a word a 16-bit unsigned: both are std::uint16_t).
using Bound_Variable_Ref = std::variant<std::monostate, Text_Variable, std::uint8_t*,
                                        std::uint16_t*, std::int16_t*, std::int32_t*, Real*, bool*>;

// --- The range of a field: only the members of its own type.
struct No_Range {};
struct Byte_Range {
  std::uint8_t Byte_Max = 255, Byte_Min = 0;
};
struct Word_Range {
  std::uint16_t Word_Max = 65535, Word_Min = 0;
};
struct Int_Range {
  std::int16_t Int_Max = 32767, Int_Min = -32768;
};
struct Long_Range {
  std::int32_t Long_Max = 2147483647, Long_Min = -2147483647 - 1;
};
struct Real_Range {
  Real Real_Max = 0, Real_Min = 0;
};
struct Date_Range {
  std::uint8_t Date_Format = 1;  // 1 to 6
  Day_Number Date_Max = 65535, Date_Min = 0;
};
using Field_Range =
    std::variant<No_Range, Byte_Range, Word_Range, Int_Range, Long_Range, Real_Range, Date_Range>;

// The whole text of a field bound to a UTF-8 string (the form object's Add_Text_Field).
struct Utf8_Text;

// One input field: links, place, message, text and cursor, mask, rules, type, variable, range.
struct Field_Record {
  Field_ID Up_Link = 0;
  Field_ID Down_Link = 0;
  Field_ID Left_Link = 0;
  Field_ID Right_Link = 0;
  std::uint8_t X = 1;
  std::uint8_t Y = 1;
  Screen_Text Message_Text;
  std::uint8_t Message_X = 81;  // 81: no message; 0: centred
  std::uint8_t Message_Y = 0;
  std::uint8_t Cursor_X = 1;
  std::uint8_t Cursor_Index = 0;
  std::uint8_t Input_Positions = 0;
  Screen_Text Value_Text;
  Screen_Text Mask;
  bool Right_To_Left = false;
  std::uint8_t Decimals = 0;
  bool May_Be_Empty = false;
  bool Blank_When_Zero = false;
  bool Erase_On_First_Key = false;
  bool Advance_When_Full = false;
  Character_Set Allowed_Chars = No_Restriction;
  Character_Set Refused_Chars = No_Restriction;
  bool Rules_Applied = false;
  std::uint8_t Field_Type = 0;
  Bound_Variable_Ref Bound_Variable;
  Field_Range Range;
  // A text field bound to a UTF-8 string: its whole text (Value_Text holds its code page 437
  // likeness, "?" for what code page 437 lacks).
  std::shared_ptr<Utf8_Text> Utf8;
};

// The form: its field records and the colours, switches and hooks that hold for all of them,
// each starting at the default shown (Set_Table_Defaults, Dispose_fields).
struct Form_Table {
  // IDs 0 to 15; 0 is a spare record allocated with the others that nothing binds or shows.
  std::array<std::unique_ptr<Field_Record>, MaxInputFields + 1> Fields;
  std::uint8_t Active_Fg = 15;
  std::uint8_t Active_Bg = 1;
  std::uint8_t Inactive_Fg = 1;
  std::uint8_t Inactive_Bg = 7;
  std::uint8_t Message_Fg = 14;
  std::uint8_t Message_Bg = 4;
  std::uint8_t Field_Count = 15;
  Field_ID Current_Field = 1;
  bool Esc_Exit_Enabled = true;
  bool Fields_Created = false;
  bool All_Shown = false;
  bool Error_Beep_Enabled = true;
  char Fill_Char = ' ';
  std::uint8_t Prompt_Row = 24;
  bool Insert_Mode = true;
  Field_Hook Leave_Hook = Default_Field_Hook;
  Field_Hook Enter_Hook = Default_Field_Hook;
  Key_Hook_Procedure Key_Hook = Default_Key_Hook;
  Insert_Hook_Procedure Insert_Hook = Default_Insert_Hook;
  Key_Code Finish_Key = keys::F10;
  // On the finish key: the current field's leave hook runs, then every field is checked in
  // order and the form goes to the first one that fails; it ends only when all pass. Off, the
  // finish key checks the current field alone.
  bool Check_All_On_Finish = false;
};

// The rules a field gets at its first binding (Set_Default_Rules changes them).
struct Default_Rule_Set {
  bool May_Be_Empty = true;
  bool Blank_When_Zero = true;
  bool Right_To_Left = false;
  bool Erase_On_First_Key = false;
  bool Advance_When_Full = false;
};

// The cells under the current field's message, and where they came from.
struct Message_Save_Area {
  std::array<pc::Cell, pc::Columns> Cells{};
  std::uint8_t X1 = 0, X2 = 0, Y = 0;
  bool Saved = false;
};

// The engine-wide state's record; Form below is its one instance.
struct Form_State {
  std::uint8_t Active_Table = 1;
  bool Tables_Created = false;
  std::uint8_t Table_Count = 0;
  // Numbered from 1: Tables[0] is table 1.
  std::array<std::unique_ptr<Form_Table>, Max_Tables> Tables;
  // The key of the last key step that ran to its end, which tells the caller of Run_Form how
  // the form ended: keys::F10, Esc (or the right button), the key that left through a link of
  // 0. A step whose key was a character typed at the keyboard from 128 up (code page 437's
  // letters and signs, which share their codes with extended and mouse keys) or one code page
  // 437 lacks leaves 0: a form that a typed "─" ended through a full field's link of 0 never
  // reads as F10. A character below 128 leaves its own code, which no other key has.
  Key_Code Last_Key = 0;
  // The key of the key step that runs, as Get_Key_Event gave it, for the step and its hooks.
  Key_Event Step_Key;
  bool First_Key_Pending = false;
  Field_ID Step_Start_Field = 0;
  Default_Rule_Set Default_Rules;
  Character_Set Default_Allowed = No_Restriction;
  Character_Set Default_Refused = No_Restriction;
  // The input loop's run: set when the form ends, cleared by Enter_Form with the message save.
  bool Done = false;
  Message_Save_Area Message_Save;
  // The input burst whose first refusal sounded (Error_Beep keeps the rest of it silent).
  std::optional<std::uint32_t> Beeped_Burst;
  // How the last run ended, and the key of the key step it ended in (none when it ended
  // before one).
  Run_End End = Run_End::None;
  Form_Key Ending_Key;
  // Validate_Field shows no message and sounds no beep while this is set (a check of fields
  // the cursor is not in).
  bool Quiet_Validation = false;
  // Called by Report_Form_Error before its written end; none by default.
  Form_Error_Handler Error_Handler = nullptr;
  // The form object whose table is in place, whose hooks the table's hooks call.
  Screen_Form* Form_Object = nullptr;
};

// The engine-wide state, one for the whole program: the tables, the defaults for new fields
// and the run of the input loop. No file of the engine keeps state of its own beside it.
extern Form_State Form;

// --- Reaching the records. Active_Form_Table and Field_Of are for code that has already
// checked (a table exists; the ID is 0 to Field_Count of a table with fields); Find_Field
// answers nullptr for anything else, so unchecked callers stay inside the records.
Form_Table& Active_Form_Table();
Form_Table* Find_Form_Table();  // nullptr when no table exists
Field_Record* Find_Field(Field_ID id);
Field_Record& Field_Of(Field_ID id);

// --- Tables and field records.
// The engine's own start: no table yet, the cursor hidden.
void Init_Form_Engine();
// The program's start-up up to the form engine, in its one order: the console's own start on
// the machine of the console in use, Detect_Display, Init_Keys, Init_Windows, Init_Form_Engine.
void Start_Up_Form_Engine();

// A forms program's run on one machine: the terminal back end (Open_Terminal_Machine) or, in a
// test, a Virtual_Machine. Made, it puts a console of its own on the machine (console.h: the
// display, the windows and the key hooks start from nothing, and the machine is installed) and
// starts the engine (Start_Up_Form_Engine); destroyed, it forgets the engine's records (they
// refer to the caller's variables), puts back the console and the machine in use before it, and
// destroys its machine, which gives a terminal its modes back.
// End ends the program as the label program does: the last screen stays, the terminal is given
// back and the process exits with the code.
class Form_Session {
 public:
  explicit Form_Session(std::unique_ptr<Machine> machine);
  ~Form_Session();
  Form_Session(const Form_Session&) = delete;
  Form_Session& operator=(const Form_Session&) = delete;

  // The machine the session runs on.
  Machine& Session_Machine() const { return *machine_; }
  // Ends the program with the exit code; never returns.
  [[noreturn]] void End(int code);

 private:
  std::unique_ptr<Machine> machine_;
  std::unique_ptr<Console> console_;
};
// Makes the engine's one table; a count other than 1 is error 13.
void Create_Tables(std::uint8_t count);
// Makes fields 1 to count (1 to 15, else error 1), and the table first when there is none;
// error 11 while fields exist.
void Create_Fields(std::uint8_t count);
// Frees the fields and sets the table back to its defaults; error 10 when there are none.
void Dispose_fields();
// Returns only when fields exist (else error 14 or 3) and the ID is 1 to Field_Count (else 4).
void Check_Field_ID(Field_ID id);
// Gives every setting of the table its default and leaves its field records alone.
void Set_Table_Defaults(Form_Table& table);
// Writes the error line on row 25 in black on light grey, waits for a key, exits with code 10.
[[noreturn]] void Report_Form_Error(Real value, std::uint8_t code);
// The text of an error line, as Report_Form_Error writes it.
Text Form_Error_Text(Real value, std::uint8_t code);

// The error numbers of Report_Form_Error; each one's text stands beside it in Form_Error_Text.
constexpr std::uint8_t Field_Count_Error = 1;
constexpr std::uint8_t Heap_Error = 2;
constexpr std::uint8_t No_Fields_Error = 3;
constexpr std::uint8_t Field_ID_Error = 4;
constexpr std::uint8_t Target_Field_Error = 5;
constexpr std::uint8_t Field_Place_Error = 6;
constexpr std::uint8_t Message_Before_Field_Error = 7;
constexpr std::uint8_t Message_Field_Error = 8;
constexpr std::uint8_t Message_Place_Error = 9;
constexpr std::uint8_t Nothing_To_Dispose_Error = 10;
constexpr std::uint8_t Fields_Exist_Error = 11;
constexpr std::uint8_t No_Tables_Error = 12;
constexpr std::uint8_t Table_Range_Error = 13;
constexpr std::uint8_t Missing_Table_Error = 14;
// Any other code is the line "Aborting".

// --- Field definition.
// The colours of the field being edited, of the other fields, and of messages.
void Set_Form_Colours(std::uint8_t active_fg, std::uint8_t active_bg, std::uint8_t inactive_fg,
                      std::uint8_t inactive_bg, std::uint8_t message_fg, std::uint8_t message_bg);
// Whether Esc and the right mouse button end the form (else they beep).
void Enable_Esc_Exit(bool on);
// Whether refusals sound; the messages show either way.
void Enable_Error_Beep(bool on);
// The hook called each time a field is entered.
void Set_Enter_Hook(Field_Hook hook);
// The hook called each time a field is left validly.
void Set_Leave_Hook(Field_Hook hook);
// The hook that sees each key first.
void Set_Key_Hook(Key_Hook_Procedure hook);
// The hook called when the form starts and at each Ins.
void Set_Insert_Hook(Insert_Hook_Procedure hook);
// The key that ends the form on valid fields (F10 by default).
void Set_Finish_Key(Key_Code key);
// Whether the finish key checks every field (see Form_Table::Check_All_On_Finish); off by
// default.
void Enable_Finish_Check(bool on);
// Installs a handler that Report_Form_Error calls before its written end; nullptr takes it
// away. Returns the handler that was installed.
Form_Error_Handler Set_Form_Error_Handler(Form_Error_Handler handler);
// The rule flags that fields get at their first binding from now on.
void Set_Default_Rules(std::uint16_t flags);
// A field's four neighbours and its place; a link above Field_Count is not stored, and a
// place off the screen is error 6.
void Add_Field(Field_ID id, Field_ID up, Field_ID down, Field_ID left, Field_ID right,
               std::uint8_t x, std::uint8_t y);
// Gives a field the default rules and character sets; the bindings call it, callers need not.
void Apply_Default_Rules(Field_ID id);
// A field's rule flags and the characters it allows and refuses (refused reaches only a real
// field; a byte field always refuses "."); the field's text is reloaded to show them.
void Set_Field_Options(Field_ID id, std::uint16_t flags, const Character_Set& allowed,
                       const Character_Set& refused);
// The bindings give a field its type, the caller's variable it edits, its mask (the default one
// when the mask is empty; cut to 80 characters) and its range; the rules come from the defaults
// unless already set. A mask that runs past the screen is no error (see Mask_On_Screen).
// A text field; an empty mask stays empty.
void Bind_Text_Field(Field_ID id, Text_Variable variable, const Text& mask);
// The number and date bindings' range: a Max of 0 or below Min gives the type's highest value,
// and Min and Max both 0 the type's whole range.
// A byte field, default mask "###".
void Bind_Byte_Field(Field_ID id, std::uint8_t& variable, const Text& mask, std::uint8_t min,
                     std::uint8_t max);
// A 16-bit signed field, default mask "######".
void Bind_Int_Field(Field_ID id, std::int16_t& variable, const Text& mask, std::int16_t min,
                    std::int16_t max);
// A date field in one of the six formats, default mask the format's ("##/##/##" and so on).
void Bind_Date_Field(Field_ID id, Day_Number& variable, Date_Format format, const Text& mask,
                     Day_Number min, Day_Number max);
// A 16-bit unsigned field, default mask "#####".
void Bind_Word_Field(Field_ID id, std::uint16_t& variable, const Text& mask, std::uint16_t min,
                     std::uint16_t max);
// A 32-bit signed field, default mask "###########".
void Bind_Long_Field(Field_ID id, std::int32_t& variable, const Text& mask, std::int32_t min,
                     std::int32_t max);
// A real field with `decimals` places; the default mask has room for a sign and 12 digits, with
// a literal point unless the decimals are 0 or 2 (with 2 the point is typed).
// Set_Field_Options then gives the real its entry rules: unless it has 0 or 2 decimals it fills
// from the right and the mask's point stands for the typed one.
void Bind_Real_Field(Field_ID id, Real& variable, std::uint8_t decimals, const Text& mask, Real min,
                     Real max);
// A yes/no field, "Y" or "N", default mask "&"; it may never be empty.
void Bind_Yes_No_Field(Field_ID id, bool& variable, const Text& mask);

// --- Masks, field text and display.
bool Is_Mask_Char(std::uint8_t ch);  // "!", "#", "&", "*", "@"
// How many input positions (mask characters) the mask has.
std::uint8_t Count_Input_Positions(const Text& mask);
// The mask index (from 1) of the input position after the text, length(mask) + 1 when none.
std::uint8_t Next_Input_Index(const Text& text, const Text& mask);
// The mask index of the last input position, 0 when there is none.
std::uint8_t Last_Input_Index(const Text& mask);
// The display text: the value in the input positions (aligned right when right_to_left), the
// table's Fill_Char in the empty ones and the literals as they stand.
Screen_Text Merge_Mask(const Text& value, const Text& mask, bool right_to_left);
// The part of a field's mask that lies on the screen from the field's place: all of it unless
// it runs past the screen's last cell. The field is drawn, its cursor placed, typed into and
// read as a real on this part alone: positions past the screen take nothing, as a full field's.
std::size_t Mask_Length_On_Screen(const Field_Record& field);
Screen_Text Mask_On_Screen(const Field_Record& field);
// The input positions of that part: the most characters the keyboard puts into the field.
std::uint8_t Input_Positions_On_Screen(const Field_Record& field);
// Puts the field's cursor on its first empty input position (right to left: on the last one).
void Place_Cursor(Field_ID id);
// Draws the field's display text in the active or the inactive colours; the cursor stays.
void Draw_Field_Active(Field_ID id);
void Draw_Field_Inactive(Field_ID id);
// Reloads every field from its variable and draws it in the inactive colours.
void Show_All_Fields();
// Whether a typed key suits the mask character (upper-casing for "!" and "&" done before).
// "!" and "*" take the printable keys 32 to 126 and, when the key is a typed character
// (Last_Key_Is_Character), the letters and signs of code page 437 from 128 to 255 as well.
bool Key_Suits_Mask(std::uint8_t mask_char, Key_Code key, bool typed_character = false);
// The same for a Unicode character in a UTF-8 field: "!" and "*" take every printable
// character of one cell, "@", "#" and "&" their ASCII ones.
bool Character_Suits_Mask(std::uint8_t mask_char, char32_t ch);

// --- Values and validation. Status: 0 accepted, 1 refused as typed, 2 refused and restored.
// 750 Hz for 150 ms when the table's error beep is on; one burst of input beeps once.
void Error_Beep();
// The three validation messages: each beeps, shows its box centred on rows 10 to 12, waits for
// a key and returns it.
Key_Code Invalid_Number_Message();
Key_Code Date_Format_Message(Date_Format format);
Key_Code Range_Message(const Text& lowest, const Text& highest);
// The field's text for its variable's value now (empty for 0 when it is blank when zero).
Screen_Text Load_Field_Text(Field_ID id);
// Writes the field's text into its variable; an empty text stores 0, empty or false.
void Store_Field(Field_ID id);
// Checks the text for the field's type, range and format, showing a message when it refuses.
void Validate_Field(Field_ID id, std::uint8_t& status);
// The same check without a message or a beep: whether the field's text would be accepted.
bool Field_Text_Passes(Field_ID id);

// --- The input loop.
// Runs the form from start_field until F10 on a valid field, Esc, a link of 0 or a hook ends
// it; Form.Last_Key then tells which (0 after a typed character from 128 up).
void Run_Form(Field_ID start_field);
// Empties the field and stores the empty value at once (Alt-D).
void Clear_Field(Field_ID id);
// Asks on the prompt row and, on "Y", empties every field and goes to field 1 (Alt-E).
void Erase_All_Fields();

}  // namespace tabrino
#pragma GCC visibility pop
