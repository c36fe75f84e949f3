// A field's text set and read by a program (Set_Field_Text, Field_Text) and the choice field,
// on the form object through the test driver. Expected texts are the engine's written messages
// and the values a user would type; day numbers count days after 1 January 1900.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <tabrino/form_object.h>
#include <tabrino/test_driver.h>

namespace tabrino {
namespace {

const std::string Invalid = " Invalid number - Press any key then make correction! ";
std::string Range_Text(const std::string& lowest, const std::string& highest) {
  return " Valid range: " + lowest + " to " + highest + " - Press any key & correct. ";
}

// One field of each kind the cases set, with its variable.
struct Values {
  Short_String<10> Name;
  Short_String<10> Note;
  std::int16_t Count = 5;
  Day_Number Date = 0;
  Real Price = 0;
  bool Paid = false;
  std::size_t Size = 0;
};

Screen_Form Values_Form(Values& values) {
  Screen_Form form;
  form.Add_Text_Field("name", {10, 2}, values.Name, "!!!!!", Field_Rule::None);
  form.Add_Text_Field("note", {10, 3}, values.Note, "**********");
  form.Add_Int_Field("count", {10, 4}, values.Count, "####", 1, 9999);
  form.Add_Date_Field("date", {10, 5}, values.Date, Date_Layout::Mm_Dd_Yy, "", 0, 0);
  form.Add_Real_Field("price", {10, 6}, values.Price, 3, "", 0, 0);
  form.Add_Yes_No_Field("paid", {10, 7}, values.Paid, "");
  form.Add_Choice_Field("size", {10, 8}, values.Size, {"small", "medium", "large"});
  return form;
}

// What a field shows and its variable holds once a text was set: the variable as a text.
std::string Variable_Text(const Values& v, const std::string& field) {
  if (field == "name") return std::string(v.Name.View());
  if (field == "note") return std::string(v.Note.View());
  if (field == "count") return std::to_string(v.Count);
  if (field == "date") return std::to_string(v.Date);
  if (field == "price") return std::to_string(v.Price);
  if (field == "paid") return v.Paid ? "true" : "false";
  return std::to_string(v.Size);
}

TEST(Field_Text, SetTextIsCheckedAsLeavingTheFieldChecksIt) {
  struct Case {
    const char* Field;
    std::string Text;
    std::optional<std::string> Refusal;  // none: taken
    std::string Shown;                   // Field_Text afterwards
    std::string Stored;                  // the variable afterwards
  };
  const std::vector<Case> cases = {
      {"name", "ann", {}, "ANN", "ANN"},
      {"name", "", "A value is required", "", ""},
      {"name", "annabel", "At most 5 characters", "", ""},
      {"name", "a€", "Not a character this field can hold: €", "", ""},
      {"note", "Müller ½", {}, "Müller ½", "M\x81ller \xAB"},
      {"note", "a\tb", "Not a character this field can hold: \t", "", ""},
      {"note", "a⌂", "Not a character this field can hold: ⌂", "", ""},
      {"count", "12", {}, "12", "12"},
      {"count", "0", Range_Text("1", "9999"), "5", "5"},
      {"count", "1-2", Invalid, "5", "5"},
      {"count", "1 2", "Not a character this field takes:  ", "5", "5"},
      {"count", "1a", "Not a character this field takes: a", "5", "5"},
      {"date", "12/31/99", {}, "12/31/99", "36523"},
      {"date", "010200", {}, "01/02/00", "36525"},
      {"date", "02/30/99", " Error:  Format is MM/DD/YY  - Press a key & correct. ", "", "0"},
      {"price", "12.5", {}, "12.500", "12.500000"},
      {"price", "-3", {}, "-3.000", "-3.000000"},
      {"price", "1.2345", "At most 3 decimals", "", "0.000000"},
      {"paid", "y", {}, "Y", "true"},
      {"paid", "", "Y or N is required", "N", "false"},
      {"paid", "x", "Not a character this field takes: X", "N", "false"},
      {"size", "large", {}, "large", "2"},
      {"size", "MEDIUM", {}, "medium", "1"},
      {"size", "3", {}, "large", "2"},
      {"size", "4", "Not one of the choices: small, medium, large", "small", "0"},
  };
  for (const Case& c : cases) {
    Test_Driver driver;
    Values values;
    std::optional<std::string> refusal;
    std::string shown;
    const Run_Outcome end = driver.Run([&] {
      Screen_Form form = Values_Form(values);
      refusal = form.Set_Field_Text(c.Field, c.Text);
      shown = form.Field_Text(c.Field);
    });
    ASSERT_EQ(end.How, Run_Outcome::Returned) << Describe(end);
    const std::string what = std::string(c.Field) + " \"" + c.Text + "\"";
    EXPECT_EQ(refusal, c.Refusal) << what;
    EXPECT_EQ(shown, c.Shown) << what;
    EXPECT_EQ(Variable_Text(values, c.Field), c.Stored) << what;
  }
}

// A value set before the run is what the form shows and what it ends with.
TEST(Field_Text, SetTextBeforeARunIsShownAndKept) {
  Test_Driver driver;
  driver.Press("F10");
  Values values;
  const Run_Outcome end = driver.Run([&] {
    Screen_Form form = Values_Form(values);
    ASSERT_EQ(form.Set_Field_Text("name", "Bo"), std::nullopt);
    ASSERT_EQ(form.Set_Field_Text("date", "07/04/76"), std::nullopt);
    EXPECT_EQ(driver.Row(2).substr(9, 5), "     ") << "nothing drawn before the run";
    form.Run();
  });
  ASSERT_EQ(end.How, Run_Outcome::Returned) << Describe(end);
  EXPECT_EQ(driver.Row(2).substr(9, 5), "BO   ");
  EXPECT_EQ(driver.Row(5).substr(9, 8), "07/04/76");
  EXPECT_EQ(values.Name, "BO");
}

// A UTF-8 text field takes a set text as typing it would: any script, a combining mark
// composed with the letter before it, the "!" positions upper-cased, a text longer than the mask
// up to the field's length; a refused text leaves the field and its variable as they were.
TEST(Field_Text, SetTextOnAUtf8Field) {
  struct Case {
    const char* What;
    const char* Mask;
    std::string Text;
    std::optional<std::string> Refusal;
    std::string Stored;
  };
  const Case cases[] = {
      {.What = "Polish", .Mask = "**********", .Text = "Łódź", .Refusal = {}, .Stored = "Łódź"},
      {.What = "Greek upper-cased",
       .Mask = "!!!!!!!!!!",
       .Text = "Ελένη",
       .Refusal = {},
       .Stored = "ΕΛΈΝΗ"},
      {.What = "e and a combining acute",
       .Mask = "**********",
       .Text = "Caf\u0065\u0301",
       .Refusal = {},
       .Stored = "Café"},
      {.What = "longer than the mask, within the length",
       .Mask = "*****",
       .Text = "Dvořák Antonín",
       .Refusal = {},
       .Stored = "Dvořák Antonín"},
      {.What = "past the length",
       .Mask = "*****",
       .Text = std::string(21, 'x'),
       .Refusal = "At most 20 characters",
       .Stored = "kept"},
      {.What = "two cells wide",
       .Mask = "**********",
       .Text = "東京",
       .Refusal = "Not a character this field can hold: 東",
       .Stored = "kept"},
      {.What = "a letter in digits",
       .Mask = "#####",
       .Text = "12a",
       .Refusal = "Not a character this field takes: a",
       .Stored = "kept"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    Test_Driver driver;
    driver.Press("F10");
    std::string name = "kept";
    std::optional<std::string> refusal;
    std::string shown;
    const Run_Outcome end = driver.Run([&] {
      Screen_Form form;
      form.Add_Text_Field("name", {10, 2}, name, c.Mask, 20);
      refusal = form.Set_Field_Text("name", c.Text);
      shown = form.Field_Text("name");
      form.Run();
    });
    ASSERT_EQ(end.How, Run_Outcome::Returned) << Describe(end);
    EXPECT_EQ(refusal, c.Refusal);
    EXPECT_EQ(name, c.Stored);
    EXPECT_EQ(shown, c.Stored);
  }
}

// Space, + and - step round the choices, a typed letter jumps to the next choice that starts
// with it; the field is as wide as the longest choice and its variable holds the index.
TEST(Choice_Field, KeysStepAndJumpThroughTheChoices) {
  struct Case {
    const char* What;
    std::vector<std::string> Choices;
    std::size_t First;
    std::string Typed;  // then F10
    std::size_t Chosen;
    std::size_t Beeps;
  };
  const std::vector<std::string> sizes = {"small", "medium", "large"};
  const std::vector<std::string> fruit = {"apple", "avocado", "Banana", "ähre"};
  const std::vector<Case> cases = {
      {"Space steps on", sizes, 0, " ", 1, 0},
      {"+ steps on and round", sizes, 1, "++", 0, 0},
      {"- steps back and round", sizes, 0, "-", 2, 0},
      {"none chosen: Space is the first", sizes, 3, " ", 0, 0},
      {"none chosen: - is the last", sizes, 7, "-", 2, 0},
      {"a letter jumps to the next with it", fruit, 0, "a", 1, 0},
      {"and round to the first with it", fruit, 1, "a", 0, 0},
      {"letter case aside", fruit, 0, "b", 2, 0},
      {"a code page 437 letter", fruit, 0, "ä", 3, 0},
      {"no choice starts so: a beep", fruit, 2, "z", 2, 1},
      {"Backspace edits nothing", sizes, 1, "\b", 1, 1},
  };
  for (const Case& c : cases) {
    Test_Driver driver;
    driver.Type(c.Typed).Press("F10");
    std::size_t chosen = c.First;
    const Run_Outcome end = driver.Run([&] {
      Screen_Form form;
      form.Add_Choice_Field("pick", {10, 3}, chosen, c.Choices);
      form.Run();
    });
    ASSERT_EQ(end.How, Run_Outcome::Returned) << c.What << ": " << Describe(end);
    EXPECT_EQ(chosen, c.Chosen) << c.What;
    EXPECT_EQ(driver.Beeps(), c.Beeps) << c.What;
  }
}

TEST(Choice_Field, ShowsTheChosenTextAsWideAsTheLongest) {
  Test_Driver driver;
  driver.Type(" ");
  std::size_t chosen = 2;
  const Run_Outcome end = driver.Run([&] {
    Screen_Form form;
    form.Add_Choice_Field("size", {10, 3}, chosen, {"small", "medium", "large"});
    form.Run();
  });
  ASSERT_EQ(end.How, Run_Outcome::Script_Ran_Out) << Describe(end);
  EXPECT_EQ(driver.Row(3).substr(9, 7), "small  ") << "round from large to small";
  const std::uint8_t active = driver.Attribute(10, 3);
  EXPECT_EQ(driver.Attribute(15, 3), active) << "the field's sixth cell, for medium";
  EXPECT_NE(driver.Attribute(16, 3), active) << "no seventh";
}

// Alt-D leaves no choice and stores one past the list at once, as it stores any emptied field;
// a required field then refuses F10.
TEST(Choice_Field, EmptiedIsNoChoiceAndRequiredRefusesIt) {
  for (const bool required : {false, true}) {
    Test_Driver driver;
    driver.Press("Alt-D").Press("F10");
    std::size_t chosen = 1;
    const Run_Outcome end = driver.Run([&] {
      Screen_Form form;
      form.Add_Choice_Field("size", {10, 3}, chosen, {"small", "medium", "large"},
                            required ? Field_Rule::None : Field_Rule::May_Be_Empty);
      form.Run();
    });
    EXPECT_EQ(end.How, required ? Run_Outcome::Script_Ran_Out : Run_Outcome::Returned)
        << Describe(end);
    EXPECT_EQ(chosen, 3U);
  }
}

// From a hook while the form runs: the field shows its new text at once, and a refusal leaves
// what the user typed.
TEST(Field_Text, SetTextFromAHookShowsAtOnce) {
  Test_Driver driver;
  driver.Type("Al").Press("F2").Press("F3");
  Values values;
  std::optional<std::string> refusal;
  const Run_Outcome end = driver.Run([&] {
    Screen_Form form = Values_Form(values);
    form.Set_Key_Hook([&](Screen_Form& self, Key_Code& key, bool, Field_ID&, Refresh&) {
      if (key == 188) refusal = self.Set_Field_Text("count", "42");  // F2
      if (key == 189) refusal = self.Set_Field_Text("count", "0");   // F3
    });
    form.Run();
  });
  ASSERT_EQ(end.How, Run_Outcome::Script_Ran_Out) << Describe(end);
  EXPECT_EQ(refusal, Range_Text("1", "9999"));
  EXPECT_EQ(driver.Row(4).substr(9, 4), "42  ");
  EXPECT_EQ(values.Count, 42);
  EXPECT_EQ(driver.Row(2).substr(9, 5), "AL   ") << "the field being typed in is as it was";
}

// A choice field without choices takes none.
TEST(Choice_Field, NoChoicesTakeNothing) {
  Test_Driver driver;
  driver.Type(" a").Press("F10");
  std::size_t chosen = 0;
  std::optional<std::string> refusal;
  const Run_Outcome end = driver.Run([&] {
    Screen_Form form;
    form.Add_Choice_Field("none", {10, 3}, chosen, {});
    refusal = form.Set_Field_Text("none", "1");
    form.Run();
  });
  EXPECT_EQ(end.How, Run_Outcome::Returned) << Describe(end);
  EXPECT_EQ(refusal, "Not one of the choices");
  EXPECT_EQ(driver.Beeps(), 2U);
  EXPECT_EQ(chosen, 0U) << "one past the empty list: none";
}

}  // namespace
}  // namespace tabrino
