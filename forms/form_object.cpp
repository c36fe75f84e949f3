// The form object: a table of its own, put in place of the engine's for each call.

#include <algorithm>
#include <string>
#include <tuple>
#include <utility>

#include <tabrino/cp437.h>
#include <tabrino/form_object.h>
#include <tabrino/keys.h>
#include <tabrino/screen.h>

#include "field_text.h"
#include "form_state.h"
#include "input_loop.h"
#include "utf8_field.h"

namespace tabrino {

namespace {

// The argument order turns round here: Form_Error takes number then value, while Form_Error_Text,
// like the handler Throw_Form_Error, takes the value first.
std::string Error_Line(std::uint8_t number, Real value) {
  return std::string(Form_Error_Text(value, number).View());
}

constexpr std::size_t Index_Of(Direction direction) {
  return static_cast<std::size_t>(direction);
}

// Returns a reference into the record, so Apply_Links can write all four links in one loop over
// the directions.
Field_ID& Link_Member(Field_Record& record, Direction direction) {
  switch (direction) {
    case Direction::Up:
      return record.Up_Link;
    case Direction::Down:
      return record.Down_Link;
    case Direction::Left:
      return record.Left_Link;
    case Direction::Right:
      break;
  }
  return record.Right_Link;
}

}  // namespace

Form_Error::Form_Error(std::uint8_t number, Real value)
    : std::runtime_error(Error_Line(number, value)), number_(number) {}

// Has the signature of the engine's error handler, so In_Place can install it and misuse found
// deep inside an engine call unwinds to the caller as a Form_Error.
void Throw_Form_Error(Real value, std::uint8_t code) {
  throw Form_Error(code, value);
}

// While it lives, the form's table is the engine's one table, misuse throws, and the table's
// hooks reach this form: a state of its own is in use, and what was in use before (the
// session's, with the program's own table and run, or another form's) is untouched and back in
// use after, also when an exception leaves. Only the beeped burst goes across.
class Screen_Form::In_Place {
 public:
  // A call made on a form already in place, such as Set_Field_Text from its own key hook, swaps
  // nothing and works on the state of the run in progress. Swapping again would hide that run's
  // state from the call.
  explicit In_Place(Screen_Form& form) : form_(form), swapped_(!form.in_place_) {
    if (!swapped_) return;
    saved_ = &The_Form();
    state_.Tables_Created = true;
    state_.Table_Count = 1;
    // Two unique_ptrs now hold the same table. That is sound only because the destructor releases
    // this one before state_ is destroyed.
    state_.Tables[0].reset(form.table_.get());  // lent, taken back by the destructor
    state_.Beeped_Burst = saved_->Beeped_Burst;
    state_.Error_Handler = Throw_Form_Error;
    state_.Form_Object = &form;
    // The flag follows whichever state is in use. When a hook of form A runs form B, A's flag
    // drops while B's rises, so a call on A from inside B's hook makes a swap of its own instead
    // of working on B's table.
    if (saved_->Form_Object != nullptr) saved_->Form_Object->in_place_ = false;
    form.in_place_ = true;
    form_detail::in_use = &state_;
  }
  ~In_Place() {
    if (!swapped_) return;
    // Must come before state_ goes out of existence, or the table would be deleted here and again
    // by the form that owns it.
    static_cast<void>(state_.Tables[0].release());
    saved_->Beeped_Burst = state_.Beeped_Burst;
    form_detail::in_use = saved_;
    form_.in_place_ = false;
    if (saved_->Form_Object != nullptr) saved_->Form_Object->in_place_ = true;
  }
  In_Place(const In_Place&) = delete;
  In_Place& operator=(const In_Place&) = delete;

 private:
  Screen_Form& form_;
  bool swapped_;
  // The state to put back. Since each object restores the one it found, nested objects have to be
  // destroyed in the reverse order of their making.
  Form_State* saved_ = nullptr;
  // form_detail::in_use points at this member, so the object must stay at one address for its
  // whole life.
  Form_State state_;
};

// The trampolines are installed once and for good; the hook setters only store a function for them
// to call. IDs count from 1, so slot 0 holds a record that Field_Count leaves out.
Screen_Form::Screen_Form() : table_(std::make_unique<Form_Table>()) {
  table_->Fields[0] = std::make_unique<Field_Record>();
  table_->Field_Count = 0;
  table_->Fields_Created = true;
  table_->Check_All_On_Finish = true;
  table_->Enter_Hook = Enter_Trampoline;
  table_->Leave_Hook = Leave_Trampoline;
  table_->Key_Hook = Key_Trampoline;
  table_->Insert_Hook = Insert_Trampoline;
}

Screen_Form::~Screen_Form() = default;
// The table holds no pointer back to its form, as the trampolines look the form up at call time,
// so a move keeps the hooks working. A form must not be moved while in place, because In_Place and
// the state in use refer to its address. The moved-from form has no table left.
Screen_Form::Screen_Form(Screen_Form&&) noexcept = default;
Screen_Form& Screen_Form::operator=(Screen_Form&&) noexcept = default;

// --- Hooks.

void Screen_Form::Enter_Trampoline(Field_ID& field, Refresh_Code& refresh) {
  // The engine passes no form to its hooks, so the form comes from the state in use, where
  // In_Place put it. With no hook set, field and refresh go back to the engine unchanged.
  Screen_Form& form = *The_Form().Form_Object;
  if (!form.enter_hook_) return;
  auto code = static_cast<Refresh>(refresh);
  form.enter_hook_(form, field, code);
  refresh = static_cast<Refresh_Code>(code);
}

void Screen_Form::Leave_Trampoline(Field_ID& field, Refresh_Code& refresh) {
  Screen_Form& form = *The_Form().Form_Object;
  if (!form.leave_hook_) return;
  auto code = static_cast<Refresh>(refresh);
  form.leave_hook_(form, field, code);
  refresh = static_cast<Refresh_Code>(code);
}

void Screen_Form::Key_Trampoline(Key_Code& key, Field_ID& field, Refresh_Code& refresh) {
  Screen_Form& form = *The_Form().Form_Object;
  if (!form.key_hook_) return;
  auto code = static_cast<Refresh>(refresh);
  // The key code alone is ambiguous: 196 is both F10 and the line character of code page 437.
  // Is_Character from the current step tells the hook which one was pressed.
  form.key_hook_(form, key, The_Form().Step_Key.Is_Character, field, code);
  refresh = static_cast<Refresh_Code>(code);
}

void Screen_Form::Insert_Trampoline(bool insert_mode) {
  Screen_Form& form = *The_Form().Form_Object;
  if (form.insert_hook_) {
    form.insert_hook_(form, insert_mode);
  } else {
    // The trampoline occupies the table's insert hook, so the engine's default has to be called
    // explicitly when the program has set none.
    Default_Insert_Hook(insert_mode);
  }
}

void Screen_Form::Set_Enter_Hook(Field_Hook_Function hook) {
  enter_hook_ = std::move(hook);
}
void Screen_Form::Set_Leave_Hook(Field_Hook_Function hook) {
  leave_hook_ = std::move(hook);
}
void Screen_Form::Set_Key_Hook(Key_Hook_Function hook) {
  key_hook_ = std::move(hook);
}
void Screen_Form::Set_Insert_Hook(Insert_Hook_Function hook) {
  insert_hook_ = std::move(hook);
}
void Screen_Form::Set_Draw(Draw_Function draw) {
  draw_ = std::move(draw);
}

// --- Settings.

void Screen_Form::Set_Colours(std::uint8_t active_fg, std::uint8_t active_bg,
                              std::uint8_t inactive_fg, std::uint8_t inactive_bg,
                              std::uint8_t message_fg, std::uint8_t message_bg) {
  // Set_Form_Colours works on the table in use, so this form's must be put there first. The
  // setters below write to table_ directly and need no swap.
  In_Place place(*this);
  Set_Form_Colours(active_fg, active_bg, inactive_fg, inactive_bg, message_fg, message_bg);
}
void Screen_Form::Enable_Esc_Exit(bool on) {
  table_->Esc_Exit_Enabled = on;
}
void Screen_Form::Enable_Error_Beep(bool on) {
  table_->Error_Beep_Enabled = on;
}
// Affects fields added afterwards; each existing field keeps its own entry in rules_.
void Screen_Form::Set_Default_Rules(Field_Rule rules) {
  default_rules_ = rules;
}
void Screen_Form::Set_Finish_Key(Key_Code key) {
  table_->Finish_Key = key;
}
void Screen_Form::Check_All_On_Finish(bool on) {
  table_->Check_All_On_Finish = on;
}

// --- Fields.

std::uint8_t Screen_Form::Field_Count() const {
  return table_->Field_Count;
}

// Accepts an ID or a name and returns an ID from 1 to Field_Count, or throws error 4. The range is
// checked on the int, before the cast could narrow a bad value into a valid one.
Field_ID Screen_Form::Id_Of(Field_Ref field) const {
  if (field.Id()) {
    const int id = *field.Id();
    if (id < 1 || id > Field_Count()) throw Form_Error(Field_ID_Error, id);
    return static_cast<Field_ID>(id);
  }
  // names_ is in ID order from index 0, so a match at index 2 is field 3. Unnamed fields are
  // stored as empty strings, which is why an empty name is refused even when find matches one.
  auto named = std::find(names_.begin(), names_.end(), field.Name());
  if (field.Name().empty() || named == names_.end()) throw Form_Error(Field_ID_Error, 0);
  return static_cast<Field_ID>(named - names_.begin() + 1);
}

Field_ID Screen_Form::Current_Field() const {
  return table_->Current_Field;
}

// The reference stays good when more fields are added, since each record is a separate allocation.
const Field_Record& Screen_Form::Record(Field_Ref field) const {
  return *table_->Fields[Id_Of(field)];
}

// Makes the next record and places it; a misuse leaves the form as it was.
Field_ID Screen_Form::New_Field(std::string_view name, Field_Place at) {
  if (Field_Count() >= MaxInputFields) throw Form_Error(Field_Count_Error, Field_Count() + 1);
  const auto id = static_cast<Field_ID>(Field_Count() + 1);
  if (!name.empty() && std::find(names_.begin(), names_.end(), name) != names_.end()) {
    throw Form_Error(Field_ID_Error, id);
  }
  table_->Fields[id] = std::make_unique<Field_Record>();
  // The count goes up before Add_Field, which refuses an ID beyond it. The handler below takes
  // back both the record and the count, so a sixth field placed off the screen leaves five.
  table_->Field_Count = id;
  try {
    // The four links point at the field itself for now; Apply_Links overwrites them when a run
    // starts.
    Add_Field(id, id, id, id, id, at.X, at.Y);
  } catch (...) {
    table_->Fields[id].reset();
    table_->Field_Count = static_cast<std::uint8_t>(id - 1);
    throw;
  }
  // These three lists grow only once the field is placed, and together, so that index id - 1 means
  // the same field in each.
  names_.emplace_back(name);
  links_.emplace_back();
  rules_.push_back(default_rules_);
  return id;
}

void Screen_Form::Finish_Field(Field_ID id, std::optional<Field_Rule> rules) {
  // An absent value means the form's default rules, whereas Field_Rule::None is an explicit choice
  // of no rules. The result is kept because Set_Characters has to pass the rules again.
  rules_[id - 1] = rules.value_or(default_rules_);
  Set_Field_Options(id, Rule_Flags(rules_[id - 1]), No_Restriction, No_Restriction);
}

// The shared path of the Add_ methods, which differ only in `bind`. It is called before Add_Bound
// returns, so their lambdas can capture parameters by reference; the bound variable itself must
// outlive the field's use.
template <class Bind>
Field_ID Screen_Form::Add_Bound(std::string_view name, Field_Place at,
                                std::optional<Field_Rule> rules, Bind bind) {
  In_Place place(*this);
  const Field_ID id = New_Field(name, at);
  bind(id);
  Finish_Field(id, rules);
  return id;
}

Field_ID Screen_Form::Add_Text_Field(std::string_view name, Field_Place at, Text_Variable variable,
                                     const Text& mask, std::optional<Field_Rule> rules) {
  return Add_Bound(name, at, rules, [&](Field_ID id) { Bind_Text_Field(id, variable, mask); });
}

Field_ID Screen_Form::Add_Text_Field(std::string_view name, Field_Place at, std::string& variable,
                                     std::string_view mask, std::size_t max_length,
                                     std::optional<Field_Rule> rules) {
  return Add_Bound(name, at, rules,
                   [&](Field_ID id) { Bind_Utf8_Text_Field(id, variable, mask, max_length); });
}

Field_ID Screen_Form::Add_Byte_Field(std::string_view name, Field_Place at, std::uint8_t& variable,
                                     const Text& mask, std::uint8_t min, std::uint8_t max,
                                     std::optional<Field_Rule> rules) {
  return Add_Bound(name, at, rules,
                   [&](Field_ID id) { Bind_Byte_Field(id, variable, mask, min, max); });
}

Field_ID Screen_Form::Add_Word_Field(std::string_view name, Field_Place at, std::uint16_t& variable,
                                     const Text& mask, std::uint16_t min, std::uint16_t max,
                                     std::optional<Field_Rule> rules) {
  return Add_Bound(name, at, rules,
                   [&](Field_ID id) { Bind_Word_Field(id, variable, mask, min, max); });
}

Field_ID Screen_Form::Add_Int_Field(std::string_view name, Field_Place at, std::int16_t& variable,
                                    const Text& mask, std::int16_t min, std::int16_t max,
                                    std::optional<Field_Rule> rules) {
  return Add_Bound(name, at, rules,
                   [&](Field_ID id) { Bind_Int_Field(id, variable, mask, min, max); });
}

Field_ID Screen_Form::Add_Long_Field(std::string_view name, Field_Place at, std::int32_t& variable,
                                     const Text& mask, std::int32_t min, std::int32_t max,
                                     std::optional<Field_Rule> rules) {
  return Add_Bound(name, at, rules,
                   [&](Field_ID id) { Bind_Long_Field(id, variable, mask, min, max); });
}

Field_ID Screen_Form::Add_Real_Field(std::string_view name, Field_Place at, Real& variable,
                                     std::uint8_t decimals, const Text& mask, Real min, Real max,
                                     std::optional<Field_Rule> rules) {
  return Add_Bound(name, at, rules,
                   [&](Field_ID id) { Bind_Real_Field(id, variable, decimals, mask, min, max); });
}

Field_ID Screen_Form::Add_Date_Field(std::string_view name, Field_Place at, Day_Number& variable,
                                     Date_Layout layout, const Text& mask, Day_Number min,
                                     Day_Number max, std::optional<Field_Rule> rules) {
  return Add_Bound(name, at, rules, [&](Field_ID id) {
    Bind_Date_Field(id, variable, Date_Format_Of(layout), mask, min, max);
  });
}

Field_ID Screen_Form::Add_Yes_No_Field(std::string_view name, Field_Place at, bool& variable,
                                       const Text& mask, std::optional<Field_Rule> rules) {
  return Add_Bound(name, at, rules, [&](Field_ID id) { Bind_Yes_No_Field(id, variable, mask); });
}

Field_ID Screen_Form::Add_Choice_Field(std::string_view name, Field_Place at, std::size_t& chosen,
                                       std::vector<std::string> choices,
                                       std::optional<Field_Rule> rules) {
  // The lambda runs once per call, so it can move the choices out of the parameter.
  return Add_Bound(name, at, rules,
                   [&](Field_ID id) { Bind_Choice_Field(id, chosen, std::move(choices)); });
}

void Screen_Form::Set_Characters(Field_Ref field, const Character_Set& allowed,
                                 const Character_Set& refused) {
  In_Place place(*this);
  const Field_ID id = Id_Of(field);
  // Set_Field_Options takes rules and both character sets in one call, so the field's remembered
  // rules are handed over again to keep them in force.
  Set_Field_Options(id, Rule_Flags(rules_[id - 1]), allowed, refused);
}

// --- Links.

void Screen_Form::Link(Field_Ref from, Direction direction, Field_Ref to) {
  const Field_ID id = Id_Of(from);
  // 0 is no field's ID and Id_Of would throw on it, so it is recognised first. Following such a
  // link ends the run with Run_End::Zero_Link.
  const bool ends = to.Id() && *to.Id() == 0;
  // Only notes the wish; the record gets it from Apply_Links at the start of a run. An unknown
  // target throws before the assignment, leaving the earlier link.
  links_[id - 1].Set[Index_Of(direction)] = ends ? Field_ID{0} : Id_Of(to);
}

// The field after (step +1) or before (-1) `id` in reading order: by row, then by column,
// then by ID; round from the last to the first and back.
Field_ID Screen_Form::Reading_Neighbour(Field_ID id, int step) const {
  auto place = [this](Field_ID field) {
    const Field_Record& record = *table_->Fields[field];
    return std::tuple(record.Y, record.X, field);
  };
  auto before = [step](const auto& a, const auto& b) { return step > 0 ? a < b : b < a; };
  // `next` is the nearest field beyond `id`, 0 while none is found; `round` is the extreme field
  // at the other end, used for wrapping. With a at (10,5), d at (25,5), b at (40,5) and c at
  // (10,7), step +1 from a gives d, while from c nothing follows and `round` gives a. A lone field
  // gets itself.
  Field_ID next = 0, round = id;
  for (Field_ID field = 1; field <= Field_Count(); ++field) {
    if (before(place(id), place(field)) && (next == 0 || before(place(field), place(next)))) {
      next = field;
    }
    if (before(place(field), place(round))) round = field;
  }
  return next != 0 ? next : round;
}

Field_ID Screen_Form::Link_Of(Field_Ref from, Direction direction) const {
  const Field_ID id = Id_Of(from);
  // Tests whether a link was set, not its value, so a set 0 comes back as 0 instead of the
  // reading-order neighbour.
  if (auto set = links_[id - 1].Set[Index_Of(direction)]) return *set;
  const bool forward = direction == Direction::Down || direction == Direction::Right;
  return Reading_Neighbour(id, forward ? 1 : -1);
}

// Works out every link anew, so fields added since the last run take their place in the reading
// order.
void Screen_Form::Apply_Links() {
  for (Field_ID id = 1; id <= Field_Count(); ++id) {
    for (Direction direction :
         {Direction::Up, Direction::Down, Direction::Left, Direction::Right}) {
      Link_Member(*table_->Fields[id], direction) = Link_Of(id, direction);
    }
  }
}

// --- Running.

Screen_Form::Stepped_Run::Stepped_Run(Screen_Form& form, Field_Ref start)
    : form_(form), place_(std::make_unique<In_Place>(form)) {
  // Both checks come before running_ is set: a hook that runs its own form gets the exception
  // while the outer run's flag stays true. The swap made in the initialiser list is undone as
  // place_ is destroyed.
  if (form.running_) throw Form_Error(0);
  if (form.Field_Count() == 0) throw Form_Error(No_Fields_Error);
  const Field_ID first = form.Id_Of(start);
  form.running_ = true;
  // The destructor does not run when a constructor throws, so running_ has to be cleared here, for
  // instance when the draw function or an enter hook throws.
  try {
    form.Apply_Links();
    if (form.draw_) form.draw_(form);
    // The first run loads every field from its variable; a later one goes on with the texts
    // as they stand, drawn again over what Set_Draw drew.
    if (form.table_->All_Shown) {
      // Draw_Field would not do here: running_ is already true and Current_Field may still name
      // the last run's field, which would be drawn as active.
      for (Field_ID id = 1; id <= form.Field_Count(); ++id) Draw_Field_Inactive(id);
    }
    Enter_Form(first);
  } catch (...) {
    form.running_ = false;
    throw;
  }
}

// The body runs before place_ is destroyed, so the flag is down by the time the earlier state
// returns.
Screen_Form::Stepped_Run::~Stepped_Run() {
  form_.running_ = false;
}

void Screen_Form::Stepped_Run::Step() {
  Key_Step();
}

bool Screen_Form::Stepped_Run::Done() const {
  return Form_Done();
}

// How the run ended is kept in the state that place_ owns, so it has to be read while this object
// lives. Run copies it out before its local is destroyed.
Run_Result Screen_Form::Stepped_Run::Result() const {
  return {The_Form().End, The_Form().Ending_Key, form_.table_->Current_Field};
}

Run_Result Screen_Form::Run(Field_Ref start) {
  Stepped_Run run(*this, start);
  while (!run.Done()) run.Step();
  return run.Result();
}

// The variable wins: text typed into the field but not yet stored is replaced by what the variable
// holds now.
void Screen_Form::Reload_Field(Field_Ref field) {
  In_Place place(*this);
  const Field_ID id = Id_Of(field);
  Field_Record& record = Field_Of(id);
  record.Value_Text = Load_Field_Text(id);
  Place_Cursor(id);
  Draw_Field(id);
}

// Returns nothing on success and the refusal otherwise. Callers should test whether there is a
// value, not whether it is empty, since a check can fail without leaving a message.
std::optional<std::string> Screen_Form::Set_Field_Text(Field_Ref field, std::string_view text) {
  In_Place place(*this);
  const Field_ID id = Id_Of(field);
  Field_Record& record = Field_Of(id);
  const Screen_Text before = record.Value_Text;
  const std::optional<Utf8_Text> utf8_before =
      record.Utf8 ? std::optional<Utf8_Text>(*record.Utf8) : std::nullopt;
  if (record.Utf8) {
    if (auto refusal = Set_Utf8_Text(record, text)) return refusal;
  } else {
    const Typed_Text typed = Type_Into_Field(record, text);
    if (!typed.Refusal.empty()) return typed.Refusal;
    record.Value_Text = typed.Text;
  }
  // Cleared first, so that a message from an earlier check is not returned as the reason for this
  // one.
  The_Form().Refusal.Clear();
  if (!Field_Text_Passes(id)) {
    // The check reads the text from the record, so the new text had to go in first. On failure the
    // shown text and the UTF-8 text go back together, and the variable is untouched because
    // Store_Field comes later.
    record.Value_Text = before;
    if (utf8_before) *record.Utf8 = *utf8_before;
    return Cp437_Text_To_Utf8(The_Form().Refusal.View());
  }
  Store_Field(id);
  Place_Cursor(id);
  // Before the first run the field is not on the screen yet. The text is not lost, as that run
  // loads it from the variable just stored.
  if (table_->All_Shown) Draw_Field(id);
  return std::nullopt;
}

std::string Screen_Form::Field_Text(Field_Ref field) const {
  const Field_Record& record = Record(field);
  if (record.Utf8) return Utf8_Field_Value(record);
  return Shown_Field_Text(record);
}

// Active when the running form's cursor is in it; the field's table is in place.
void Screen_Form::Draw_Field(Field_ID id) {
  // Current_Field keeps its value after a run ends, so running_ is needed to keep the last field
  // from being drawn as active.
  if (running_ && id == table_->Current_Field) {
    Draw_Field_Active(id);
  } else {
    Draw_Field_Inactive(id);
  }
}

}  // namespace tabrino
