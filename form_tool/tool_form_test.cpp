#include <gtest/gtest.h>

#include <string>
#include <variant>

#include <tabrino/form_tool/form_file.h>
#include <tabrino/form_tool/tool_form.h>
#include <tabrino/test_driver.h>

namespace tabrino {
namespace {

// The form file run on the in-memory back end with the keys given: how it ended, the values.
struct Ran {
  Run_Result End;
  std::vector<std::string> Values;
};

// Keys as names, and "'TEXT" for text typed.
Ran Run_With(const std::string& text, std::initializer_list<std::string_view> keys) {
  Load_Result loaded = Load_Form_File(text, "t.toml");
  EXPECT_TRUE(std::holds_alternative<Form_File>(loaded)) << std::get<std::string>(loaded);
  Test_Driver driver;
  for (std::string_view key : keys) {
    if (key.front() == '\'') {
      driver.Type(key.substr(1));
    } else {
      driver.Press(key);
    }
  }
  Ran ran;
  Run_Outcome outcome = driver.Run([&] {
    Tool_Form form(std::get<Form_File>(loaded));
    ran.End = form.Run();
    for (const Field_Value& value : form.Values()) ran.Values.push_back(value.Text);
  });
  EXPECT_EQ(outcome.How, Run_Outcome::Returned) << Describe(outcome);
  return ran;
}

const std::string Two_Fields =
    "[[field]]\nname = \"a\"\nrow = 3\ncolumn = 10\nmask = \"***\"\nmay_be_empty = true\n"
    "[[field]]\nname = \"b\"\nrow = 4\ncolumn = 10\nmask = \"***\"\nmay_be_empty = true\n";

TEST(Tool_Form_Run, EnterOnTheLastFieldAcceptsOnlyWhereTheFileAsks) {
  Ran asked = Run_With("enter_accepts = true\n" + Two_Fields, {"'x", "Enter", "'y", "Enter"});
  EXPECT_EQ(asked.End.How, Run_End::Finish_Key);
  EXPECT_EQ(asked.Values, (std::vector<std::string>{"x", "y"}));
  // Not asked: Enter wraps round to the first field, and Esc then ends the run.
  Ran plain = Run_With(Two_Fields, {"'x", "Enter", "'y", "Enter", "Esc"});
  EXPECT_EQ(plain.End.How, Run_End::Esc);
}

TEST(Tool_Form_Run, F10ChecksEveryFieldAndStopsAtTheFirstThatFails) {
  // "b" may not be empty: F10 from "a" goes to it; filled, F10 accepts.
  std::string text = Two_Fields;
  text.replace(text.rfind("may_be_empty = true\n"), 20, "");
  Ran ran = Run_With(text, {"'x", "F10", "'z", "F10"});
  EXPECT_EQ(ran.End.How, Run_End::Finish_Key);
  EXPECT_EQ(ran.End.Field, 2);
  EXPECT_EQ(ran.Values, (std::vector<std::string>{"x", "z"}));
}

// Text fields hold UTF-8 in any script, and a field may hold more than its mask shows.
TEST(Tool_Form_Run, TextFieldsTakeAnyScriptAndScrollPastTheirMask) {
  const std::string file =
      "[[field]]\nname = \"city\"\nrow = 3\ncolumn = 10\nmask = \"*****\"\nlength = 12\n";
  Ran ran = Run_With(file, {"'Łódź Dvořák", "F10"});
  EXPECT_EQ(ran.End.How, Run_End::Finish_Key);
  EXPECT_EQ(ran.Values, (std::vector<std::string>{"Łódź Dvořák"}));
}

}  // namespace
}  // namespace tabrino
