#pragma once

// A form as an object: its own fields, rules, colours and hooks, built field by field and run
// as often as needed. Several forms may exist at once; one runs at a time, and a hook of a
// running form may run another (a question, a pick list) and come back to the first with its
// state whole. Misuse throws Form_Error instead of ending the program.
//
//   Member member;
//   Screen_Form form;
//   form.Add_Text_Field("name", {20, 4}, member.Name, "!!!!!!!!!!!!!!!!!!!!");
//   form.Add_Byte_Field("age", {20, 5}, member.Age, "###", 18, 120, Field_Rule::None);
//   form.Set_Leave_Hook([&](Screen_Form&, Field_ID& field, Refresh& refresh) { ... });
//   Run_Result end = form.Run();
//   if (end.How == Run_End::Finish_Key) Save(member);
//
// The form is built on the engine of forms.h: for each of its calls it puts its table in
// place of the engine's and takes it back after, so the program's own use of the engine (the
// table it defined with Create_Fields, how its last run ended) stays as it was.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <tabrino/dates.h>
#include <tabrino/forms.h>

// A shared build of the library exports what its public headers declare, and nothing else.
#pragma GCC visibility push(default)
namespace tabrino {

// A misuse of the engine or of a form object: the engine's error number and its line.
class Form_Error : public std::runtime_error {
 public:
  explicit Form_Error(std::uint8_t number, Real value = 0);
  std::uint8_t Number() const { return number_; }

 private:
  std::uint8_t number_;
};

// Report_Form_Error's handler that throws Form_Error; a program may install it for the
// engine's own operations too (Set_Form_Error_Handler).
[[noreturn]] void Throw_Form_Error(Real value, std::uint8_t code);

// Where a field stands: column 1 to 80, row 1 to the screen's rows.
struct Field_Place {
  std::uint8_t X = 1;
  std::uint8_t Y = 1;
};

// A field named by its ID (1 to the form's count; 0 as a link target ends the form) or by the
// name it was added with.
class Field_Ref {
 public:
  Field_Ref(int id) : id_(id) {}                       // NOLINT: IDs and names alike
  Field_Ref(const char* name) : name_(name) {}         // NOLINT
  Field_Ref(std::string_view name) : name_(name) {}    // NOLINT
  Field_Ref(const std::string& name) : name_(name) {}  // NOLINT
  const std::optional<int>& Id() const { return id_; }
  std::string_view Name() const { return name_; }

 private:
  std::optional<int> id_;
  std::string_view name_;
};

enum class Direction : std::uint8_t { Up, Down, Left, Right };

// How a run ended, with the key of the step it ended in and the field the cursor was in.
struct Run_Result {
  Run_End How = Run_End::None;
  Form_Key Key;
  Field_ID Field = 0;
  bool operator==(const Run_Result&) const = default;
};

class Screen_Form {
  class In_Place;

 public:
  // Hooks get the form they belong to. Enter and leave hooks may name another field to go to
  // (leave: 0 keeps the cursor in the field) and leave a refresh; the key hook sees each key
  // first, with whether it is a character typed at the keyboard, and may change the key (a
  // changed key is a key code, no character), the field and the refresh.
  using Field_Hook_Function =
      std::function<void(Screen_Form& form, Field_ID& field, Refresh& refresh)>;
  using Key_Hook_Function = std::function<void(Screen_Form& form, Key_Code& key, bool is_character,
                                               Field_ID& field, Refresh& refresh)>;
  using Insert_Hook_Function = std::function<void(Screen_Form& form, bool insert_mode)>;
  // Draws what lies around the fields; called as each run starts, before the fields.
  using Draw_Function = std::function<void(Screen_Form& form)>;

  Screen_Form();
  ~Screen_Form();
  Screen_Form(Screen_Form&&) noexcept;
  Screen_Form& operator=(Screen_Form&&) noexcept;
  Screen_Form(const Screen_Form&) = delete;
  Screen_Form& operator=(const Screen_Form&) = delete;

  // --- Fields, one call each: name (may be empty; a name is given once), place, variable,
  // mask (empty: the type's default mask), range, and rules (none given: the form's default
  // rules). The field's ID comes back: 1 for the first, and so on, at most MaxInputFields.
  // Links follow reading order unless set (Link).
  Field_ID Add_Text_Field(std::string_view name, Field_Place at, Text_Variable variable,
                          const Text& mask, std::optional<Field_Rule> rules = std::nullopt);
  // A text field of UTF-8 text in any script: every printable character of one cell in "*"
  // and "!" positions ("!" upper-cased), ASCII's in "@" and "#"; a combining mark composed
  // with the character before it (NFC), refused with the beep where none is made; characters
  // of two cells (CJK, most emoji) refused with the beep. It holds max_length characters (0:
  // as many as the mask's input positions; at most 255) and scrolls through the mask, with
  // "◄" or "►" in the first or last position while more lies that way. Left to right only.
  Field_ID Add_Text_Field(std::string_view name, Field_Place at, std::string& variable,
                          std::string_view mask, std::size_t max_length = 0,
                          std::optional<Field_Rule> rules = {});
  Field_ID Add_Byte_Field(std::string_view name, Field_Place at, std::uint8_t& variable,
                          const Text& mask, std::uint8_t min, std::uint8_t max,
                          std::optional<Field_Rule> rules = std::nullopt);
  Field_ID Add_Word_Field(std::string_view name, Field_Place at, std::uint16_t& variable,
                          const Text& mask, std::uint16_t min, std::uint16_t max,
                          std::optional<Field_Rule> rules = std::nullopt);
  Field_ID Add_Int_Field(std::string_view name, Field_Place at, std::int16_t& variable,
                         const Text& mask, std::int16_t min, std::int16_t max,
                         std::optional<Field_Rule> rules = std::nullopt);
  Field_ID Add_Long_Field(std::string_view name, Field_Place at, std::int32_t& variable,
                          const Text& mask, std::int32_t min, std::int32_t max,
                          std::optional<Field_Rule> rules = std::nullopt);
  Field_ID Add_Real_Field(std::string_view name, Field_Place at, Real& variable,
                          std::uint8_t decimals, const Text& mask, Real min, Real max,
                          std::optional<Field_Rule> rules = std::nullopt);
  Field_ID Add_Date_Field(std::string_view name, Field_Place at, Day_Number& variable,
                          Date_Layout layout, const Text& mask, Day_Number min, Day_Number max,
                          std::optional<Field_Rule> rules = std::nullopt);
  Field_ID Add_Yes_No_Field(std::string_view name, Field_Place at, bool& variable, const Text& mask,
                            std::optional<Field_Rule> rules = std::nullopt);
  // One of a list of UTF-8 texts, bound to the index of the chosen one (from 0; one past the
  // list: none, an empty field); as wide as the longest. Space and + step to the next choice,
  // - to the one before, round at both ends; a typed character jumps to the next choice that
  // starts with it, letter case aside.
  Field_ID Add_Choice_Field(std::string_view name, Field_Place at, std::size_t& chosen,
                            std::vector<std::string> choices,
                            std::optional<Field_Rule> rules = std::nullopt);
  // The characters a field allows (No_Restriction: all) and refuses; as Set_Field_Options.
  void Set_Characters(Field_Ref field, const Character_Set& allowed, const Character_Set& refused);

  // --- Links. By default Down and Right go to the next field in reading order (by row, then
  // by column) and Up and Left to the one before, wrapping at both ends. A link set here
  // stays; a target of 0 ends the form when the field is left that way.
  void Link(Field_Ref from, Direction direction, Field_Ref to);
  // The link as the next run follows it.
  Field_ID Link_Of(Field_Ref from, Direction direction) const;

  // --- The form's settings; each has the engine's default.
  void Set_Colours(std::uint8_t active_fg, std::uint8_t active_bg, std::uint8_t inactive_fg,
                   std::uint8_t inactive_bg, std::uint8_t message_fg, std::uint8_t message_bg);
  void Enable_Esc_Exit(bool on);
  void Enable_Error_Beep(bool on);
  // The rules of the fields added from now on that are given none (May_Be_Empty and
  // Blank_When_Zero at first).
  void Set_Default_Rules(Field_Rule rules);
  void Set_Finish_Key(Key_Code key);
  // On by default: the finish key runs the current field's leave hook, then checks every field
  // and goes to the first that fails. Off: it checks the current field alone.
  void Check_All_On_Finish(bool on);
  void Set_Enter_Hook(Field_Hook_Function hook);
  void Set_Leave_Hook(Field_Hook_Function hook);
  void Set_Key_Hook(Key_Hook_Function hook);
  void Set_Insert_Hook(Insert_Hook_Function hook);
  void Set_Draw(Draw_Function draw);

  // --- Running. Draws the form (Set_Draw, then every field) and lets the user fill it in from
  // the start field until it ends. The first run loads every field from its variable; a later
  // run goes on with the texts as the last one left them (as Run_Form does). A form that is
  // running already is error 0 ("Aborting").
  Run_Result Run(Field_Ref start = 1);

  // A run driven one key step at a time (tests, benchmarks): made, it starts the run as Run
  // does up to its first key step; while it lives the form is in place, so the engine's
  // operations (Field_Of, Key_Step) work on it.
  class Stepped_Run {
   public:
    Stepped_Run(Screen_Form& form, Field_Ref start = 1);
    ~Stepped_Run();
    Stepped_Run(const Stepped_Run&) = delete;
    Stepped_Run& operator=(const Stepped_Run&) = delete;
    void Step();  // one key step
    bool Done() const;
    Run_Result Result() const;

   private:
    Screen_Form& form_;
    std::unique_ptr<In_Place> place_;
  };

  // --- Reading and showing, also from a hook while the form runs.
  std::uint8_t Field_Count() const;
  Field_ID Id_Of(Field_Ref field) const;  // Form_Error 4 for a name or ID the form lacks
  Field_ID Current_Field() const;
  const Field_Record& Record(Field_Ref field) const;
  // Loads the field's text from its variable again and draws it (active when it is current).
  void Reload_Field(Field_Ref field);
  // Puts a UTF-8 text into the field as typing it would leave it (a date or a real as the
  // field shows it, "12/31/99" or "12.345"; a choice by its text or its number from 1), checks
  // it as leaving the field does (required, range, date, the number's form) and stores it.
  // Nothing when it is taken; else why not, as the engine's message says it, and the field
  // and its variable stay as they were.
  std::optional<std::string> Set_Field_Text(Field_Ref field, std::string_view text);
  // The field's text as the form shows it, in UTF-8, without the mask's empty positions.
  std::string Field_Text(Field_Ref field) const;
  bool Running() const { return running_; }

 private:
  friend class In_Place;
  struct Field_Links {
    std::array<std::optional<Field_ID>, 4> Set;
  };
  // The engine's table hooks, which call the hooks of the form in place.
  static void Enter_Trampoline(Field_ID& field, Refresh_Code& refresh);
  static void Leave_Trampoline(Field_ID& field, Refresh_Code& refresh);
  static void Key_Trampoline(Key_Code& key, Field_ID& field, Refresh_Code& refresh);
  static void Insert_Trampoline(bool insert_mode);

  Field_ID New_Field(std::string_view name, Field_Place at);
  void Finish_Field(Field_ID id, std::optional<Field_Rule> rules);
  // A new field placed, bound by `bind` (given its ID) and given its rules, with the table in
  // place; the Add_*_Field calls differ only in their binding.
  template <class Bind>
  Field_ID Add_Bound(std::string_view name, Field_Place at, std::optional<Field_Rule> rules,
                     Bind bind);
  void Apply_Links();
  Field_ID Reading_Neighbour(Field_ID id, int step) const;
  void Draw_Field(Field_ID id);

  std::unique_ptr<Form_Table> table_;
  Field_Rule default_rules_ = Field_Rule::May_Be_Empty | Field_Rule::Blank_When_Zero;
  std::vector<std::string> names_;  // by ID - 1
  std::vector<Field_Links> links_;  // by ID - 1
  std::vector<Field_Rule> rules_;   // by ID - 1
  Field_Hook_Function enter_hook_, leave_hook_;
  Key_Hook_Function key_hook_;
  Insert_Hook_Function insert_hook_;
  Draw_Function draw_;
  bool running_ = false;
  bool in_place_ = false;
};

}  // namespace tabrino
#pragma GCC visibility pop
