// Each field type is one record: the binding makes it with the variable and the range, and the
// field's type number (1 text, 2 byte, 3 word, 4 integer, 5 long, 6 real, 9 date, 10 yes/no,
// 11 choice, 0 unbound) is read from it. A word and a date are told apart by their records,
// though both variables are 16-bit unsigned.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include <tabrino/forms.h>
#include <tabrino/test_driver.h>

#include "forms/form_state.h"

namespace tabrino {
namespace {

struct Variables {
  Short_String<8> Text;
  std::uint8_t Byte = 0;
  std::uint16_t Word = 0;
  std::int16_t Int = 0;
  std::int32_t Long = 0;
  Real Real_Number = 0;
  Day_Number Day = 0;
  bool Yes = false;
  std::size_t Chosen = 0;
};

// The variable a field's record edits, whatever its type.
const void* Variable_Of(const Field_Record& field) {
  return std::visit(
      [](const auto& type) -> const void* {
        using Type = std::decay_t<decltype(type)>;
        // None unbound; a text's is reached through its Text_Variable.
        if constexpr (std::is_same_v<Type, std::monostate> || std::is_same_v<Type, Text_Record>) {
          return nullptr;
        } else if constexpr (std::is_same_v<Type, Choice_Record>) {
          return type.Chosen;
        } else {
          return type.Variable;
        }
      },
      field.Type);
}

TEST(Field_Types, EachBindingMakesItsRecordAndTheTypeNumberComesFromIt) {
  struct Case {
    const char* What;
    std::function<void(Variables&)> Bind;
    std::uint8_t Number;
    std::function<const void*(Variables&)> Variable;
  };
  const std::vector<Case> cases = {
      {"text", [](Variables& v) { Bind_Text_Field(1, v.Text, "****"); }, 1,
       [](Variables&) { return nullptr; }},
      {"byte", [](Variables& v) { Bind_Byte_Field(1, v.Byte, "", 0, 0); }, 2,
       [](Variables& v) { return &v.Byte; }},
      {"word", [](Variables& v) { Bind_Word_Field(1, v.Word, "", 0, 0); }, 3,
       [](Variables& v) { return &v.Word; }},
      {"integer", [](Variables& v) { Bind_Int_Field(1, v.Int, "", 0, 0); }, 4,
       [](Variables& v) { return &v.Int; }},
      {"long", [](Variables& v) { Bind_Long_Field(1, v.Long, "", 0, 0); }, 5,
       [](Variables& v) { return &v.Long; }},
      {"real", [](Variables& v) { Bind_Real_Field(1, v.Real_Number, 2, "", 0, 0); }, 6,
       [](Variables& v) { return &v.Real_Number; }},
      {"date", [](Variables& v) { Bind_Date_Field(1, v.Day, 1, "", 0, 0); }, 9,
       [](Variables& v) { return &v.Day; }},
      {"yes/no", [](Variables& v) { Bind_Yes_No_Field(1, v.Yes, ""); }, 10,
       [](Variables& v) { return &v.Yes; }},
      {"choice",
       [](Variables& v) {
         Bind_Choice_Field(1, v.Chosen, {"a", "b"});
       },
       11, [](Variables& v) { return &v.Chosen; }},
  };
  for (const Case& c : cases) {
    Test_Driver driver;
    Variables variables;
    const Run_Outcome end = driver.Run([&] {
      Create_Fields(1);
      EXPECT_EQ(Field_Of(1).Field_Type(), 0) << "unbound";
      c.Bind(variables);
      EXPECT_EQ(Field_Of(1).Field_Type(), c.Number) << c.What;
      EXPECT_EQ(Variable_Of(Field_Of(1)), c.Variable(variables)) << c.What;
    });
    EXPECT_EQ(end.How, Run_Outcome::Returned) << c.What << ": " << Describe(end);
  }
}

// A date field's record holds a day number with its format, not a word: it loads, checks and
// stores as a date.
TEST(Field_Types, ADateIsNoWord) {
  Test_Driver driver;
  Day_Number day = 36523;  // 31 December 1999
  const Run_Outcome end = driver.Run([&] {
    Create_Fields(1);
    Bind_Date_Field(1, day, 1, "", 0, 0);
    EXPECT_FALSE(std::holds_alternative<Word_Record>(Field_Of(1).Type));
    EXPECT_EQ(std::get<Date_Record>(Field_Of(1).Type).Range.Date_Format, 1);
    EXPECT_EQ(Field_Of(1).Value_Text.Str(), "123199");
    Field_Of(1).Value_Text = "010200";
    Store_Field(1);
  });
  EXPECT_EQ(end.How, Run_Outcome::Returned) << Describe(end);
  EXPECT_EQ(day, 36525) << "2 January 2000";
}

}  // namespace
}  // namespace tabrino
