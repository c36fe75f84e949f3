#pragma once

// The forms-input engine: one table of numbered input fields, each with a screen position, four
// neighbour links, a mask, a type bound to a caller's variable, a range and entry rules; the
// validation of field texts with pop-up messages; and the input loop.
//
// A caller works in one fixed order: Create_Fields, the definition operations, Run_Form,
// Dispose_fields. Misuse never returns: Report_Form_Error shows one line on row 25, waits for a
// key and ends the program with exit code 10.
//
// A program starts the engine with a Form_Session on a machine (terminal_machine.h, or
// virtual_machine.h in a test) and reaches everything it calls through this header: the
// engine, the console's texts, colours, pop-ups and keys, and the text and date utilities. The
// engine's own records and steps stay in its sources (forms/form_state.h). One thread; the
// engine has one active table.

#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// A program makes its Console (console.h) with the engine's Form_Context, or both in one
// Form_Session.
#include <tabrino/console.h>
#include <tabrino/dates.h>
#include <tabrino/keys.h>
#include <tabrino/number_text.h>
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
// One of a list of texts, bound to the index of the chosen one.
constexpr std::uint8_t Choice_Type = 11;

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
struct Form_Table;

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

// --- Each field type said once: the variable it edits, the range it takes (only the members of
// its own type) and its number, Field_Type. The bindings make these records; loading, storing,
// validating and the default mask visit them.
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

// The whole text of a field bound to a UTF-8 string (the form object's Add_Text_Field).
struct Utf8_Text;

struct Text_Record {
  static constexpr std::uint8_t Code = Text_Type;
  Text_Variable Variable;
};
// A number's variable and its range, highest first as the range members stand.
template <class Number, class Number_Range, std::uint8_t Type_Code>
struct Number_Record {
  using Value = Number;
  static constexpr std::uint8_t Code = Type_Code;
  Number* Variable = nullptr;
  Number_Range Range;
};
using Byte_Record = Number_Record<std::uint8_t, Byte_Range, Byte_Type>;
using Word_Record = Number_Record<std::uint16_t, Word_Range, Word_Type>;
using Int_Record = Number_Record<std::int16_t, Int_Range, Int_Type>;
using Long_Record = Number_Record<std::int32_t, Long_Range, Long_Type>;
using Real_Record = Number_Record<Real, Real_Range, Real_Type>;
struct Date_Record {
  static constexpr std::uint8_t Code = Date_Type;
  Day_Number* Variable = nullptr;
  Date_Range Range;
};
struct Yes_No_Record {
  static constexpr std::uint8_t Code = Yes_No_Type;
  bool* Variable = nullptr;
};
// The index of the chosen text (one past the list: none chosen), and the texts in UTF-8 and as
// the field's cells show them.
struct Choice_Record {
  static constexpr std::uint8_t Code = Choice_Type;
  std::size_t* Chosen = nullptr;
  std::vector<std::string> Texts;
  std::vector<Screen_Text> Cells;
  // The index of the choice a field text shows; Cells.size() when it shows none.
  std::size_t Index_Of(const Text& text) const;
};
// A field's type; none (std::monostate) until it is bound.
using Field_Type_Record =
    std::variant<std::monostate, Text_Record, Byte_Record, Word_Record, Int_Record, Long_Record,
                 Real_Record, Date_Record, Yes_No_Record, Choice_Record>;

// One input field: links, place, message, text and cursor, mask, rules, and its type with the
// variable and the range.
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
  // The type with the variable and the range.
  Field_Type_Record Type;
  // The type's number (Text_Type, ...), 0 while the field is not bound.
  std::uint8_t Field_Type() const {
    return std::visit(
        [](const auto& type) -> std::uint8_t {
          if constexpr (requires { type.Code; }) {
            return type.Code;
          } else {
            return 0;
          }
        },
        Type);
  }
  // A text field bound to a UTF-8 string: its whole text (Value_Text holds its code page 437
  // likeness, "?" for what code page 437 lacks).
  std::shared_ptr<Utf8_Text> Utf8;
};

// The engine's state of one session. The engine's operations act on the context in use, the
// newest one alive; a context starts from nothing (no table, the default rules), whatever
// contexts came before it, and its end puts back the one in use when it came, so contexts nest
// and follow one another and nobody restores anything. A Form_Session and a Test_Driver each
// hold one.
struct Form_State;
class Form_Context {
 public:
  Form_Context();
  ~Form_Context();
  Form_Context(const Form_Context&) = delete;
  Form_Context& operator=(const Form_Context&) = delete;

  // Whether the engine's operations act on this context now.
  bool In_Use() const;

 private:
  std::unique_ptr<Form_State> state_;
  Form_State* previous_state_;
  Form_Context* previous_;
};

// The key of the last key step that ran to its end (Form_State::Last_Key): how the last
// Run_Form ended.
Key_Code Form_Last_Key();

// --- Tables and field records.
// The engine's own start: no table yet, the cursor hidden.
void Init_Form_Engine();
// The program's start-up up to the form engine, in its one order: the console's own start on
// the machine of the console in use, Detect_Display, Init_Keys, Init_Windows, Init_Form_Engine.
void Start_Up_Form_Engine();

// A forms program's run on one machine: the terminal back end (Open_Terminal_Machine) or, in a
// test, a Virtual_Machine. Made, it puts a console of its own on the machine (console.h: the
// display, the windows and the key hooks start from nothing, and the machine is installed) and
// a form context of its own (no table), and starts the engine (Start_Up_Form_Engine);
// destroyed, it ends its context with the engine's records (they refer to the caller's
// variables), puts back the console, the context and the machine in use before it, and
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
  std::unique_ptr<Form_Context> form_;
};
// Makes the engine's one table; a count other than 1 is error 13.
void Create_Tables(std::uint8_t count);
// Makes fields 1 to count (1 to 15, else error 1), and the table first when there is none;
// error 11 while fields exist.
void Create_Fields(std::uint8_t count);
// Frees the fields and sets the table back to its defaults; error 10 when there are none.
void Dispose_fields();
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

// A choice field: the chosen text of `choices` (UTF-8, a character code page 437 lacks shown as
// "?"), its mask as wide as the longest; Space and + step to the next choice, - to the one
// before (round at both ends), another character to the next choice that starts with it.
void Bind_Choice_Field(Field_ID id, std::size_t& chosen, std::vector<std::string> choices);

// --- Validation. Status: 0 accepted, 1 refused as typed, 2 refused and restored.
// Checks the text for the field's type, range and format, showing a message when it refuses.
void Validate_Field(Field_ID id, std::uint8_t& status);

// --- The input loop.
// Runs the form from start_field until F10 on a valid field, Esc, a link of 0 or a hook ends
// it; Form_Last_Key() then tells which (0 after a typed character from 128 up).
void Run_Form(Field_ID start_field);
// Empties the field and stores the empty value at once (Alt-D).
void Clear_Field(Field_ID id);
// Asks on the prompt row and, on "Y", empties every field and goes to field 1 (Alt-E).
void Erase_All_Fields();

}  // namespace tabrino
#pragma GCC visibility pop
