/*
 * Builds a running form from a form file already read, and turns its state back into values. The
 * constructor binds each field to its own store, links the fields and hangs the drawing, help and
 * key hooks on the form object; Value_Of later reads the stores. A field, its store and its entry
 * in ids_ share one index from 0, while the IDs count from 1. Text is UTF-8 in the file and code
 * page 437 on the screen.
 */
#include <cstdint>
#include <cstdio>
#include <string>
#include <variant>

#include <tabrino/cp437.h>
#include <tabrino/fit.h>
#include <tabrino/form_tool/tool_form.h>
#include <tabrino/keys.h>
#include <tabrino/screen.h>

#include "field_binding.h"

namespace tabrino {

namespace {

constexpr std::uint8_t Frame_Style = 2;  // double lines
constexpr Key_Code Enter_Key = 13;

Text Screen_Text_Of(std::string_view utf8) {
  return Text(Utf8_Text_To_Cp437(utf8));
}

// Counts screen cells, not bytes: Zoë is four bytes in UTF-8 but three in code page 437.
std::size_t Characters(std::string_view utf8) {
  return Utf8_Text_To_Cp437(utf8).size();
}

// The help row a file gives, else the last row inside the frame or the last row of a picture.
std::uint8_t Help_Row_Of(const Form_File& file) {
  if (file.Help_Row) return *file.Help_Row;
  // Row 25 is the bottom line of the frame, so a framed form has its help on row 24.
  return file.Picture.empty() ? 24 : 25;
}

std::string Decimal_Text(long double value, std::uint8_t decimals) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*Lf", static_cast<int>(decimals), value);
  return buffer;
}

}  // namespace

Tool_Form::Tool_Form(Form_File file) : file_(std::move(file)) {
  form_.Set_Default_Rules(Field_Rule::None);
  for (const Tool_Field& field : file_.Fields) {
    // The field stays bound to its store, and a deque leaves earlier elements in place as it
    // grows; a vector could move them.
    ids_.push_back(Bind_Tool_Field(form_, field, stores_.emplace_back()));
  }
  // A second pass, as a link may name a field further down, which is not defined until the first
  // pass is over.
  for (std::size_t at = 0; at < file_.Fields.size(); ++at) {
    const Tool_Field& field = file_.Fields[at];
    if (field.Up) form_.Link(ids_[at], Direction::Up, *field.Up);
    if (field.Down) form_.Link(ids_[at], Direction::Down, *field.Down);
    if (field.Tab) form_.Link(ids_[at], Direction::Right, *field.Tab);
  }
  const Form_File& f = file_;
  form_.Set_Colours(f.Active_Colours.Fg, f.Active_Colours.Bg, f.Field_Colours.Fg,
                    f.Field_Colours.Bg, f.Message_Colours.Fg, f.Message_Colours.Bg);
  form_.Check_All_On_Finish(true);
  // The drawing and help hooks hold this, so the object must stay at one address while the form
  // may run.
  form_.Set_Draw([this](Screen_Form& form) { Draw(form); });
  form_.Set_Enter_Hook([this](Screen_Form&, Field_ID& field, Refresh&) { Show_Help(field); });
  if (file_.Enter_Accepts) Accept_On_Enter_In_The_Last_Field();
}

// The last field is the one whose Down link goes back (or ends the form): worked out before the
// run, as the form's links are read from the form at rest. Enter comes to the hook marked as
// typed (it is the character 13 too), and no typed character has its code.
void Tool_Form::Accept_On_Enter_In_The_Last_Field() {
  // IDs start at 1, hence the extra slot. With three fields whose Down links are 2, 3 and 1, only
  // the third is marked; a link of 0 passes the test too.
  std::vector<bool> last(ids_.size() + 1, false);
  for (Field_ID id : ids_) last[id] = form_.Link_Of(id, Direction::Down) <= id;
  form_.Set_Key_Hook([last](Screen_Form&, Key_Code& key, bool, Field_ID& field, Refresh&) {
    if (key == Enter_Key && field < last.size() && last[field]) key = keys::F10;
  });
}

Tool_Form::~Tool_Form() = default;

std::optional<std::size_t> Tool_Form::Index_Of(std::string_view name) const {
  for (std::size_t at = 0; at < file_.Fields.size(); ++at) {
    if (file_.Fields[at].Name == name) return at;
  }
  return std::nullopt;
}

std::optional<std::string> Tool_Form::Set_Value(std::size_t index, std::string_view text) {
  return Put_Field_Text(form_, ids_[index], text);
}

std::string Tool_Form::Shown_Text(std::size_t index) const {
  return Shown_Field_Text(form_, ids_[index]);
}

// Puts each field's shown text back through Set_Value, so the check also stores the values again;
// it stops at the first refusal.
std::optional<std::pair<std::size_t, std::string>> Tool_Form::First_Refused() {
  for (std::size_t at = 0; at < file_.Fields.size(); ++at) {
    if (auto refused = Set_Value(at, Shown_Text(at))) return std::pair{at, *refused};
  }
  return std::nullopt;
}

// A monochrome display shows the fields in reverse video and the field being edited in bold,
// whatever colours the file gives, as the label program does.
void Tool_Form::Use_Display_Colours() {
  if (Is_Colour_Display()) return;
  // Both copies of the colours change: those in file_, which Draw and Show_Help read, and those
  // the form object holds.
  file_.Picture_Colours = file_.Label_Colours = {7, 0};
  file_.Field_Colours = file_.Help_Colours = {0, 7};
  file_.Active_Colours = file_.Message_Colours = {15, 0};
  form_.Set_Colours(15, 0, 0, 7, 15, 0);
}

Run_Result Tool_Form::Run() {
  // Comes before the run, as the first drawing already reads the colours.
  Use_Display_Colours();
  return form_.Run();
}

void Tool_Form::Draw(Screen_Form&) const {
  const Form_File& f = file_;
  Clear_Area(1, 1, 80, 25, f.Picture_Colours.Fg, f.Picture_Colours.Bg);
  if (f.Picture.empty()) {
    Draw_Box(1, 1, 80, 25, f.Picture_Colours.Fg, f.Picture_Colours.Bg, Frame_Style);
  }
  for (std::size_t row = 0; row < f.Picture.size(); ++row) {
    Put_Text_At(1, static_cast<std::uint8_t>(row + 1), f.Picture_Colours.Fg, f.Picture_Colours.Bg,
                Screen_Text_Of(f.Picture[row]));
  }
  if (!f.Title.empty()) {
    // Drawn late, so the title and its two blanks lie over the top row of the frame or picture.
    Put_Text_Centred(1, f.Picture_Colours.Fg, f.Picture_Colours.Bg,
                     Screen_Text_Of(" " + f.Title + " "));
  }
  for (const Tool_Field& field : f.Fields) {
    if (field.Label.empty()) continue;
    // One blank stands between label and field: a label of 3 characters for a field at column 10
    // takes columns 6 to 8.
    auto x = static_cast<std::uint8_t>(field.Column - Characters(field.Label) - 1);
    Put_Text_At(x, field.Row, f.Label_Colours.Fg, f.Label_Colours.Bg, Screen_Text_Of(field.Label));
  }
}

void Tool_Form::Show_Help(Field_ID id) const {
  bool any_help = false;
  for (const Tool_Field& field : file_.Fields) any_help = any_help || !field.Help.empty();
  // With no help in the whole file the row is left as drawn. Otherwise a field without help still
  // writes blanks, which wipes the text of the field before it.
  if (!any_help || id == 0 || id > file_.Fields.size()) return;
  const bool framed = file_.Picture.empty();
  const std::uint8_t first = file_.Help_Column.value_or(framed ? 2 : 1);
  // Inside a frame 79 - 2 + 1 gives 78 cells, columns 2 to 79; over a picture it is all 80.
  const std::uint8_t width =
      file_.Help_Width.value_or(static_cast<std::uint8_t>((framed ? 79 : 80) - first + 1));
  const Colour_Pair help = file_.Help_Colours;
  Put_Text_At(first, Help_Row_Of(file_), help.Fg, help.Bg,
              Fit_Centre(Screen_Text_Of(file_.Fields[id - 1].Help), width, ' '));
}

Field_Value Tool_Form::Value_Of(std::size_t index) const {
  const Tool_Field& field = file_.Fields[index];
  const Field_Store& store = stores_[index];
  Field_Value value;
  value.Field = &field;
  // Empty is set only where the rules allow it, or for a choice; an empty number field that must
  // be filled gives its stored number instead.
  value.Empty =
      Field_Is_Empty(form_, ids_[index]) &&
      (Has_Rule(field.Rules, Field_Rule::May_Be_Empty) || field.Type == Tool_Field_Type::Choice);
  switch (field.Type) {
    case Tool_Field_Type::String:
      value.Text = store.Text;
      value.Typed = value.Text;
      break;
    case Tool_Field_Type::Choice:
      value.Text =
          store.Chosen < field.Choices.size() ? field.Choices[store.Chosen] : std::string();
      value.Typed = value.Text;
      break;
    case Tool_Field_Type::Byte:
    case Tool_Field_Type::Word:
    case Tool_Field_Type::Integer:
    case Tool_Field_Type::Long: {
      const std::int64_t number =
          std::visit([](auto whole) { return std::int64_t{whole}; }, store.Whole);
      value.Typed = number;
      value.Text = std::to_string(number);
      break;
    }
    case Tool_Field_Type::Decimal:
      value.Typed = store.Number;
      value.Text = Decimal_Text(store.Number, field.Decimals);
      break;
    case Tool_Field_Type::Date:
      value.Text = store.Day == 0 ? std::string() : Day_To_Date_Text(store.Day, field.Format).Str();
      value.Typed = value.Text;
      value.Iso_Date = store.Day == 0 ? std::string() : Day_To_Iso_Text(store.Day).Str();
      // Day 0 stands for no date and counts as empty whatever the field's rules.
      value.Empty = value.Empty || store.Day == 0;
      break;
    case Tool_Field_Type::Yes_No:
      value.Typed = store.Yes;
      value.Text.assign(1, store.Yes ? 'Y' : 'N');
      break;
  }
  // Drops the 0 or N the switch wrote for an empty field. Typed keeps its value, so a reader must
  // look at Empty first.
  if (value.Empty) value.Text.clear();
  return value;
}

std::vector<Field_Value> Tool_Form::Values() const {
  std::vector<Field_Value> values;
  for (std::size_t at = 0; at < file_.Fields.size(); ++at) values.push_back(Value_Of(at));
  return values;
}

}  // namespace tabrino
