#pragma once

// A form file made a running form: its fields on a Screen_Form bound to variables of their
// types, its picture or frame, labels, title and help line, and its values read back.

#include <cstddef>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <tabrino/form_object.h>
#include <tabrino/form_tool/form_file.h>

namespace tabrino {

struct Field_Store;

// One field's value once the form is accepted. Empty: an empty field that may be empty.
struct Field_Value {
  const Tool_Field* Field = nullptr;
  bool Empty = false;
  std::string Text;  // as a script gets it: numbers in decimal, dates in the field's format
  std::variant<std::string, std::int64_t, long double, bool> Typed;
  std::string Iso_Date;  // dates: YYYY-MM-DD
};

class Tool_Form {
 public:
  // The fields are defined on the form object (which may throw Form_Error).
  explicit Tool_Form(Form_File file);
  ~Tool_Form();
  Tool_Form(const Tool_Form&) = delete;
  Tool_Form& operator=(const Tool_Form&) = delete;

  const Form_File& File() const { return file_; }
  std::size_t Field_Count() const { return file_.Fields.size(); }
  // The index of the field of that name, none when there is no such field.
  std::optional<std::size_t> Index_Of(std::string_view name) const;
  // The value given as typed, checked by the field's rules; nothing when it is stored, else
  // the form's message.
  std::optional<std::string> Set_Value(std::size_t index, std::string_view text);
  // The field's text as the form shows it, UTF-8, without padding.
  std::string Shown_Text(std::size_t index) const;
  // Each field checked once more as the finish key checks them: the first that fails, with
  // its message.
  std::optional<std::pair<std::size_t, std::string>> First_Refused();
  std::vector<Field_Value> Values() const;

  // The full-screen run on the machine in place, until F10 on valid fields or Esc.
  Run_Result Run();
  Screen_Form& Form() { return form_; }

 private:
  void Use_Display_Colours();
  void Accept_On_Enter_In_The_Last_Field();
  void Draw(Screen_Form& form) const;
  void Show_Help(Field_ID id) const;
  Field_Value Value_Of(std::size_t index) const;

  Form_File file_;
  std::deque<Field_Store> stores_;
  std::vector<Field_ID> ids_;
  Screen_Form form_;
};

}  // namespace tabrino
